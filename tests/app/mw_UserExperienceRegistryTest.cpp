/*
 * Checks how the answer about usage recording is stored and when the recorder is told of it.
 * Values are written through one registry and read back through a second one on the same settings
 * file, as a later launch would do. The fixture's callback lists each switch of the recorder.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/mw_UserExperienceRegistry.h"
#include "platform/UserDefaults.h"

namespace {

using Registry = mw_UserExperienceRegistry;

class Consent : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString file = folder.filePath("defaults.ini");
    pf::UserDefaults defaults{file};
    // Declared before the registry whose callback appends to it.
    QList<bool> recorderCalls;
    Registry registry{defaults, [this](bool on) { recorderCalls << on; }};
};

} // namespace

TEST_F(Consent, AnswerIsThreeValuedAndSurvivesTheNextLaunch)
{
    EXPECT_EQ(registry.registryValue(), Registry::NotAsked);
    const struct
    {
        int written;
        int read;
        // Saved as a boolean, with nothing saved for 0. The values 7 and -1 count as declined, so
        // they read back as 2.
        QVariant stored;
    } cases[] = {{1, 1, true}, {2, 2, false}, {7, 2, false}, {-1, 2, false}, {0, 0, QVariant()}};
    for (const auto& c : cases) {
        registry.setRegistryValue(c.written);
        // The second defaults object reads the file, so the value has to be written out first.
        defaults.sync();
        pf::UserDefaults next(file);
        EXPECT_EQ(Registry(next, {}).registryValue(), c.read) << c.written;
        // Needed beside the boolean check, because an answer never given and a refusal both read
        // as false.
        EXPECT_EQ(next.hasSavedValue(Registry::kUserExperienceRegistry), c.stored.isValid()) << c.written;
        EXPECT_EQ(next.boolValue(Registry::kUserExperienceRegistry), c.stored.toBool()) << c.written;
    }
    // Setting the registry value directly never calls the recorder; setParticipates in the next
    // test does.
    EXPECT_TRUE(recorderCalls.isEmpty());
}

TEST_F(Consent, PreferenceSwitchMovesTheRecorderOnlyOnChange)
{
    registry.setParticipates(true);
    EXPECT_EQ(registry.registryValue(), Registry::Participates);
    registry.setParticipates(true);
    registry.setParticipates(false);
    EXPECT_EQ(registry.registryValue(), Registry::Declined);
    registry.setParticipates(false);
    // Four calls but two entries: unset to true and true to false are changes, and each repeated
    // value is passed over.
    EXPECT_EQ(recorderCalls, QList<bool>({true, false}));
}
