#pragma once

#include <memory>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "document/mw_Site.h"

class QDropEvent;
class QMimeData;
class mw_WindowController;
class uit_HighlightTool;

// The page as the destination of drags: it takes up to ten placeable picture files, or a picture,
// glows around the placeholder under the pointer (the one a drop would replace) and hands the drop to
// the window ("concludePanelViewDragOperation:"). A drag it refuses says why in the status bar.
class mw_PanelViewDropTarget : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximumDraggedFiles = 10;

    // Listens to the drags over the window's page area.
    explicit mw_PanelViewDropTarget(mw_WindowController& controller);
    ~mw_PanelViewDropTarget() override;

    // Why a drag is refused, or an empty string when the page takes it.
    [[nodiscard]] static QString refusalForDrag(const QMimeData& data);
    // The topmost placeholder under the point (panel coordinates); null when none.
    [[nodiscard]] std::shared_ptr<mw_Site> replaceableSiteUnderPoint(const QPointF& panelPoint) const;
    // Outlines the site (none: nothing); the highlight tool is made on first use and stays.
    void highlightSite(const std::shared_ptr<mw_Site>& site);
    [[nodiscard]] uit_HighlightTool* highlightTool() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Highlights the placeholder under the viewport point; false when the drag is refused.
    bool dragUpdated(const QMimeData& data, const QPointF& viewportPoint);
    void dragEnded();
    bool performDragOperation(const QMimeData& data, const QPointF& viewportPoint);
    void showRefusal(const QString& refusal);

    mw_WindowController& mController;
    QPointer<uit_HighlightTool> mHighlight;
    // The verdict on the drag in progress (its data does not change while it lasts).
    QString mRefusal;
    bool mDragging = false;
    bool mShowsRefusal = false;
    QString mSavedStatus;
};
