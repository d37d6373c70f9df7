#include "printing/mw_EnvelopePrintView.h"

#include <algorithm>

#include "foundation/CReportError.h"

int mw_EnvelopePrintView::numberEnvlopesToPrint() const
{
    return std::max(panelCount(), mergeRecordCount());
}

int mw_EnvelopePrintView::panelForPageIndex(int index)
{
    const int count = panelCount();
    if (count == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return -1;
    }
    setMergeRecordIndex(uint32_t(index));
    return index % count;
}
