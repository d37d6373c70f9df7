#include "persistence/legacy/SCalendarCells.h"

#include "model/SSiteBodyText.h"
#include "model/dm_MWModelCalendar.h"

namespace SCalendarCells {

void SetCalendarType(dm_MWModelCalendar& model, int type)
{
    model.SetExPropertyWithOptions(
        QString::fromLatin1(kCalendarTypeKey),
        QString::fromLatin1(type == 1 ? kCalendarYearlyValue : kCalendarMonthlyValue),
        mw_ExPropertyContainer::kSavedInDocument);
}

void Tag(SSite& site, const char* type, int index)
{
    site.SetExPropertyWithOptions(QString::fromLatin1(kElementTypeKey), QString::fromLatin1(type),
                                  mw_ExPropertyContainer::kSavedInDocument);
    site.SetExPropertyWithOptions(QString::fromLatin1(kElementIndexKey), index,
                                  mw_ExPropertyContainer::kSavedInDocument);
}

void SetText(SSite&, const QString&) {}

void ApplyDate(dm_MWModelCalendar&) {}

} // namespace SCalendarCells
