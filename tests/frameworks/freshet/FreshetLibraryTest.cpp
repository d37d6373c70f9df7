/*
 * Checks the built library from outside, first by using its shared objects and preferences as an
 * application would, then by looking up which symbols it exports.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateWSClient.h"
#include "freshet/BRUpdater.h"

namespace {

TEST(FreshetLibrary, ExportsWhatTheApplicationCalls)
{
    BRUpdater& updater = BRUpdater::sharedUpdater();
    EXPECT_EQ(&updater, &BRUpdater::sharedUpdater());
    EXPECT_EQ(&updater.wsClient(), &BRUpdateWSClient::sharedWSClient());
    updater.setProductInfo({{QLatin1String(kBRUpdaterProductInfoAppNameKey), QStringLiteral("Plumewick")}});
    // The application name is only one of the six required keys.
    EXPECT_FALSE(BRUpdater::isValidProductInfo(updater.productInfo()));

    const auto preferences =
        BRSharedPreference::sharedPreferenceWithBundleID(QStringLiteral("org.example.Lib"));
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(preferences->setCheckedPurchaseUpdateList(QVariantList{QStringLiteral("4")}));
    EXPECT_EQ(preferences->checkedPurchaseUpdateList(), QVariantList{QStringLiteral("4")});
}

TEST(FreshetLibrary, KeepsItsErrorLogToItself)
{
    // Another library loaded into the process carries its own copy of the log; a shared symbol
    // would merge their state.
    void* library = dlopen(FRESHET_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD yields a handle only for a library already in the process, so null means the
    // test program is not using it.
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(dlsym(library, "_ZN13BRReportError11ReportErrorEPKci"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN13BRReportError23s_bErrorReportingEnabledE"), nullptr);
    // A symbol that must be found shows that the two null results above do not come from a bad
    // handle.
    EXPECT_NE(dlsym(library, "_ZN9BRUpdater13sharedUpdaterEv"), nullptr);
    dlclose(library);
}

} // namespace
