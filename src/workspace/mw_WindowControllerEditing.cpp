// The document window's edit commands: the double click on a selected site and the choice of the
// in-place editor by the site's type.
#include "workspace/mw_WindowController.h"

#include <QApplication>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_SiteBodyText.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/DocumentInteraction.h"
#include "platform/StringTable.h"
#include "workspace/mw_InPlaceEditing.h"

namespace {

constexpr int kEditBodyTextEvent = 42;

QString uiString(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

} // namespace

std::shared_ptr<mw_Site> mw_WindowController::lastSelectedSite() const
{
    const mw_SiteList selected = mSelection.selectedSites();
    return selected.empty() ? nullptr : selected.back();
}

pf::Responder* mw_WindowController::firstResponder()
{
    // A view of this window with the focus that answers commands (an in-place editor's text) comes
    // first; the window follows it.
    for (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this;
         focus = focus->parentWidget()) {
        if (auto* responder = dynamic_cast<pf::Responder*>(focus); responder && responder != this) {
            responder->setNextResponder(this);
            return responder;
        }
    }
    return this;
}

void mw_WindowController::doubleClickedInPage()
{
    if (mSelection.selectionIndexes().isEmpty())
        return;
    // The commands' own edit entry point, when installed, decides; else exactly one selected site.
    if (targetFor(QStringLiteral("editSelection:")))
        tryToPerform(QStringLiteral("editSelection:"));
    else if (mSelection.selectionIndexes().count() == 1)
        tryToPerform(QStringLiteral("editSelectedSite:"));
}

void mw_WindowController::registerEditActions()
{
    const auto startEditor = [this](mw_InPlaceEditing::Editor editor, const std::shared_ptr<mw_Site>& site) {
        if (!mDocument || !site) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        mw_InPlaceEditing::start(editor, *this, site);
    };
    const auto siteOfType = [this](int type) -> std::shared_ptr<mw_Site> {
        std::shared_ptr<mw_Site> site = lastSelectedSite();
        if (!site || site->siteType() != type) {
            CReportError::ReportError(__FILE__, __LINE__);
            return nullptr;
        }
        return site;
    };

    pf::Responder::addAction(QStringLiteral("editSelectedSite:"), [this](const QVariant&) {
        const std::shared_ptr<mw_Site> site = lastSelectedSite();
        if (!site) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        QString command;
        if (site->isPlaceholder()) {
            command = QStringLiteral("editSelectedPlaceholder:");
        } else {
            switch (site->siteType()) {
            case mw_Site::kGraphic:
                command = QStringLiteral("editSelectedGraphicSite:");
                break;
            case mw_Site::kBasicShape:
                command = QStringLiteral("editSelectedBasicShapeSite:");
                break;
            case mw_Site::kFill:
                command = QStringLiteral("editSelectedFillSite:");
                break;
            case mw_Site::kGroup:
                command = QStringLiteral("editSelectedGroupSite:");
                break;
            case mw_Site::kBodyText:
                command = site->isCalendarElement() ? QStringLiteral("editSelectedCalendarElement:")
                                                    : QStringLiteral("editSelectedBodyTextSite:");
                break;
            case mw_Site::kPhotoFrame:
                command = QStringLiteral("editSelectedPhotoFrameSite:");
                break;
            default:
                CReportError::ReportError(__FILE__, __LINE__);
                return;
            }
        }
        if (!tryToPerform(command))
            CReportError::ReportError(__FILE__, __LINE__);
    });
    pf::Responder::addAction(QStringLiteral("editSelectedBodyTextSite:"), [=, this](const QVariant&) {
        if (const auto& record = pf::service<mw_DocumentCommands::RecordEvent>())
            record(mw_DocumentCommands::kUsageEventType, kEditBodyTextEvent,
                   QStringLiteral("edit body text site"));
        startEditor(mw_InPlaceEditing::Editor::BodyText, siteOfType(mw_Site::kBodyText));
    });
    pf::Responder::addAction(QStringLiteral("editSelectedCalendarElement:"), [=, this](const QVariant&) {
        const std::shared_ptr<mw_Site> site = siteOfType(mw_Site::kBodyText);
        if (!site || !site->isCalendarElement()) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        if (site->calendarElementType() == QLatin1String(dm_MWModelCalendar::kElementMiniMonthCell))
            tryToPerform(QStringLiteral("editSelectedBodyTextSite:"));
        else
            startEditor(mw_InPlaceEditing::Editor::CalendarStyle, site);
    });
    pf::Responder::addAction(QStringLiteral("editSelectedBasicShapeSite:"), [=, this](const QVariant&) {
        startEditor(mw_InPlaceEditing::Editor::BasicShape, siteOfType(mw_Site::kBasicShape));
    });
    pf::Responder::addAction(QStringLiteral("editSelectedPhotoFrameSite:"), [=, this](const QVariant&) {
        startEditor(mw_InPlaceEditing::Editor::PhotoFrame, siteOfType(mw_Site::kPhotoFrame));
    });
    // Fills have no editor.
    pf::Responder::addAction(QStringLiteral("editSelectedFillSite:"),
                             [=, this](const QVariant&) { (void)siteOfType(mw_Site::kFill); });
    pf::Responder::addAction(QStringLiteral("editSelectedGroupSite:"), [=, this](const QVariant&) {
        if (!siteOfType(mw_Site::kGroup))
            return;
        if (pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed())
            interaction->showAlert(
                mDocument.data(), pf::DocumentInteraction::AlertStyle::Warning, uiString("Warning:"),
                uiString("This object is grouped. Please select Ungroup from the Arrange menu "
                         "before attempting to make changes to the object."));
    });
    pf::Responder::addAction(QStringLiteral("editSelectedGraphicSite:"), [=, this](const QVariant&) {
        if (const std::shared_ptr<mw_Site> site = siteOfType(mw_Site::kGraphic))
            tryToPerform(QStringLiteral("replaceSiteGraphic:"), QVariant::fromValue(site.get()));
    });
}
