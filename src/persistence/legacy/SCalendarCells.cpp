/*
 * Writes a calendar's type, element tags, texts and date into the model for a legacy reader,
 * through small functions that keep no state of their own.
 */
#include "persistence/legacy/SCalendarCells.h"

#include "model/SSiteBodyText.h"
#include "model/dm_MWModelCalendar.h"

namespace SCalendarCells {

void SetCalendarType(dm_MWModelCalendar& model, int type)
{
    // Any value other than 1, not just 2, becomes monthly.
    model.SetCalendarType(type == 1 ? dm_MWModelCalendar::kCalendarYearly
                                    : dm_MWModelCalendar::kCalendarMonthly);
}

void Tag(SSite& site, const char* type, int index)
{
    site.SetExPropertyWithOptions(QString::fromLatin1(kElementTypeKey), QString::fromLatin1(type),
                                  mw_ExPropertyContainer::kSavedInDocument);
    site.SetExPropertyWithOptions(QString::fromLatin1(kElementIndexKey), index,
                                  mw_ExPropertyContainer::kSavedInDocument);
}

void SetText(SSite& site, const QString& text)
{
    // A site of another kind is left as it is.
    if (auto* body = dynamic_cast<SSiteBodyText*>(&site))
        body->ReplaceText(text);
}

void ApplyDate(dm_MWModelCalendar& model)
{
    // A new calendar holds today's date.
    model.ChangeCalendarDate(model.GetDate(), false);
}

} // namespace SCalendarCells
