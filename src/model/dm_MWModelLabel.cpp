/*
 * Keeps the current label of a sheet within its label count, and passes loading and saving to the
 * form templates.
 */
#include "model/dm_MWModelLabel.h"

#include "foundation/CReportError.h"
#include "model/dm_LegacyForm.h"
#include "model/dm_NativeForm.h"

void dm_MWModelLabel::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelLabel>::Parse(document, *this);
}

void dm_MWModelLabel::Format(xml_Document* document, const char* documentName, uint8_t) const
{
    dm_NativeForm<dm_MWModelLabel>::Format(document, documentName, *this);
}

void dm_MWModelLabel::SetCurrentLabel(uint16_t label)
{
    // The count starts at 0, so each label is refused until SetLabelCount has run.
    if (label >= mLabelCount) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mCurrentLabel = label;
}

void dm_MWModelLabel::SetLabelCount(uint16_t count)
{
    if (count == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (count == mLabelCount)
        return;
    mLabelCount = count;
    // Shrinking from 10 to 4 with label 7 current moves it to 3; the refusal of 0 above keeps
    // count - 1 from wrapping.
    if (mCurrentLabel >= count)
        mCurrentLabel = uint16_t(count - 1);
}

void dm_MWModelLabel::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelLabel>::Parse(stream, *this);
}
