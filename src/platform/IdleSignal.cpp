#include "platform/IdleSignal.h"

namespace pf {

IdleSignal::IdleSignal(QObject* parent) : QObject(parent)
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &IdleSignal::fired);
}

void IdleSignal::post()
{
    if (!mTimer.isActive())
        mTimer.start();
}

void IdleSignal::flush()
{
    if (!mTimer.isActive())
        return;
    mTimer.stop();
    emit fired();
}

} // namespace pf
