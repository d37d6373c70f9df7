/*
 * Checks typed service slots that hold a function or a pointer, and the registry that lists them
 * by name. A service written out here derives from ServiceOf and has a kName and, if it has a
 * default, an initial() function. The tests install replacements through scoped ServiceOverride
 * objects, so each test leaves the slots as it found them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Services.h"

namespace {

struct Greeting : pf::ServiceOf<std::function<QString()>>
{
    static constexpr char kName[] = "test::Greeting";
    // Gives the service its default; Counter and PluginSlot show none and start out missing.
    static Type initial()
    {
        return [] { return QStringLiteral("hello"); };
    }
};
PF_FUNCTION_SERVICE(test, Counter, int());

class Plugin
{
public:
    virtual ~Plugin() = default;
};
struct PluginSlot : pf::ServiceOf<const Plugin*>
{
    static constexpr char kName[] = "test::PluginSlot";
};

// Also false for a name that is not listed, so a true answer for either state proves the service
// is registered.
bool listed(const char* name, bool installed)
{
    for (const pf::ServiceRegistry::Entry& entry : pf::ServiceRegistry::list())
        if (entry.name == QLatin1String(name))
            return entry.installed == installed;
    return false;
}

// Every service used in the program is listed before anything installs it, with its state.
TEST(Services, TheRegistryListsEveryServiceAndWhatIsMissing)
{
    EXPECT_TRUE(listed("test::Greeting", true)) << "a default counts as installed";
    EXPECT_TRUE(listed("test::Counter", false));
    EXPECT_TRUE(listed("test::PluginSlot", false));
    EXPECT_TRUE(pf::ServiceRegistry::missing().contains(QStringLiteral("test::Counter")));
    {
        // Declared before the override, so it outlives the slot's pointer to it.
        const Plugin plugin;
        const pf::ServiceOverride<Counter> counter([] { return 3; });
        const pf::ServiceOverride<PluginSlot> slot(&plugin);
        EXPECT_TRUE(listed("test::Counter", true));
        EXPECT_TRUE(listed("test::PluginSlot", true));
        EXPECT_FALSE(pf::ServiceRegistry::missing().contains(QStringLiteral("test::PluginSlot")));
    }
}

// An override lasts for its scope and restores what was there, also when overrides nest.
TEST(Services, OverridesRestoreWhatWasInstalledBefore)
{
    EXPECT_EQ(pf::service<Greeting>()(), QStringLiteral("hello"));
    {
        const pf::ServiceOverride<Greeting> outer([] { return QStringLiteral("outer"); });
        {
            // An empty function counts as not installed, even over an outer override.
            const pf::ServiceOverride<Greeting> none(nullptr);
            EXPECT_FALSE(pf::Service<Greeting>::installed());
        }
        EXPECT_EQ(pf::service<Greeting>()(), QStringLiteral("outer"));
    }
    EXPECT_EQ(pf::service<Greeting>()(), QStringLiteral("hello"));

    const Plugin first;
    const Plugin second;
    {
        const pf::ServiceOverride<PluginSlot> a(&first);
        // The overrides end in reverse order: b puts back &first, then a puts back the null
        // pointer.
        const pf::ServiceOverride<PluginSlot> b(&second);
        EXPECT_EQ(pf::service<PluginSlot>(), &second);
    }
    EXPECT_EQ(pf::service<PluginSlot>(), nullptr);
}

} // namespace
