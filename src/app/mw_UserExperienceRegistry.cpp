#include "app/mw_UserExperienceRegistry.h"

#include <utility>

#include "platform/UserDefaults.h"

mw_UserExperienceRegistry::mw_UserExperienceRegistry(pf::UserDefaults& defaults, Recorder recorder)
    : mDefaults(defaults), mRecorder(std::move(recorder))
{}

int mw_UserExperienceRegistry::registryValue() const
{
    if (!mDefaults.hasSavedValue(kUserExperienceRegistry))
        return NotAsked;
    return mDefaults.boolValue(kUserExperienceRegistry) ? Participates : Declined;
}

void mw_UserExperienceRegistry::setRegistryValue(int value) const
{
    if (value == NotAsked)
        mDefaults.remove(kUserExperienceRegistry);
    else
        mDefaults.setValue(kUserExperienceRegistry, value == Participates);
}

void mw_UserExperienceRegistry::start() const
{
    if (mRecorder)
        mRecorder(true);
}

void mw_UserExperienceRegistry::stop() const
{
    if (mRecorder)
        mRecorder(false);
}

void mw_UserExperienceRegistry::setParticipates(bool participate) const
{
    if (participate == participates())
        return;
    participate ? start() : stop();
    setRegistryValue(participate ? Participates : Declined);
}
