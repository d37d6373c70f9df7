#pragma once

#include <QPointer>
#include <QWidget>

class mw_Document;

namespace pf {
class DocumentController;
}

// A plain window that shows a document's current panel drawn to fit, until the editing window takes
// its place. Closing it closes the document (after "save changes?" through the controller).
class mw_PanelPreviewWindow : public QWidget
{
    Q_OBJECT

public:
    mw_PanelPreviewWindow(mw_Document& document, pf::DocumentController* controller,
                          QWidget* parent = nullptr);

    // Where the page lies in a window area for a page of this size (any unit): as large as fits inside
    // the margins, centred.
    [[nodiscard]] static QRectF pageRect(const QSizeF& panelSize, const QSizeF& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();

    QPointer<mw_Document> mDocument;
    QPointer<pf::DocumentController> mController;
};
