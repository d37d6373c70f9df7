#include "printing/prn_PanelPerPageView.h"

#include <algorithm>

#include <QPainter>

#include "printing/prn_PrintDocument.h"

bool prn_PanelPerPageView::knowsPageRange(int& first, int& last)
{
    refreshLayout();
    first = 1;
    last = numberOfPages();
    return true;
}

QRectF prn_PanelPerPageView::rectForPage(int)
{
    return bounds();
}

QPointF prn_PanelPerPageView::locationOfPrintRect(const QSizeF& size)
{
    const QRectF print = printRect();
    QPointF location = print.topLeft();
    if (info().isHorizontallyCentered())
        location.rx() = print.x() + (print.width() - size.width()) * 0.5;
    if (info().isVerticallyCentered())
        location.ry() += 0.5 * (print.height() - size.height());
    return location;
}

void prn_PanelPerPageView::beginPage(QPainter& painter)
{
    painter.setClipRect(printRect(), Qt::IntersectClip);
}

void prn_PanelPerPageView::drawRect(QPainter& painter, const QRectF&)
{
    if (!document())
        return;
    painter.save();
    applyRotationAndMirroring(painter, documentBounds());
    const int panel = panelForPageIndex(std::max(currentPage() - 1, 0));
    if (panel >= 0)
        drawPanel(panel, painter);
    painter.restore();
}
