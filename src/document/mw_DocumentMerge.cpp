// Mail merge of mw_Document: the settings it keeps and what they put into the model.
#include "document/mw_Document.h"

#include "document/mw_MergeSettings.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModel.h"

std::shared_ptr<mw_MergeSettings> mw_Document::mergeSettings() const
{
    return mMergeSettings ? mMergeSettings : std::make_shared<mw_MergeSettings>();
}

void mw_Document::setMergeSettings(const std::shared_ptr<mw_MergeSettings>& settings)
{
    mMergeSettings = settings;
    if (!mMergeSettings)
        return;
    populateMergeInfoFieldsNames();
    populateMergeInfoFieldValuesForRecordAtIndex(0);
}

bool mw_Document::populateMergeInfoFieldsNames()
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mergeSettings()->populateMergeInfoFieldNames(*mModel->MergeInfo());
    invalidateAllMessageCharts();
    return true;
}

bool mw_Document::populateMergeInfoFieldValuesForRecordAtIndex(int index)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const std::shared_ptr<mw_MergeSettings> settings = mergeSettings();
    const int count = int(settings->mergeRecords().size());
    const int record = count > 0 ? ((index % count) + count) % count : 0;
    settings->populateMergeInfo(*mModel->MergeInfo(), record);
    invalidateAllMessageCharts();
    return true;
}

void mw_Document::invalidateAllMessageCharts()
{
    for (const auto& panel : mPanels)
        for (const auto& site : panel->sites())
            site->invalidateMessageChart();
}
