#include <gtest/gtest.h>

#include <QStringList>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
#include "platform/Services.h"
#include "support/FakeDocumentInteraction.h"

// The whole program's start-up installs every service that a lower folder asks of a higher one: the
// program runs until its Welcome window shows, the registry is read there, and the program quits.
namespace {

using pwtest::JourneyDriver;
using pwtest::welcomeButton;

TEST(StartUpServices, EveryServiceIsInstalledOnceTheProgramRuns)
{
    pwtest::FakeDocumentInteraction interaction;
    std::vector<pf::ServiceRegistry::Entry> services;
    JourneyDriver driver(
        {{QStringLiteral("the Welcome window"), [] { return welcomeButton("onQuit:") != nullptr; },
          [&] {
              services = pf::ServiceRegistry::list();
              welcomeButton("onQuit:")->click();
          }}});
    EXPECT_EQ(pwtest::runJourney(driver, interaction), 0);
    ASSERT_TRUE(driver.finished()) << "waited in vain: " << driver.failedStep().toStdString();

    QStringList listed;
    QStringList missing;
    for (const pf::ServiceRegistry::Entry& entry : services) {
        listed << entry.name;
        if (!entry.installed)
            missing << entry.name;
    }
    EXPECT_TRUE(missing.isEmpty()) << "not installed: " << missing.join(QStringLiteral(", ")).toStdString();
    // What the registry lists comes from every layer that asks a higher one.
    for (const char* name :
         {"mw_DocumentCommands::DefaultPrintSettings", "mw_DocumentCommands::RecordEvent",
          "mw_DocumentCommands::MailFiles", "mw_Document::WindowFactory",
          "mw_InPlaceEditing::PhotoFrameStarter", "mw_WindowServices::PickCalendarDate", "dm_PanelRenderer",
          "pf::DocumentInteraction", "pf::HelpManager::Viewer", "dm_NativeForm<dm_MWModelLabel>",
          "dm_LegacyForm<dm_MWModelCalendar>", "mw_MeasurementUnit::PreferenceReader",
          "mw_ApplicationServices::UsageEvent", "prn_PrinterCatalog"})
        EXPECT_TRUE(listed.contains(QLatin1String(name))) << name;
}

} // namespace
