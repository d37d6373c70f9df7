#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace pwtest {

// Cancels each modal dialog as it opens and notes its class: which windows a command showed, in order.
class ModalLog
{
public:
    ModalLog()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                mShown << QString::fromLatin1(shown->metaObject()->className());
                shown->reject();
            }
        });
        mTimer.start(5);
    }
    [[nodiscard]] QStringList shown() const { return mShown; }
    void clear() { mShown.clear(); }

private:
    QTimer mTimer;
    QStringList mShown;
};

} // namespace pwtest
