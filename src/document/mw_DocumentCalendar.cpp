// The calendar part of mw_Document: the date and the style suite of calendar projects.
#include "document/mw_Document.h"

#include "foundation/CReportError.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/UndoManager.h"

namespace {

// A null model fails the cast just as a project of another type does, so both are reported here
// and callers only have to test the result for null.
dm_MWModelCalendar* calendarOf(dm_MWModel* model)
{
    auto* calendar = dynamic_cast<dm_MWModelCalendar*>(model);
    if (!calendar)
        CReportError::ReportError(QStringLiteral("Not a calendar project"), __FILE__, __LINE__);
    return calendar;
}

// What the project stores as its suite; empty when it keeps none (the bundle's default then applies),
// which restores as "none stored".
QVariantMap storedSuite(const dm_MWModelCalendar& calendar)
{
    const cf_AutoRef<QVariant> stored =
        calendar.GetExProperty(QLatin1StringView(dm_MWModelCalendar::kCalendarStyleSuiteKey));
    return stored ? stored->toMap() : QVariantMap();
}

} // namespace

QDate mw_Document::calendarDate() const
{
    const dm_MWModelCalendar* calendar = calendarOf(mModel.get());
    return calendar ? calendar->GetDate().date() : QDate();
}

void mw_Document::setCalendarDate(const QDate& date)
{
    dm_MWModelCalendar* calendar = calendarOf(mModel.get());
    if (!calendar)
        return;
    // Rejected before the model is touched, so an invalid date leaves the cells and their sites as
    // they were.
    if (!date.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Noon is only a filler: calendarDate() drops the time again, and midday keeps a shift of a
    // few hours from moving the value into a neighbouring day or month.
    calendar->ChangeCalendarDate(QDateTime(date, QTime(12, 0)), true);
    if (const std::shared_ptr<mw_Panel> panel = currentPanel()) {
        for (const auto& site : panel->sites())
            site->synchronizePlacementFromSSite();
        emit panel->sitesReset(); // the cells' texts changed: observers of the site list redraw
    }
}

QVariantMap mw_Document::calendarStyleSuite() const
{
    const dm_MWModelCalendar* calendar = calendarOf(mModel.get());
    return calendar ? calendar->GetStyleSuite() : QVariantMap();
}

QVariantMap mw_Document::calendarStyleSuiteForElementType(const QString& elementType) const
{
    const dm_MWModelCalendar* calendar = calendarOf(mModel.get());
    return calendar ? calendar->GetStyleSuiteForElementType(elementType) : QVariantMap();
}

void mw_Document::setCalendarStyleSuite(const QVariantMap& suite)
{
    dm_MWModelCalendar* calendar = calendarOf(mModel.get());
    if (!calendar)
        return;
    // The capture copies the stored suite now, so this must come before SetStyleSuite. Undoing
    // calls this same setter, which registers the suite it replaces and so provides the redo.
    if (pf::UndoManager* undo = undoManager(); undo && undo->isUndoRegistrationEnabled())
        undo->registerUndo(this, [this, old = storedSuite(*calendar)] { setCalendarStyleSuite(old); });
    calendar->SetStyleSuite(suite);
    // Setting the unchanged date again is what rebuilds the cells in the new styles and brings the
    // current panel's sites into line.
    setCalendarDate(calendarDate());
}

void mw_Document::setCalendarStyleSuite(const QVariantMap& style, const QString& elementType)
{
    dm_MWModelCalendar* calendar = calendarOf(mModel.get());
    if (!calendar)
        return;
    // The whole suite is saved although one element type changes, so undo goes through the other
    // overload; if none was stored, it passes an empty map.
    if (pf::UndoManager* undo = undoManager(); undo && undo->isUndoRegistrationEnabled())
        undo->registerUndo(this, [this, old = storedSuite(*calendar)] { setCalendarStyleSuite(old); });
    calendar->SetStyleSuiteForElementType(style, elementType);
    setCalendarDate(calendarDate());
}
