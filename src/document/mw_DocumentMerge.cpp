// Mail merge of mw_Document: the settings it keeps and what they put into the model.
#include "document/mw_Document.h"

#include "document/mw_MergeSettings.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "foundation/CReportError.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_MWModel.h"

// With none set, the caller gets fresh empty settings that the document does not keep; changes
// made to them are lost unless they are passed to setMergeSettings.
std::shared_ptr<mw_MergeSettings> mw_Document::mergeSettings() const
{
    return mMergeSettings ? mMergeSettings : std::make_shared<mw_MergeSettings>();
}

void mw_Document::setMergeSettings(const std::shared_ptr<mw_MergeSettings>& settings)
{
    mMergeSettings = settings;
    if (!mMergeSettings)
        return;
    // Names come before values, as the values are filled in for the fields the names define. The
    // first record is the one shown at the start.
    populateMergeInfoFieldsNames();
    populateMergeInfoFieldValuesForRecordAtIndex(0);
}

bool mw_Document::populateMergeInfoFieldsNames()
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const std::shared_ptr<mw_MergeSettings> settings = mergeSettings();
    settings->populateMergeInfoFieldNames(*mModel->MergeInfo(), settings->binding(mergeFieldsInTexts()));
    // The message charts were built with the earlier fields, so they are invalidated once the
    // model has the new ones.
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
    // The index wraps round in both directions: with 5 records, 7 gives 2, and -1 gives (-1 + 5) %
    // 5 = 4. Without records it is 0, which also avoids a division by zero.
    const int record = count > 0 ? ((index % count) + count) % count : 0;
    const mw_MergeFieldBinding binding = settings->binding(mergeFieldsInTexts());
    // The texts may name fields they did not name when the names were set.
    if (binding.fieldNames().size() != qsizetype(mModel->MergeInfo()->FieldNames().size()))
        settings->populateMergeInfoFieldNames(*mModel->MergeInfo(), binding);
    settings->populateMergeInfo(*mModel->MergeInfo(), record, binding);
    invalidateAllMessageCharts();
    return true;
}

QStringList mw_Document::mergeFieldsInTexts() const
{
    // Fields are kept in the order of their first appearance and without repeats: name, city, name
    // gives name, city. mergeRecordTitle depends on that order.
    QStringList fields;
    for (const auto& panel : mPanels)
        for (const auto& site : panel->sites())
            if (const auto* text = qobject_cast<const mw_SiteBodyText*>(site.get()))
                for (const QString& field : mw_MergeFieldBinding::fieldsInText(text->text()))
                    if (!fields.contains(field))
                        fields.append(field);
    return fields;
}

mw_UnfilledMergeFields mw_Document::unfilledMergeFields() const
{
    return mergeSettings()->unfilledFields(mergeFieldsInTexts());
}

QList<int> mw_Document::mergeRecordsThatDoNotFit()
{
    QList<int> unfit;
    if (!mModel)
        return unfit;
    // These are the text sites of the model, which can measure merged text; mergeFieldsInTexts
    // walks the document's own panels instead.
    std::vector<SSiteBodyText*> texts;
    for (uint32_t p = 0; p < mModel->GetPanelCount(); ++p)
        if (const HORef<SPanel> panel = mModel->GetPanel(p))
            for (const HORef<SSite>& site : panel->GetSiteList())
                if (auto* text = dynamic_cast<SSiteBodyText*>(site.get()))
                    texts.push_back(text);
    if (texts.empty())
        return unfit;
    const std::shared_ptr<mw_MergeSettings> settings = mergeSettings();
    const mw_MergeFieldBinding binding = settings->binding(mergeFieldsInTexts());
    // A separate merge info is filled here, so the record on show in the model stays as it is. The
    // names are set once, the values anew for each record.
    SMergeInfo record;
    settings->populateMergeInfoFieldNames(record, binding);
    const int count = int(settings->mergeRecords().size());
    for (int index = 0; index < count; ++index) {
        settings->populateMergeInfo(record, index, binding);
        // The check stops at the first text that does not fit, so a record is listed once however
        // many texts overflow. The indexes are zero-based and ascending.
        if (!std::all_of(texts.begin(), texts.end(),
                         [&](SSiteBodyText* text) { return text->MergedTextFits(record); }))
            unfit.append(index);
    }
    return unfit;
}

QString mw_Document::mergeRecordTitle(int index) const
{
    const std::shared_ptr<mw_MergeSettings> settings = mergeSettings();
    const QVariantList records = settings->mergeRecords();
    // An index out of range gives an empty title here; it does not wrap as it does when a record
    // is put into the model.
    if (index < 0 || index >= records.size())
        return {};
    const QStringList fields = mergeFieldsInTexts();
    const mw_MergeFieldBinding binding = settings->binding(fields);
    const QVariantMap record = records.at(index).toMap();
    for (const QString& field : fields) {
        // A value of spaces alone becomes empty and the next field is tried: with name "  " and
        // city " New  York ", the title is "New York".
        const QString value = record.value(binding.columnOf(field)).toString().simplified();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

void mw_Document::invalidateAllMessageCharts()
{
    for (const auto& panel : mPanels)
        for (const auto& site : panel->sites())
            site->invalidateMessageChart();
}
