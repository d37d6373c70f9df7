/*
 * Runs the welcome window from its XML description through to the actions its buttons pass on. A
 * test writes a small XML text into a temporary folder, or takes the one in the application
 * bundle, and has the window built from it with pictures looked up by name. Buttons are then found
 * through their "onclick" property and clicked, and a recording target in the application's place
 * shows which actions arrived. A controller is opened and closed several times within one test, so
 * what a closed window leaves behind is checked too. Log messages go to one global list, which
 * each new capture empties.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../foundation/ErrorLogCapture.h"
#include "app/mw_ActionTarget.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeController.h"
#include "app/wc_WelcomeUIDefinition.h"
#include "app/wc_WelcomeWindow.h"
#include "platform/Bundle.h"
#include "support/TestSupport.h"

namespace {

// Global because a Qt message handler is a plain function and can carry no state of its own.
QStringList gMessages;

// Keeps the text alone and does not call the previous handler, so captured messages are not
// printed.
void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gMessages << message;
}

// Collects what goes to the system log meanwhile.
struct MessageCapture
{
    // As a member initializer this runs before the constructor's body: the handler is in place
    // first, then the list is emptied.
    QtMessageHandler previous = qInstallMessageHandler(CollectMessage);
    MessageCapture() { gMessages.clear(); }
    // Hands back the handler found at the start, so nested captures have to end in reverse order,
    // as scopes do.
    ~MessageCapture() { qInstallMessageHandler(previous); }
};

// The fill matters: a new QPixmap has undefined contents, and the tests compare pictures pixel by
// pixel.
QPixmap Picture(QSize size, QColor color)
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

// Pictures by name: "back" 400x300, "plain" 120x40, "over" and "down" of the same size.
QPixmap TestImages(const QString& name)
{
    if (name == "back")
        return Picture({400, 300}, Qt::darkCyan);
    // One size but three colours, so comparing images tells which of the three a button shows.
    if (name == "plain" || name == "over" || name == "down")
        return Picture({120, 40}, name == "plain" ? Qt::white : name == "over" ? Qt::yellow : Qt::gray);
    // Any other name, such as "gone", yields a null pixmap, which stands for a missing picture.
    return {};
}

// Takes the application's place at the end of the action chain and remembers what reaches it, in
// order.
struct RecordingTarget : mw_ActionTarget
{
    QStringList performed;
    // A test removes an entry to play an application that cannot perform that action.
    QStringList answered{"runChooseBlankTemplate:", "openDocument:", "terminate:", "showTutorial:",
                         "runChoosePredesignedTemplate:"};
    bool canPerform(const QString& action) const override { return answered.contains(action); }
    bool tryToPerform(const QString& action) override
    {
        // Noted before the answer is worked out, so an action the target refuses would show up in
        // the list as well.
        performed << action;
        return canPerform(action);
    }
};

class Welcome : public ::testing::Test
{
protected:
    QTemporaryDir folder;

    // Every call overwrites the same file, so a path returned earlier leads to the newest text.
    // The file is closed when the function returns, which puts the text on disk before the caller
    // reads it.
    QString write(const QByteArray& xml)
    {
        const QString path = folder.filePath("Welcome.xml");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(xml);
        return path;
    }

    // Returns the first button whose "onclick" equals the action, or null. Tests that use the
    // result unchecked rely on their XML naming that action.
    static wc_RolloverButton* button(QWidget* window, const QString& action)
    {
        for (auto* candidate : window->findChildren<wc_RolloverButton*>()) {
            if (candidate->property("onclick").toString() == action)
                return candidate;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(Welcome, DefinitionSizesTheWindowAndPlacesItsButtons)
{
    // One button sits in a group and one directly under the root; both count. The capitalised
    // <Button> does not, which leaves two. In this raw string "\e" is a backslash and a letter,
    // not an escape character.
    const QString path = write(R"(<?xml version="1.0"?>
<Welcome image="back">
  <group><button x="10" y="20" image="plain" pressed="down" rollover="over" title="Open"
                 onclick="onOpenFile:" keyequivalent="\e"/></group>
  <button x="200.4" y="250" width="90" height="30" title="Quit" onclick="onQuit:" isdefault="YES"/>
  <Button title="ignored"/>
</Welcome>)");
    wc_WelcomeWindow window;
    QStringList sent;
    EXPECT_TRUE(wc_WelcomeUIDefinition::employDefinition(path, window, TestImages,
                                                         [&](const QString& action) { sent << action; }));
    // The window takes its size from the background picture.
    EXPECT_EQ(window.size(), QSize(400, 300));
    ASSERT_EQ(window.findChildren<wc_RolloverButton*>().size(), 2);

    wc_RolloverButton* open = button(&window, "onOpenFile:");
    ASSERT_NE(open, nullptr);
    // Without width and height in the XML the button is as large as its picture, 120x40.
    EXPECT_EQ(open->geometry(), QRect(10, 20, 120, 40));
    EXPECT_EQ(open->text(), "Open");
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::Key_Escape));
    wc_RolloverButton* quit = button(&window, "onQuit:");
    ASSERT_NE(quit, nullptr);
    // The x of 200.4 ends up as 200, while the given width and height are used as they are.
    EXPECT_EQ(quit->geometry(), QRect(200, 250, 90, 30));
    EXPECT_TRUE(quit->image().isNull());
    EXPECT_TRUE(quit->isDefault());

    // Clicked against their order in the XML, so the list shows that each button sends its own
    // action.
    quit->click();
    open->click();
    EXPECT_EQ(sent, (QStringList{"onQuit:", "onOpenFile:"}));
    // Here too the input is two characters, a backslash and an r; a plain letter comes back
    // unchanged.
    EXPECT_EQ(wc_WelcomeUIDefinition::keyEquivalent("\\r"), QKeySequence(Qt::Key_Return).toString());
    EXPECT_EQ(wc_WelcomeUIDefinition::keyEquivalent("q"), "q");
}

TEST_F(Welcome, MissingPicturesAreLoggedButTheButtonsStay)
{
    // In every case the call reports failure and still leaves one button in the window. An empty
    // message means that only those two results are checked.
    const struct
    {
        QByteArray xml;
        QString message;
        int buttons;
    } cases[] = {
        {R"(<Welcome image="back"><button image="plain" rollover="gone" onclick="onQuit:"/></Welcome>)",
         "*** Weclome screen failure, failed find buttom rollover image gone ***", 1},
        {R"(<Welcome image="back"><button image="gone" width="50" height="20"/></Welcome>)",
         "*** Welcome screen failure, failed find button image gone ***", 1},
        {R"(<Welcome image="gone"><button title="Quit"/></Welcome>)", QString(), 1},
        {R"(<Welcome image="back"><button title="Quit"/><button)", QString(), 1}, // parse error
    };
    for (const auto& c : cases) {
        ErrorLogCapture log;
        MessageCapture messages;
        wc_WelcomeWindow window;
        // The action callback is empty because nothing is clicked here.
        EXPECT_FALSE(wc_WelcomeUIDefinition::employDefinition(write(c.xml), window, TestImages, {}))
            << c.xml.data();
        EXPECT_EQ(window.findChildren<wc_RolloverButton*>().size(), c.buttons) << c.xml.data();
        if (!c.message.isEmpty()) {
            // Compares whole list entries, so the message has to match letter for letter.
            EXPECT_TRUE(gMessages.contains(c.message)) << gMessages.join('\n').toStdString();
        }
    }
    ErrorLogCapture log;
    wc_WelcomeWindow window;
    // filePath only joins the names and creates nothing, so this reads a file that does not exist
    // and must log exactly one error.
    EXPECT_FALSE(
        wc_WelcomeUIDefinition::employDefinition(folder.filePath("none.xml"), window, TestImages, {}));
    EXPECT_EQ(log.take(), 1u);
}

TEST_F(Welcome, ButtonShowsItsRolloverAndPressedPictures)
{
    wc_RolloverButton pushIn;
    pushIn.setImage(TestImages("plain"));
    pushIn.resize(120, 40);
    // Down without a pressed picture: the plain one stays.
    pushIn.setDown(true);
    EXPECT_EQ(pushIn.shownImage().toImage(), TestImages("plain").toImage()); // pushes in instead

    wc_RolloverButton button;
    button.setImage(TestImages("plain"));
    button.setRolloverImage(TestImages("over"));
    button.setPressedImage(TestImages("down"));
    button.resize(120, 40);
    // Hovering is played by sending the events directly, so neither a visible button nor a real
    // pointer is needed.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.shownImage().toImage(), TestImages("over").toImage());
    // The pointer is still inside, so this shows that the pressed picture goes before the rollover
    // one.
    button.setDown(true);
    EXPECT_EQ(button.shownImage().toImage(), TestImages("down").toImage());
    button.setDown(false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.shownImage().toImage(), TestImages("plain").toImage());
    // image() still gives the picture set at the start, whatever was shown in between.
    EXPECT_EQ(button.image().toImage(), TestImages("plain").toImage());
}

TEST_F(Welcome, ButtonsPassTheirActionsOnAndCloseTheWindowFirst)
{
    const QString path = write(R"(<Welcome image="back">
  <button y="0" title="Scratch" onclick="onDesignFromScratch:"/>
  <button y="40" title="Ready-made" onclick="onUseReadyMade:"/>
  <button y="80" title="Tutorial" onclick="onTutorial:"/>
  <button y="120" title="Quit" onclick="onQuit:"/>
</Welcome>)");
    RecordingTarget target;
    // Has to happen before the window opens, as the button's enabled state is checked right after
    // that.
    target.answered.removeAll("runChoosePredesignedTemplate:");
    wc_WelcomeController welcome(path, TestImages, target);
    welcome.openWelcome();
    ASSERT_TRUE(welcome.isWelcomeVisible());
    EXPECT_FALSE(button(welcome.window(), "onUseReadyMade:")->isEnabled()); // nothing answers it yet
    EXPECT_TRUE(button(welcome.window(), "onDesignFromScratch:")->isEnabled());

    // The tutorial is passed on but leaves the window open and does not count as an ending.
    button(welcome.window(), "onTutorial:")->click();
    EXPECT_TRUE(welcome.isWelcomeVisible());
    EXPECT_FALSE(welcome.endedWithAction());

    button(welcome.window(), "onQuit:")->click();
    EXPECT_FALSE(welcome.isWelcomeVisible());
    EXPECT_TRUE(welcome.endedWithAction());
    // The target sees translated names: "onTutorial:" arrives as "showTutorial:" and "onQuit:" as
    // "terminate:".
    EXPECT_EQ(target.performed, (QStringList{"showTutorial:", "terminate:"}));

    welcome.openWelcome();
    // The button is looked up afresh after each opening instead of being kept from the last one.
    button(welcome.window(), "onDesignFromScratch:")->click();
    EXPECT_FALSE(welcome.isWelcomeVisible());
    EXPECT_EQ(target.performed.last(), "runChooseBlankTemplate:");

    // Ctrl+W closes it without passing anything on.
    welcome.openWelcome();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(welcome.window(), &escape);
    EXPECT_TRUE(welcome.isWelcomeVisible()); // Escape alone does not dismiss it
    QKeyEvent closeKey(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, "w");
    QApplication::sendEvent(welcome.window(), &closeKey);
    EXPECT_FALSE(welcome.isWelcomeVisible());
    // The click on Scratch had ended the previous round with an action; opening again and closing
    // by key leaves no trace of that.
    EXPECT_FALSE(welcome.endedWithAction());
    // Still the tutorial, quit and blank template actions; neither key added one.
    EXPECT_EQ(target.performed.size(), 3);

    ErrorLogCapture log;
    // An action the controller does not know logs one error.
    welcome.perform("onNothing:");
    EXPECT_EQ(log.take(), 1u);
}

TEST_F(Welcome, BundleWelcomeWindowScreenshot)
{
    const pf::Bundle& bundle = pf::Bundle::main();
    const QString path = bundle.pathForResource("Welcome", "xml");
    ASSERT_FALSE(path.isEmpty());
    RecordingTarget target;
    target.answered.removeAll("runChoosePredesignedTemplate:");
    ErrorLogCapture log;
    wc_WelcomeController welcome(
        path, [&](const QString& name) { return QPixmap(bundle.pathForResource(name, "png")); }, target);
    // The bundle's own definition and all pictures it names have to load without an error.
    EXPECT_EQ(log.take(), 0u) << (log.lines().empty() ? "" : log.lines().front());
    welcome.openWelcome();
    const auto buttons = welcome.window()->findChildren<wc_RolloverButton*>();
    EXPECT_GE(buttons.size(), 6);
    for (auto* each : buttons) {
        const QString action = each->property("onclick").toString();
        // An empty forwarded action means the button passes nothing to the target. Any other must
        // be one the target performs, except the ready-made one, whose action was removed above.
        EXPECT_TRUE(wc_WelcomeController::forwardedAction(action).isEmpty() || action == "onUseReadyMade:" ||
                    target.canPerform(wc_WelcomeController::forwardedAction(action)))
            << action.toStdString();
    }
    EXPECT_TRUE(welcome.window()->grab().save(pwtest::outputPath("screenshots/welcome.png")));
}

// The recent projects stand under the buttons; a click on one closes the window and opens it.
TEST_F(Welcome, RecentProjectsAreListedAndOpenWithAClick)
{
    const pf::Bundle& bundle = pf::Bundle::main();
    RecordingTarget target;
    wc_WelcomeController welcome(
        bundle.pathForResource("Welcome", "xml"),
        [&](const QString& name) { return QPixmap(bundle.pathForResource(name, "png")); }, target);
    // Both lists are captured by reference, so filling this one later changes what the next
    // opening shows.
    QList<QUrl> recent;
    QList<QUrl> opened;
    welcome.setRecentDocuments([&] { return recent; }, [&](const QUrl& url) { opened << url; });

    welcome.openWelcome();
    EXPECT_EQ(welcome.window()->findChild<QWidget*>("recentProjects"), nullptr) << "none yet";
    welcome.onCloseDialog();

    // Four projects for a list that shows three: "Old", the last, is left out.
    for (const char* name : {"Garden Party Invitation", "Birthday Card for Grandma", "Bake Sale Sign", "Old"})
        recent << QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name) + ".plwx"));
    welcome.openWelcome();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome.window()));
    auto* box = welcome.window()->findChild<QWidget*>("recentProjects");
    ASSERT_NE(box, nullptr);
    QStringList shown;
    QPushButton* second = nullptr;
    for (auto* entry : box->findChildren<QPushButton*>()) {
        shown << entry->text();
        // An entry's geometry is relative to the box, so it is moved by the box's position before
        // it is compared with the window's area.
        EXPECT_TRUE(welcome.window()->rect().contains(entry->geometry().translated(box->pos())))
            << entry->text().toStdString();
        // The text was just added, so a size of 2 marks the second entry, which belongs to
        // recent[1].
        if (shown.size() == 2)
            second = entry;
    }
    // Entries keep the given order and show the file name without its extension.
    EXPECT_EQ(shown, (QStringList{"Garden Party Invitation", "Birthday Card for Grandma", "Bake Sale Sign"}));
    EXPECT_TRUE(welcome.window()->grab().save(pwtest::outputPath("screenshots/welcome-recent.png")));
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(welcome.window()->isVisible());
    EXPECT_TRUE(welcome.endedWithAction());
    EXPECT_EQ(opened, QList<QUrl>{recent[1]});
}
