#pragma once

#include "printing/mw_PrintView.h"

// A print view that prints one panel per page at the top of the printable area (centred as the print
// info says), clipped to it: the envelope and scrapbook views.
class prn_PanelPerPageView : public mw_PrintView
{
    Q_OBJECT

public:
    using mw_PrintView::mw_PrintView;

    // The number of pages, and the panel page i + 1 shows (-1 for none).
    [[nodiscard]] virtual int numberOfPages() = 0;
    virtual int panelForPageIndex(int index) = 0;

    [[nodiscard]] bool shrinksSmallOverrun() const override { return false; }
    bool knowsPageRange(int& first, int& last) override;
    [[nodiscard]] QRectF rectForPage(int page) override;
    [[nodiscard]] QPointF locationOfPrintRect(const QSizeF& size) override;
    void beginPage(QPainter& painter) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
};
