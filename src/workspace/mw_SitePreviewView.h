#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QMetaObject>
#include <QRectF>
#include <QWidget>

#include "document/mw_Site.h"

// Shows one site by itself, centred and scaled to fit: a private copy of the site (and, for a group, of
// its members), so the shown site and its document are never changed. The view follows changes of its
// copy's placement (as an editor working on the copy makes them) and its redraws.
class mw_SitePreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit mw_SitePreviewView(QWidget* parent = nullptr);
    ~mw_SitePreviewView() override;

    // The copy shown; null when none.
    [[nodiscard]] const std::shared_ptr<mw_Site>& previewSite() const { return mPreviewSite; }
    // Shows a copy of the site (none clears the view).
    void setPreviewSite(const std::shared_ptr<mw_Site>& site);
    // Copies of a group's members, in the group's order.
    [[nodiscard]] const mw_SiteList& previewSubSites() const { return mPreviewSubSites; }

    [[nodiscard]] bool drawsBackground() const { return mDrawsBackground; }
    void setDrawsBackground(bool draws);
    [[nodiscard]] QColor backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const QColor& colour);

    // The area of legacy coordinates (1/256 inch, centred on the site's pivot) the view shows.
    [[nodiscard]] QRectF previewBounds() const { return mBounds; }
    // Lays the view out for the copy's present placement (a group's members follow it).
    void updateBoundsChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stopObservingSite();
    void startObservingSite();

    std::shared_ptr<mw_Site> mPreviewSite;
    std::shared_ptr<mw_Placement> mPreviewPlacement;
    mw_SiteList mPreviewSubSites;
    QColor mBackgroundColor;
    bool mDrawsBackground = false;
    QRectF mBounds;
    std::vector<QMetaObject::Connection> mConnections;
};
