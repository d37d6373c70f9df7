/*
 * Polls for the active modal window with a timer, which keeps firing inside the nested event loop
 * of a blocking dialog, and hands each new window to the next step. The free functions serve as
 * bodies of such steps: they send simulated input and, if the window is still visible after the
 * click, fail the test and close it so that its loop can end.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace pwtest {

// Answers each modal window as it comes up, in order, from inside its loop.
class ModalScript
{
public:
    explicit ModalScript(std::vector<std::function<void(QWidget*)>> steps) : mSteps(std::move(steps))
    {
        mTimer.setInterval(10);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == mLast || mNext == mSteps.size())
                return;
            // Noted before the step runs, since the step may destroy the window; later ticks then
            // skip this window instead of spending another step on it.
            mLast = modal;
            mSteps[mNext++](modal);
        });
        mTimer.start();
    }
    // Counts steps begun, so it is already true while the last one runs.
    [[nodiscard]] bool done() const { return mNext == mSteps.size(); }

private:
    std::vector<std::function<void(QWidget*)>> mSteps;
    size_t mNext = 0;
    // Becomes null when the window is deleted, so a new window at the same address still counts as
    // new.
    QPointer<QWidget> mLast;
    QTimer mTimer;
};

inline void clickButton(QWidget* window, const QString& text)
{
    for (auto* button : window->findChildren<QPushButton*>()) {
        // The match is exact, including any mnemonic ampersand.
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    }
    // Never left hanging by a click that did not land.
    if (window->isVisible()) {
        ADD_FAILURE() << "still open after " << text.toStdString();
        window->close();
    }
}

// Types into the file dialog's name field and clicks its Open, Choose or Save button.
inline void typeIntoFileDialog(QWidget* window, const QString& text)
{
    auto* dialog = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, text);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    if (dialog->isVisible()) {
        ADD_FAILURE() << "still open";
        dialog->reject();
    }
}

} // namespace pwtest
