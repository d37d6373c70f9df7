// The editing window's edit, page, view, calendar and brand commands.
#include "workspace/mw_WindowController.h"

#include <QMenu>
#include <QPointer>
#include <QTextCharFormat>

#include "document/mw_Document.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteKeys.h"
#include "foundation/CReportError.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "workspace/mw_WindowServices.h"

namespace {

constexpr char kCalendarElementAttributesKey[] = "calendarElementAttributes";
constexpr int kRulersToggledEvent = 74;

} // namespace

void mw_WindowController::calendarDatePickerDidEnd(int returnCode, const QDate& date)
{
    if (returnCode != 1 || !mDocument)
        return;
    mDocument->undoManager()->removeAllActions();
    adjustCalendarDocumentWithDate(date);
}

void mw_WindowController::changeDateForNewUntitledDatePickerDidEnd(int returnCode, const QDate& date)
{
    if (returnCode != 1 || !mDocument)
        return;
    pf::UndoManager* undo = mDocument->undoManager();
    undo->disableUndoRegistration();
    adjustCalendarDocumentWithDate(date);
    undo->enableUndoRegistration();
}

void mw_WindowController::adjustCalendarDocumentWithDate(const QDate& date)
{
    if (!mDocument || !mDocument->isCalendar()) {
        CReportError::ReportError(QStringLiteral("Not a calendar"), __FILE__, __LINE__);
        return;
    }
    const QDate old = mDocument->calendarDate();
    mDocument->setCalendarDate(date);
    updateNavigatorIcon(navigationIndex()); // also when the date of a new calendar is no edit
    pf::UndoManager* undo = mDocument->undoManager();
    if (!undo->isUndoRegistrationEnabled())
        return;
    QPointer<mw_WindowController> self(this);
    undo->registerUndo(this, [self, old] {
        if (self)
            self->adjustCalendarDocumentWithDate(old);
    });
    undo->setActionName(pf::StringTable::commandName("Change Calendar Date"));
}

void mw_WindowController::registerPageViewActions()
{
    const auto add = [this](const char* id, std::function<void(const QVariant&)> command,
                            pf::Responder::Validate validate = {}) {
        pf::Responder::addAction(QString::fromLatin1(id), std::move(command), std::move(validate));
    };

    // Editing the selected site: the in-place editors answer editSelectedSite: further along.
    add("editSelection:", [this](const QVariant& sender) {
        if (mSelection.selectionIndexes().count() == 1)
            tryToPerform(QStringLiteral("editSelectedSite:"), sender);
    });
    add("applyCalendarElementAttributes:", [this](const QVariant& argument) {
        const QVariantMap dictionary = argument.toMap();
        const QString type =
            dictionary.value(QLatin1StringView(mw_SiteKeys::kCalendarElementTypeKey)).toString();
        const QVariant attributes = dictionary.value(QLatin1StringView(kCalendarElementAttributesKey));
        if (type.isEmpty() || !attributes.canConvert<QTextCharFormat>()) {
            CReportError::ReportError(QStringLiteral("Calendar attributes without type or format"), __FILE__,
                                      __LINE__);
            return;
        }
        mw_SiteList cells;
        for (const auto& site : mSelection.sites().arrangedObjects()) {
            if (site->calendarElementType() == type)
                cells.push_back(site);
        }
        if (cells.empty())
            return;
        const QTextCharFormat format = attributes.value<QTextCharFormat>();
        mSelection.performBracketed("Calendar Format", [&] {
            for (const auto& cell : cells) {
                if (auto* text = dynamic_cast<mw_SiteBodyText*>(cell.get()))
                    text->setCalendarElementAttributes(format);
            }
        });
    });

    // Pages.
    add("addBlankPanel:", [this](const QVariant&) {
        if (!mDocument)
            return;
        const std::shared_ptr<mw_Panel> panel = mDocument->buildBlankPanel();
        if (!panel)
            return;
        mSelection.performBracketed("Add Blank Panel", [&] {
            const uint32_t index = uint32_t(mDocument->panels().size());
            if (mDocument->insertPanel(panel, index))
                setNavigationIndex(index);
        });
    });
    add("removeBlankPanel:", [this](const QVariant&) {
        if (!mDocument)
            return;
        mSelection.performBracketed("Remove Blank Panel", [&] {
            const uint32_t index = navigationIndex();
            if (index != pf::kNotFound && mDocument->removePanel(index))
                setNavigationIndex(std::min<uint32_t>(index, uint32_t(mDocument->panels().size()) - 1));
        });
    });

    // View.
    add(
        "toggleRulers:",
        [this](const QVariant&) {
            recordUsageEvent(kRulersToggledEvent);
            setRulersVisible(!mRulersVisible);
        },
        [this](pf::ActionState& state) {
            state.title = mRulersVisible ? uiText("Hide Rulers") : uiText("Show Rulers");
        });
    add("zoomIn:", [this](const QVariant&) {
        setZoomToFit(false);
        setZoom(std::min(zoom() * 2, kMaxZoom));
    });
    add("zoomOut:", [this](const QVariant&) {
        setZoomToFit(false);
        setZoom(std::max(zoom() * 0.5, kMinZoom));
    });
    add(
        "zoomToFit:", [this](const QVariant&) { setZoomToFit(true); },
        [this](pf::ActionState& state) {
            state.checkable = true;
            state.checked = zoomToFit();
        });
    // Tools the toolbar offers that have no work of their own.
    for (const char* id : {"selectionTool:", "zoomTool:", "cropTool:"})
        add(id, [](const QVariant&) {});

    // Calendar date.
    const auto pickDate = [this](void (mw_WindowController::*didEnd)(int, const QDate&)) {
        if (!mDocument || !mDocument->isCalendar())
            return;
        const auto& pick = pf::service<mw_WindowServices::PickCalendarDate>();
        if (!pick) {
            CReportError::ReportError(QStringLiteral("No month picker"), __FILE__, __LINE__);
            return;
        }
        QPointer<mw_WindowController> self(this);
        pick(this, mDocument->calendarDate(), [self, didEnd](int code, const QDate& date) {
            if (self)
                (self->*didEnd)(code, date);
        });
    };
    add(
        "changeCalendarDate:",
        [pickDate](const QVariant&) { pickDate(&mw_WindowController::calendarDatePickerDidEnd); },
        [this](pf::ActionState& state) { state.enabled = mDocument && mDocument->isCalendar(); });
    add("changeCalendarDateForNewUntitled:", [pickDate](const QVariant&) {
        pickDate(&mw_WindowController::changeDateForNewUntitledDatePickerDidEnd);
    });

    // The brand's web site; without one configured the button is greyed out.
    const auto brandUrl = [] {
        const auto& brandWebSite = pf::service<mw_WindowServices::BrandWebSite>();
        const QUrl url(brandWebSite ? brandWebSite() : QString(), QUrl::StrictMode);
        const bool web = url.isValid() && !url.host().isEmpty() &&
                         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
        return web && pf::service<mw_WindowServices::OpenUrl>() ? url : QUrl();
    };
    add(
        "onMRBLogo:",
        [brandUrl](const QVariant&) {
            const QUrl url = brandUrl();
            if (url.isEmpty()) {
                CReportError::ReportError(QStringLiteral("No brand web site"), __FILE__, __LINE__);
                return;
            }
            pf::service<mw_WindowServices::OpenUrl>()(url);
        },
        [brandUrl](pf::ActionState& state) { state.enabled = !brandUrl().isEmpty(); });
}

void mw_WindowController::addPageViewMenuItems(QMenu* edit, QMenu* page)
{
    edit->addSeparator();
    addCommand(edit, uiText("Edit Selection"), QStringLiteral("editSelection:"));
    page->addSeparator();
    addCommand(page, uiText("Add Blank Page"), QStringLiteral("addBlankPanel:"));
    addCommand(page, uiText("Remove Blank Page"), QStringLiteral("removeBlankPanel:"));
    page->addSeparator();
    addCommand(page, uiText("Change Calendar Date…"), QStringLiteral("changeCalendarDate:"));
}
