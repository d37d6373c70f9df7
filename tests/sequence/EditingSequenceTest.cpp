// Random sequences of the editing window's commands, from every project type's blank and a sample of the
// designed templates: after every step the project saves and reads back whole, and at the end undo and
// redo cross the whole session. A failing sequence is shrunk to the fewest steps that still fail and
// printed with the seed that repeats it (RC_PARAMS="seed=<seed>").
#include <gtest/gtest.h>

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "sequence/EditingCommands.h"
#include "sequence/EditingSession.h"

namespace {

class EditingSequence : public ::testing::TestWithParam<std::string>
{
};

std::vector<std::string> templatePaths()
{
    std::vector<std::string> paths;
    for (const QString& path : sequence::EditingSession::templates())
        paths.push_back(path.toStdString());
    return paths;
}

TEST_P(EditingSequence, HoldsTogetherInAnyOrder)
{
    const QString path = QString::fromStdString(GetParam());
    const std::string name = QFileInfo(path).completeBaseName().toStdString();
    const bool held = rc::check("editing " + name, [&] {
        const auto steps = *sequence::commands();
        sequence::EditingSession session(path);
        rc::state::runAll(steps, sequence::Model{}, session);
        session.checkUndoRedo();
    });
    EXPECT_TRUE(held) << name;
}

INSTANTIATE_TEST_SUITE_P(Templates, EditingSequence, ::testing::ValuesIn(templatePaths()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             QString name = QFileInfo(QString::fromStdString(info.param)).completeBaseName();
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return QString(name + QString::number(info.index)).toStdString();
                         });

} // namespace
