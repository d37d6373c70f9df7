/*
 * Paints the document's current panel scaled to the window, and repaints or retitles when the
 * document signals a change. A close by the user goes to the controller first, while a close of
 * the document itself takes the window away directly.
 */
#include "workspace/mw_PanelPreviewWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QPainter>

#include "document/mw_Document.h"
#include "platform/DocumentController.h"

namespace {

constexpr double kMargin = 24;

} // namespace

mw_PanelPreviewWindow::mw_PanelPreviewWindow(mw_Document& document, pf::DocumentController* controller,
                                             QWidget* parent)
    : QWidget(parent), mDocument(&document), mController(controller)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(320, 240);
    resize(900, 700);
    // The title needs its "[*]" before setWindowModified is used, since Qt shows the modified mark
    // in that place.
    updateTitle();
    const auto repaint = [this] { update(); };
    connect(&document, &mw_Document::documentDidChange, this, repaint);
    connect(&document, &mw_Document::panelsReset, this, repaint);
    connect(&document, &mw_Document::currentPanelChanged, this, repaint);
    connect(&document, &pf::Document::displayNameChanged, this, &mw_PanelPreviewWindow::updateTitle);
    connect(&document, &pf::Document::documentEditedChanged, this, &QWidget::setWindowModified);
    connect(&document, &pf::Document::showWindowsRequested, this, [this] {
        show();
        raise();
        activateWindow();
    });
    connect(&document, &pf::Document::closing, this, [this] {
        // Cleared first, so that a close event arriving after this does not ask the controller
        // about a document already closing.
        mDocument = nullptr;
        hide();
        // Deferred, because the document is still emitting the signal that led here.
        deleteLater();
    });
}

void mw_PanelPreviewWindow::updateTitle()
{
    if (mDocument)
        setWindowTitle(mDocument->displayName() + QStringLiteral("[*]"));
}

QRectF mw_PanelPreviewWindow::pageRect(const QSizeF& panelSize, const QSizeF& area)
{
    if (panelSize.isEmpty())
        return {};
    // The floor of 1 keeps the scale positive when the window is smaller than its margins. A 400 x
    // 300 panel in a 900 x 700 area has 852 x 652 of room, so the scale is 2.13 (the width
    // decides) and the page is 852 x 639 at (24, 30.5).
    const QSizeF room(std::max(1.0, area.width() - 2 * kMargin), std::max(1.0, area.height() - 2 * kMargin));
    const double scale = std::min(room.width() / panelSize.width(), room.height() / panelSize.height());
    const QSizeF page = panelSize * scale;
    return QRectF(QPointF((area.width() - page.width()) / 2, (area.height() - page.height()) / 2), page);
}

void mw_PanelPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x8C, 0x8F, 0x94));
    const std::shared_ptr<mw_Panel> panel = mDocument ? mDocument->currentPanel() : nullptr;
    if (!panel)
        return;
    const QRectF placement = panel->placement();
    const QRectF page = pageRect(placement.size(), size());
    // An empty placement gives an empty page too, so the divisions by its width and height below
    // never meet zero.
    if (page.isEmpty())
        return;
    painter.fillRect(page.translated(3, 4), QColor(0, 0, 0, 70));
    painter.fillRect(page, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the transforms, while the painter still works in the window coordinates that the
    // page rectangle uses.
    painter.setClipRect(page);
    painter.translate(page.topLeft());
    painter.scale(page.width() / placement.width(), page.height() / placement.height());
    // The last transform set acts first on what is drawn: the placement's corner moves to the
    // origin, is scaled, then lands on the page's corner.
    painter.translate(-placement.topLeft());
    panel->draw(painter);
}

void mw_PanelPreviewWindow::closeEvent(QCloseEvent* event)
{
    // Closing the document closes this window; a refused close keeps both.
    if (mDocument && mController && !mController->closeDocument(mDocument.data())) {
        event->ignore();
        return;
    }
    event->accept();
}
