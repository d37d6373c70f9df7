#include "model/dm_MWModelCalendar.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_LegacyForm.h"
#include "model/dm_NativeForm.h"
#include "model/mw_CalendarRegistry.h"
#include "model/mw_CalendarStyle.h"

namespace {

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

constexpr std::uint32_t kSaved = mw_ExPropertyContainer::kSavedInDocument;

SSiteBodyText* BodyText(const HORef<SSite>& site)
{
    return dynamic_cast<SSiteBodyText*>(site.get());
}

int ElementIndex(const SSite& site)
{
    const cf_AutoRef<QVariant> index = site.GetExProperty(Key(dm_MWModelCalendar::kElementIndexKey));
    return index ? index->toInt() : 0;
}

} // namespace

dm_MWModelCalendar::dm_MWModelCalendar(const ModelSpec& spec, long creationValue, const QString& creationText)
    : dm_MWModelSign(spec, creationValue, creationText)
{
    SetExPropertyWithOptions(Key(kCalendarTypeKey), Key(kCalendarInvalidValue), kSaved);
    SetExPropertyWithOptions(Key(kCalendarDateKey), mw_CCalendarRegistry::GetCurrentDate(), kSaved);
    SetExPropertyOptions(Key(kCalendarStyleSuiteKey), kSaved);
}

void dm_MWModelCalendar::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelCalendar>::Parse(document, *this);
}

void dm_MWModelCalendar::Format(xml_Document* document, const char* documentName, uint8_t) const
{
    dm_NativeForm<dm_MWModelCalendar>::Format(document, documentName, *this);
}

void dm_MWModelCalendar::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelCalendar>::Parse(stream, *this);
}

void dm_MWModelCalendar::SetCalendarType(CalendarType type)
{
    CF_GUARDED_VOID([&] {
        const char* value = type == kCalendarYearly    ? kCalendarYearlyValue
                            : type == kCalendarMonthly ? kCalendarMonthlyValue
                            : type == kCalendarWeekly  ? kCalendarWeeklyValue
                                                       : nullptr;
        CF_FAIL_IF(!value);
        SetExPropertyWithOptions(Key(kCalendarTypeKey), Key(value), kSaved);
    });
}

dm_MWModelCalendar::CalendarType dm_MWModelCalendar::GetCalendarType() const
{
    return CF_GUARDED(kCalendarInvalid, [&] {
        const cf_AutoRef<QVariant> stored = GetExProperty(Key(kCalendarTypeKey));
        CF_FAIL_IF(!stored);
        const QString value = stored->toString();
        for (const auto& [name, type] : {std::pair{kCalendarYearlyValue, kCalendarYearly},
                                         std::pair{kCalendarMonthlyValue, kCalendarMonthly},
                                         std::pair{kCalendarWeeklyValue, kCalendarWeekly}})
            if (value.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
                return type;
        CF_FAIL();
    });
}

void dm_MWModelCalendar::SetDate(const QDateTime& date)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!date.isValid());
        SetExPropertyWithOptions(Key(kCalendarDateKey), date, kSaved);
    });
}

QDateTime dm_MWModelCalendar::GetDate() const
{
    return CF_GUARDED(QDateTime(), [&] {
        const cf_AutoRef<QVariant> stored = GetExProperty(Key(kCalendarDateKey));
        CF_FAIL_IF(!stored);
        const QDateTime date = stored->toDateTime();
        CF_FAIL_IF(!date.isValid());
        return date;
    });
}

void dm_MWModelCalendar::SetStyleSuite(const QVariantMap& suite)
{
    if (suite.isEmpty())
        RemoveExProperty(Key(kCalendarStyleSuiteKey));
    else
        SetExProperty(Key(kCalendarStyleSuiteKey), suite);
}

QVariantMap dm_MWModelCalendar::GetStyleSuite() const
{
    return CF_GUARDED(QVariantMap(), [&] {
        if (const cf_AutoRef<QVariant> stored = GetExProperty(Key(kCalendarStyleSuiteKey)))
            return stored->toMap();
        const QVariantMap suite = mw_CalendarStyle::DefaultStyleSuite();
        CF_FAIL_IF(suite.isEmpty());
        return suite;
    });
}

QVariantMap dm_MWModelCalendar::GetStyleSuiteForElementType(const QString& type) const
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(type.isNull());
        const QVariantMap suite = GetStyleSuite();
        CF_FAIL_IF(suite.isEmpty() && !GetExProperty(Key(kCalendarStyleSuiteKey)));
        if (suite.contains(type))
            return suite.value(type).toMap();
        const QVariantMap style = mw_CalendarStyle::DefaultStyleSuiteForElementType(type);
        CF_FAIL_IF(style.isEmpty());
        return style;
    });
}

void dm_MWModelCalendar::SetStyleSuiteForElementType(const QVariantMap& style, const QString& type)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(type.isNull());
        const cf_AutoRef<QVariant> stored = GetExProperty(Key(kCalendarStyleSuiteKey));
        QVariantMap suite = stored ? stored->toMap() : QVariantMap();
        if (style.isEmpty())
            suite.remove(type);
        else
            suite.insert(type, style);
        // An emptied suite is still stored, so the defaults stay out of it.
        SetExProperty(Key(kCalendarStyleSuiteKey), QVariant(suite));
    });
}

QVariantMap dm_MWModelCalendar::GetStyleSuiteForElement(const HORef<const SSite>& site) const
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(!site);
        if (const cf_AutoRef<QVariant> own = site->GetExProperty(Key(kElementStyleSuiteKey)))
            return own->toMap();
        const cf_AutoRef<QVariant> type = site->GetExProperty(Key(kElementTypeKey));
        CF_FAIL_IF(!type);
        return GetStyleSuiteForElementType(type->toString());
    });
}

void dm_MWModelCalendar::SetStyleSuiteForElement(const QVariantMap& style, const HORef<SSite>& site)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(style.isEmpty() || !site || !IsCalendarElement(*site));
        site->SetExPropertyWithOptions(Key(kElementStyleSuiteKey), style, kSaved);
    });
}

bool dm_MWModelCalendar::IsCalendarElement(const SSite& site)
{
    return bool(site.GetExProperty(Key(kElementTypeKey)));
}

namespace {

// The elements of the type (all when type is null) of the panel's sites, as handles of the list's kind.
template <class Panel, class Site>
void AppendElements(const Panel& panel, std::vector<Site>& elements, const QString& type, const QString& key)
{
    for (const auto& site : panel->GetSiteList()) {
        const cf_AutoRef<QVariant> siteType = site->GetExProperty(key);
        if (siteType && (type.isNull() || siteType->toString() == type))
            elements.push_back(site);
    }
}

} // namespace

void dm_MWModelCalendar::GetElements(std::vector<HORef<SSite>>& elements, const QString& type)
{
    CF_GUARDED_VOID([&] {
        const HORef<SPanel> panel = GetPanel();
        CF_FAIL_IF(!panel);
        AppendElements(panel, elements, type, Key(kElementTypeKey));
    });
}

void dm_MWModelCalendar::GetElements(std::vector<HORef<const SSite>>& elements, const QString& type) const
{
    CF_GUARDED_VOID([&] {
        const HORef<const SPanel> panel = GetPanel();
        CF_FAIL_IF(!panel);
        AppendElements(panel, elements, type, Key(kElementTypeKey));
    });
}

void dm_MWModelCalendar::UpdateMonthHeadingCells()
{
    CF_GUARDED_VOID([&] {
        const QDateTime date = GetDate();
        CF_FAIL_IF(!date.isValid());
        std::vector<HORef<SSite>> cells;
        GetElements(cells, Key(kElementMonthHeadingCell));
        if (cells.empty())
            return;
        const QString text =
            mw_CCalendarRegistry::GetCalendarMonthText(mw_CCalendarRegistry::GetDateMonth(date));
        for (const HORef<SSite>& cell : cells)
            if (SSiteBodyText* body = BodyText(cell))
                body->ReplaceText(text);
    });
}

void dm_MWModelCalendar::UpdateYearHeadingCells()
{
    CF_GUARDED_VOID([&] {
        const QDateTime date = GetDate();
        CF_FAIL_IF(!date.isValid());
        std::vector<HORef<SSite>> cells;
        GetElements(cells, Key(kElementYearHeadingCell));
        if (cells.empty())
            return;
        const QString text =
            mw_CCalendarRegistry::GetCalendarYearText(mw_CCalendarRegistry::GetDateYear(date));
        for (const HORef<SSite>& cell : cells)
            if (SSiteBodyText* body = BodyText(cell))
                body->ReplaceText(text);
    });
}

void dm_MWModelCalendar::UpdateWeekdayHeadingCells()
{
    CF_GUARDED_VOID([&] {
        std::vector<HORef<SSite>> cells;
        GetElements(cells, Key(kElementWeekdayHeadingCell));
        for (const HORef<SSite>& cell : cells)
            if (SSiteBodyText* body = BodyText(cell))
                body->ReplaceText(
                    mw_CCalendarRegistry::GetCalendarDayText(((ElementIndex(*cell) % 7) + 7) % 7));
    });
}

void dm_MWModelCalendar::UpdateDayNumberCells()
{
    CF_GUARDED_VOID([&] {
        const QDateTime date = GetDate();
        CF_FAIL_IF(!date.isValid());
        std::vector<HORef<SSite>> cells;
        GetElements(cells, Key(kElementDayNumberCell));
        if (cells.empty())
            return;
        const unsigned year = mw_CCalendarRegistry::GetDateYear(date);
        const int month = mw_CCalendarRegistry::GetDateMonth(date);
        const int first = mw_CCalendarRegistry::GetFirstWeekdayOfMonth(year, month);
        const int days = mw_CCalendarRegistry::GetDaysOfMonth(year, month);
        for (const HORef<SSite>& cell : cells) {
            SSiteBodyText* body = BodyText(cell);
            if (!body)
                continue;
            const int index = ElementIndex(*cell);
            const bool inMonth = index >= first && index < first + days;
            body->ReplaceText(inMonth ? QString::number(index - first + 1) : QStringLiteral(" "));
            cell->SetHidden(!inMonth);
        }
    });
}

void dm_MWModelCalendar::UpdateMiniMonthCells()
{
    CF_GUARDED_VOID([&] {
        const QDateTime date = GetDate();
        CF_FAIL_IF(!date.isValid());
        std::vector<HORef<SSite>> cells;
        GetElements(cells, Key(kElementMiniMonthCell));
        if (cells.empty())
            return;
        const unsigned year = mw_CCalendarRegistry::GetDateYear(date);
        for (const HORef<SSite>& cell : cells) {
            SSiteBodyText* body = BodyText(cell);
            if (!body)
                continue;
            const QVariantMap style = GetStyleSuiteForElement(cell);
            CF_FAIL_IF(style.isEmpty());
            body->SetAttributedText(mw_CCalendarRegistry::GetMiniMonthText(year, ElementIndex(*cell), style));
        }
    });
}

void dm_MWModelCalendar::ChangeCalendarDate(const QDateTime& date, bool recalc)
{
    SetDate(date);
    UpdateMonthHeadingCells();
    UpdateYearHeadingCells();
    UpdateWeekdayHeadingCells();
    UpdateDayNumberCells();
    UpdateMiniMonthCells();
    if (!recalc)
        return;
    CF_GUARDED_VOID([&] {
        const HORef<SPanel> panel = GetPanel();
        CF_FAIL_IF(!panel);
        panel->RecalcAllSiteBounds(&MergeInfo()->DisplayFieldNames());
    });
}

QString dm_MWModelCalendar::ExtractSearchText() const
{
    return CF_GUARDED(QString(), [&] {
        const HORef<const SPanel> panel = GetPanel();
        CF_FAIL_IF(!panel);
        QString text;
        for (const HORef<const SSite>& site : panel->GetSiteList()) {
            if (IsCalendarElement(*site))
                continue;
            const QString siteText = site->GetSearchText();
            if (!siteText.isEmpty())
                text += siteText + u' ';
        }
        return text.trimmed();
    });
}
