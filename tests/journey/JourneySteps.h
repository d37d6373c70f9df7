#pragma once

// What the journeys do as a person: menu commands, keys, clicks and drags on the page, answers to the
// file panels, and the program run with a journey's steps.

#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTransform>

#include <gtest/gtest.h>

#include "JourneyDriver.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ProgramMain.h"
#include "app/mw_UserExperienceRegistry.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "platform/UserDefaults.h"
#include "support/EventScript.h"
#include "support/FakeDocumentInteraction.h"
#include "workspace/mw_WindowController.h"

namespace pwtest {

template <class T> T* modal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// The shown control of that kind with that text.
template <class T> T* childWithText(QWidget* parent, const QString& text)
{
    for (T* child : parent->findChildren<T*>()) {
        if (child->text() == text && child->isVisible())
            return child;
    }
    return nullptr;
}

// The window's menu item for the command (the window's own or the application's), validated as the opening
// menu validates it.
inline QAction* menuItem(mw_WindowController* window, const char* command)
{
    window->validator().validateNow();
    QList<QAction*> pending = window->menuBar()->actions();
    while (!pending.isEmpty()) {
        QAction* action = pending.takeFirst();
        if (action->menu())
            pending.append(action->menu()->actions());
        else if (action->data().toString() == QLatin1String(command) ||
                 action->property("applicationAction").toString() == QLatin1String(command))
            return action;
    }
    return nullptr;
}

inline void choose(mw_WindowController* window, const char* command)
{
    QAction* item = menuItem(window, command);
    ASSERT_TRUE(item) << command;
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
}

inline void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &up);
}

// Types the text key by key; a line break is the Return key.
inline void type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            press(target, Qt::Key_Return);
        else
            press(target, c.isLetterOrNumber() ? int(c.toUpper().unicode()) : 0, {}, QString(c));
    }
}

// A click (or double click) on the page, one event at a time from the event loop: a press on a
// selected site runs the drag loop that the release ends.
inline void clickPage(QWidget* viewport, QPointF at, bool twice = false)
{
    std::vector<pwtest::Script::Step> steps{pwtest::mouse(viewport, QEvent::MouseButtonPress, at),
                                            pwtest::mouse(viewport, QEvent::MouseButtonRelease, at)};
    if (twice) {
        steps.push_back(pwtest::mouse(viewport, QEvent::MouseButtonDblClick, at));
        steps.push_back(pwtest::mouse(viewport, QEvent::MouseButtonRelease, at));
    }
    // The script's steps start from the event loop, once it is made.
    auto script = std::make_shared<pwtest::Script*>(nullptr);
    steps.push_back([script] { (*script)->deleteLater(); });
    *script = new pwtest::Script(std::move(steps));
}

// A dialog opens centred over the window it belongs to, not in a corner of the screen.
inline void expectCentredOverItsWindow(const QWidget* dialog)
{
    ASSERT_TRUE(dialog);
    const QWidget* parent = dialog->parentWidget();
    ASSERT_TRUE(parent) << dialog->metaObject()->className() << " opens over no window";
    const QRect window = parent->window()->geometry();
    const QRect shown = dialog->geometry();
    EXPECT_LE((shown.center() - window.center()).manhattanLength(), 48)
        << dialog->metaObject()->className() << " at " << shown.x() << ", " << shown.y()
        << " over a window at " << window.x() << ", " << window.y() << " " << window.width() << " x "
        << window.height();
}

// The open or save panel gets the file's path pasted into its name field, then its default button.
inline void answerFilePanel(const QString& path)
{
    auto* panel = modal<QFileDialog>();
    ASSERT_TRUE(panel);
    expectCentredOverItsWindow(panel);
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(path);
    auto* buttons = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(buttons);
    QPushButton* accept = buttons->button(
        panel->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    ASSERT_TRUE(accept && accept->isEnabled());
    accept->click();
}

// A drag on the page from one point to another, one event at a time.
inline void dragPage(QWidget* viewport, QPointF from, QPointF to)
{
    std::vector<pwtest::Script::Step> steps{pwtest::mouse(viewport, QEvent::MouseButtonPress, from)};
    constexpr int kMoves = 8;
    for (int i = 1; i <= kMoves; ++i)
        steps.push_back(pwtest::mouse(viewport, QEvent::MouseMove, from + (to - from) * i / kMoves));
    steps.push_back(pwtest::mouse(viewport, QEvent::MouseButtonRelease, to));
    auto script = std::make_shared<pwtest::Script*>(nullptr);
    steps.push_back([script] { (*script)->deleteLater(); });
    *script = new pwtest::Script(std::move(steps));
}

// Where a point of the current panel (1/256 inch) lies in the page's viewport.
inline QPointF viewportPointOfPanelPoint(const mw_WindowController& window, const QPointF& panelPoint)
{
    const QPointF origin = window.panelPointFromViewport({0, 0});
    const QPointF right = window.panelPointFromViewport({100, 0}) - origin;
    const QPointF down = window.panelPointFromViewport({0, 100}) - origin;
    const QTransform toPanel(right.x() / 100, right.y() / 100, down.x() / 100, down.y() / 100, origin.x(),
                             origin.y());
    return toPanel.inverted().map(panelPoint);
}

// Runs the program with the driver's steps for a person who already answered the usage question, with
// no update check over the network; beforeLaunch adds what the journey sets up, and the files are named
// on its command line. Without an interaction, the program's own dialogs and progress windows. The exit
// code.
inline int runJourney(JourneyDriver& driver, pf::DocumentInteraction* interaction,
                      const std::function<void()>& beforeLaunch = {}, const QStringList& files = {})
{
    mw_ProgramHooks hooks;
    hooks.interaction = interaction;
    hooks.beforeLaunch = [beforeLaunch] {
        pf::UserDefaults& defaults = pf::UserDefaults::standard();
        defaults.setValue(QString::fromLatin1(mw_UserExperienceRegistry::kUserExperienceRegistry), false);
        defaults.setValue(QString::fromLatin1(PreferencesDefaultsKeys::kPreferenceAutoCheckUpdateKey), false);
        if (beforeLaunch)
            beforeLaunch();
    };
    hooks.onLaunched = [&driver] { driver.start(); };
    std::vector<QByteArray> arguments{QByteArrayLiteral("plumewick")};
    for (const QString& file : files)
        arguments.push_back(file.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return RunPlumewick(int(arguments.size()), argv.data(), hooks);
}

inline int runJourney(JourneyDriver& driver, FakeDocumentInteraction& interaction,
                      const std::function<void()>& beforeLaunch = {})
{
    return runJourney(driver, &interaction, beforeLaunch);
}

// A mail program that keeps copies of the attachments it is handed in the folder and lists them; a
// journey overrides the mail service with it while the program runs.
inline mw_DocumentCommands::MailFiles::Type mailProgram(const QString& folder, QStringList* kept)
{
    return [folder, kept](const QStringList& files) {
        for (const QString& file : files) {
            const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
            QFile::remove(copy);
            if (QFile::copy(file, copy))
                kept->append(copy);
        }
        return !files.isEmpty();
    };
}

// Pixels per layout unit (1/256 inch) of pageOnScreen.
inline constexpr double kPixelsPerUnit = 72.0 / 256;

// The panel drawn as the workspace draws it, at 72 pixels per inch.
inline QImage pageOnScreen(const mw_Panel& panel)
{
    const QRectF area = panel.placement();
    QImage image(QSize(int(area.width() * kPixelsPerUnit), int(area.height() * kPixelsPerUnit)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPixelsPerUnit, kPixelsPerUnit);
    painter.translate(-area.topLeft());
    panel.draw(painter);
    return image;
}

} // namespace pwtest
