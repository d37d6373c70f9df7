/*
 * Checks that a deferred project chooser builds the real chooser through its factory no sooner
 * than needed, then passes calls on to that one object. A recording chooser notes what reaches it
 * as words in a list, and a counter in the factory lambda shows how often one was made.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mw_DeferredProjectChooser.h"

namespace {

// The words in calls keep both the order and the arguments of the calls, so a single list
// comparison covers every forwarded setter.
class RecordingChooser : public mw_ProjectChooser
{
public:
    void setRootCollection(Collection collection) override
    {
        calls.push_back(collection == Collection::Blanks ? "blanks" : "predesigned");
    }
    void setShowItemTitles(bool show) override { calls.push_back(show ? "titles" : "no titles"); }
    void showWindow() override { calls.push_back("show"); }
    QUrl selectedItemUrl() const override
    {
        return QUrl::fromLocalFile(QStringLiteral("/t/Folded Card.mwd"));
    }
    void hideChooseProject() override { calls.push_back("hide"); }

    std::vector<std::string> calls;
};

} // namespace

TEST(DeferredProjectChooser, MakesTheChooserOnFirstUseOnlyAndForwardsToIt)
{
    int made = 0;
    mw_DeferredProjectChooser chooser([&made] {
        ++made;
        return std::make_unique<RecordingChooser>();
    });

    // Nothing selected and nothing to hide before the chooser was ever shown: nothing is made for it.
    EXPECT_TRUE(chooser.selectedItemUrl().isEmpty());
    chooser.hideChooseProject();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(chooser.made(), nullptr);

    chooser.setRootCollection(mw_ProjectChooser::Collection::Predesigned);
    chooser.setShowItemTitles(true);
    chooser.showWindow();
    chooser.hideChooseProject();
    chooser.setRootCollection(mw_ProjectChooser::Collection::Blanks);
    // Five calls went through, yet the factory ran once: the first setRootCollection made the
    // chooser and the rest reused it.
    EXPECT_EQ(made, 1);
    const auto* real = dynamic_cast<RecordingChooser*>(chooser.made());
    // Fatal on failure, because the next lines dereference the cast pointer.
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->calls, (std::vector<std::string>{"predesigned", "titles", "show", "hide", "blanks"}));
    EXPECT_EQ(chooser.selectedItemUrl(), real->selectedItemUrl());
}
