#pragma once

#include <functional>

namespace pf {
class UserDefaults;
}

// The user's answer to taking part in usage recording, kept in the user default
// "UserExperienceRegistry": 0 never answered (absent), 1 taking part (YES), 2 declined (NO). It also
// turns the usage recorder on and off.
class mw_UserExperienceRegistry
{
public:
    static constexpr char kUserExperienceRegistry[] = "UserExperienceRegistry";

    enum Value : int
    {
        NotAsked = 0,
        Participates = 1,
        Declined = 2
    };

    // Turns the usage recorder on (true) or off (false).
    using Recorder = std::function<void(bool on)>;

    mw_UserExperienceRegistry(pf::UserDefaults& defaults, Recorder recorder);

    [[nodiscard]] int registryValue() const;
    // 0 removes the answer, 1 stores YES, any other value NO.
    void setRegistryValue(int value) const;

    void start() const;
    void stop() const;

    // The preference pane's switch: when the answer changes, the recorder follows at once.
    [[nodiscard]] bool participates() const { return registryValue() == Participates; }
    void setParticipates(bool participate) const;

private:
    pf::UserDefaults& mDefaults;
    Recorder mRecorder;
};
