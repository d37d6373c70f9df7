#pragma once

#include "printing/prn_PanelPerPageView.h"

// One envelope per page; with merge records one page per record, the panels repeating in turn.
class mw_EnvelopePrintView : public prn_PanelPerPageView
{
    Q_OBJECT

public:
    using prn_PanelPerPageView::prn_PanelPerPageView;

    [[nodiscard]] int numberEnvlopesToPrint() const;
    [[nodiscard]] int numberOfPages() override { return numberEnvlopesToPrint(); }
    // Record i becomes current.
    int panelForPageIndex(int index) override;
    [[nodiscard]] bool requiresMergePrintPass() const override { return false; }
};
