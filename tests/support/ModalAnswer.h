#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>

namespace pwtest {

// Answers the first modal dialog of type T that opens, from inside the dialog's own event loop, as
// a person would: `answer` gets the dialog and ends it.
template <class T> class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(T&)> answer) : mAnswer(std::move(answer))
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                mTimer.stop();
                mSeen = true;
                mAnswer(*dialog);
            }
        });
        mTimer.start(5);
    }
    // Whether the dialog opened.
    [[nodiscard]] bool seen() const { return mSeen; }

private:
    std::function<void(T&)> mAnswer;
    QTimer mTimer;
    bool mSeen = false;
};

} // namespace pwtest
