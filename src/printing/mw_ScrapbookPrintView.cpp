#include "printing/mw_ScrapbookPrintView.h"

#include "foundation/CReportError.h"
#include "printing/prn_PrintDocument.h"

QRectF mw_ScrapbookPrintView::documentBounds()
{
    if (panelCount() == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return {QPointF(0, 0), document()->panelFaceDimensions(0)};
}

int mw_ScrapbookPrintView::panelForPageIndex(int index)
{
    if (index < 0 || index >= panelCount()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return -1;
    }
    return index;
}
