#pragma once

#include "printing/prn_PanelPerPageView.h"

// One panel per page, each at the size of the first panel's face.
class mw_ScrapbookPrintView : public prn_PanelPerPageView
{
    Q_OBJECT

public:
    using prn_PanelPerPageView::prn_PanelPerPageView;

    [[nodiscard]] QRectF documentBounds() override;
    [[nodiscard]] int numberOfPages() override { return panelCount(); }
    int panelForPageIndex(int index) override;
};
