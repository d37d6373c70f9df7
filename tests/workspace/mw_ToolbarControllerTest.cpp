/*
 * Builds mw_ToolbarController from small configurations and checks which items it makes, how they
 * are enabled and which choice of items it keeps. A configuration names default and allowed
 * identifiers; the controller turns the defaults, or the choice kept in the user defaults, into
 * actions on its toolbar. The validator asks the Commands responder for the state of those
 * actions, and triggering an action ends in that responder's counters. The last test runs the same
 * checks on the configuration in the bundle.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "platform/ActionValidator.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/Responder.h"
#include "platform/UserDefaults.h"
#include "workspace/mw_ToolbarController.h"

namespace {

// The keys are Latin-1 constants of the controller; a test that needs a malformed configuration
// builds its map by hand instead.
QVariantMap configuration(const QStringList& defaults, const QStringList& allowed)
{
    return {{QString::fromLatin1(mw_ToolbarController::kToolbarDefaultItemIdentifiersKey), defaults},
            {QString::fromLatin1(mw_ToolbarController::kToolbarAllowedItemIdentifiersKey), allowed}};
}

// The window's commands: Undo once something was done, Copy with a selection, Save always.
class Commands : public pf::Responder
{
public:
    Commands()
    {
        // The state callback sets a title as well as the enabled flag, which lets a test show that
        // a toolbar item ignores the title.
        addAction(
            QStringLiteral("undo:"), [this](const QVariant&) { ++undone; },
            [this](pf::ActionState& state) {
                state.enabled = canUndo;
                state.title = QStringLiteral("Undo Move");
            });
        // The handler is empty because tests look only at whether Copy is enabled.
        addAction(
            QStringLiteral("copy:"), [](const QVariant&) {},
            [this](pf::ActionState& state) { state.enabled = hasSelection; });
        // Without a state callback the command counts as enabled whenever it is found.
        addAction(QStringLiteral("saveDocument:"), [this](const QVariant&) { ++saved; });
    }

    bool canUndo = false;
    bool hasSelection = false;
    int undone = 0;
    int saved = 0;
};

class ToolbarControllerTest : public ::testing::Test
{
protected:
    // Controllers made in one test share the window, the validator and the user defaults, so a
    // later one finds the choice an earlier one stored.
    std::unique_ptr<mw_ToolbarController> make(const QVariantMap& definitions)
    {
        return std::make_unique<mw_ToolbarController>(window, validator, definitions, &defaults);
    }

    // Declared before the user defaults, whose path is built from it, and therefore also removed
    // after they are destroyed.
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("toolbar.conf"))};
    QMainWindow window;
    Commands commands;
    // The responder is looked up on each validation, not stored when the validator is built.
    pf::ActionValidator validator{[this]() -> pf::Responder* { return &commands; }};
};

TEST_F(ToolbarControllerTest, ItemsComeFromTheConfiguration)
{
    const auto controller =
        make(configuration({"toolbaritem_save", "NSToolbarSpaceItemIdentifier",
                            "toolbaritem_toggletextclockwise", "toolbaritem_crop", "toolbaritem_mrblogo"},
                           {"toolbaritem_copy"}));
    EXPECT_EQ(controller->toolbar()->objectName(), QStringLiteral("mw_DocumentToolbar"));
    // The five defaults are shown; Copy is merely allowed, so it gets no item until a person
    // chooses it.
    EXPECT_EQ(controller->itemIdentifiers().size(), 5);
    EXPECT_EQ(controller->toolbar()->actions().size(), 5);

    // An item's data carries the name of its command. The crop identifier still gets an item, but
    // one with no label, tool tip, command or image, and the space has a label and an image but no
    // command.
    const struct
    {
        const char* identifier;
        const char* label;
        const char* toolTip;
        const char* action;
        bool image;
    } cases[] = {
        {"toolbaritem_save", "Save", "Save", "saveDocument:", true},
        {"toolbaritem_toggletextclockwise", "Arc Up", "Toggle text arc up.", "toggleTextClockwise:", true},
        {"toolbaritem_mrblogo", "", "Marrowby", "onMRBLogo:", true},
        {"toolbaritem_crop", "", "", "", false},
        {"NSToolbarSpaceItemIdentifier", "Space", "Space", "", true},
    };
    for (const auto& c : cases) {
        const QAction* item = controller->itemForIdentifier(QString::fromLatin1(c.identifier));
        ASSERT_NE(item, nullptr) << c.identifier;
        EXPECT_EQ(item->text(), QString::fromLatin1(c.label)) << c.identifier;
        EXPECT_EQ(item->toolTip(), QString::fromLatin1(c.toolTip)) << c.identifier;
        EXPECT_EQ(item->data().toString(), QString::fromLatin1(c.action)) << c.identifier;
        EXPECT_EQ(!item->icon().isNull(), c.image) << c.identifier;
    }
    // The brand item is a button of its own with a fixed size. It is found by its identifier as
    // object name, and its default action is the very item the controller returns, so both share
    // one state.
    const auto* brand = controller->toolbar()->findChild<QToolButton*>(QStringLiteral("toolbaritem_mrblogo"));
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->size(), QSize(92, 32));
    EXPECT_EQ(brand->defaultAction(), controller->itemForIdentifier(QStringLiteral("toolbaritem_mrblogo")));
    // A space is known by the NSToolbarSpaceItemIdentifier name used above, not by a name in the
    // style of the other items.
    EXPECT_EQ(mw_ToolbarController::definitionForIdentifier(QStringLiteral("toolbaritem_space")), nullptr);
}

TEST_F(ToolbarControllerTest, MissingConfigurationGivesAnEmptyToolbar)
{
    // Three ways to have no items: no keys at all, empty lists, and a number where a list is
    // expected. None may fail or leave an action behind.
    for (const QVariantMap& definitions :
         {QVariantMap(), configuration({}, {}),
          QVariantMap{{QString::fromLatin1(mw_ToolbarController::kToolbarDefaultItemIdentifiersKey), 7}}}) {
        const auto controller = make(definitions);
        EXPECT_TRUE(controller->toolbarDefaultItemIdentifiers().isEmpty());
        EXPECT_TRUE(controller->toolbarAllowedItemIdentifiers().isEmpty());
        EXPECT_TRUE(controller->toolbar()->actions().isEmpty());
    }
    // With no provider for the definitions the default dictionary is empty too.
    const pf::ServiceOverride<mw_ToolbarController::DefinitionsProvider> none(nullptr);
    EXPECT_TRUE(mw_ToolbarController::defaultDefinitionsDictionary().isEmpty());
}

TEST_F(ToolbarControllerTest, ItemsAreEnabledByTheirCommandsAndKeepTheirLabels)
{
    const auto controller = make(configuration(
        {"toolbaritem_undo", "toolbaritem_copy", "toolbaritem_save", "toolbaritem_preview"}, {}));
    QAction* undo = controller->itemForIdentifier(QStringLiteral("toolbaritem_undo"));
    QAction* copy = controller->itemForIdentifier(QStringLiteral("toolbaritem_copy"));
    QAction* save = controller->itemForIdentifier(QStringLiteral("toolbaritem_save"));
    QAction* preview = controller->itemForIdentifier(QStringLiteral("toolbaritem_preview"));
    // The states are already right here, before any event is processed, so a new toolbar does not
    // start with wrongly enabled items.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(copy->isEnabled()) << "Copy needs a selection";
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(preview->isEnabled()) << "nothing answers printPreview:";

    commands.canUndo = true;
    commands.hasSelection = true;
    // Changing the flags tells nobody: the items follow once a validation is scheduled and the
    // event loop has run it.
    validator.scheduleValidation();
    QCoreApplication::processEvents();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    // The command's state now carries the title "Undo Move", which a menu could show.
    EXPECT_EQ(undo->text(), QStringLiteral("Undo")) << "the item keeps its label";

    undo->trigger();
    save->trigger();
    EXPECT_EQ(commands.undone, 1);
    EXPECT_EQ(commands.saved, 1);
}

TEST_F(ToolbarControllerTest, ThePersonsChoiceIsKeptAndChecked)
{
    // A choice may draw on both lists together: Save, Undo and Copy.
    const QVariantMap definitions =
        configuration({"toolbaritem_save", "toolbaritem_undo"}, {"toolbaritem_copy", "toolbaritem_undo"});
    {
        const auto controller = make(definitions);
        // Magnify and the path are in neither list and are dropped; the other two keep the order
        // given here, not that of the configuration.
        controller->setItemIdentifiers(
            {"toolbaritem_copy", "toolbaritem_save", "toolbaritem_magnify", "../../etc/passwd"});
        EXPECT_EQ(controller->itemIdentifiers(), QStringList({"toolbaritem_copy", "toolbaritem_save"}))
            << "only default and allowed items";
    }
    {
        // The first controller is gone by now, so the choice can only come from the user defaults.
        const auto controller = make(definitions);
        EXPECT_EQ(controller->itemIdentifiers(), QStringList({"toolbaritem_copy", "toolbaritem_save"}))
            << "the next window shows the kept choice";
        controller->useDefaultItems();
    }
    // A kept choice edited outside the program is checked like the configuration.
    defaults.setValue(QString::fromLatin1(mw_ToolbarController::kToolbarIdentifier),
                      QStringList({"toolbaritem_undo", "toolbaritem_redo"}));
    // Redo is in neither list, so reading the stored value filters it out just as setting it
    // would.
    const auto controller = make(definitions);
    EXPECT_EQ(controller->itemIdentifiers(), QStringList({"toolbaritem_undo"}));
}

TEST_F(ToolbarControllerTest, TheBundleConfigurationNamesDefinedItemsWithImages)
{
    const auto read = pf::PropertyList::readFile(pf::Bundle::main().pathForResource(
        QStringLiteral("UserInterfaceConfiguration"), QStringLiteral("plist")));
    ASSERT_TRUE(read.has_value());
    const auto controller =
        make(read->toMap().value(QString::fromLatin1(mw_ToolbarController::kToolbarDefaultsKey)).toMap());
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(controller->toolbarDefaultItemIdentifiers().isEmpty());
    for (const QString& identifier :
         controller->toolbarDefaultItemIdentifiers() + controller->toolbarAllowedItemIdentifiers()) {
        // Made directly, since an allowed item need not be on the toolbar.
        const QAction* item = mw_ToolbarController::makeItem(identifier, controller.get());
        EXPECT_FALSE(item->icon().isNull()) << qPrintable(identifier);
        EXPECT_TRUE(identifier == QLatin1String(mw_ToolbarController::kToolbarSpaceItemIdentifier) ||
                    mw_ToolbarController::definitionForIdentifier(identifier))
            << qPrintable(identifier);
    }
}

} // namespace
