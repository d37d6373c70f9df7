/*
 * Checks how the command line, the environment and held modifier keys become launch options. Two
 * helpers keep the cases short: one puts the program name in front and calls the parser, the other
 * builds an environment with a single variable. The tests cover the two modes, command-line
 * actions with their folders, plain files, help and version, and the wording of usage errors.
 */
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include "app/mw_LaunchOptions.h"

namespace {

using Request = mw_LaunchOptions::Request;

mw_LaunchOptions Parse(QStringList arguments, const QProcessEnvironment& environment = {},
                       Qt::KeyboardModifiers held = {})
{
    // The parser is given the list as a process receives it, with the program name first, so test
    // cases list only what follows it.
    arguments.prepend("plumewick");
    return mw_LaunchOptions::parse(arguments, environment, held);
}

// Holds nothing but this one variable, so settings of the machine running the test cannot change
// the result.
QProcessEnvironment Environment(const QString& name, const QString& value)
{
    QProcessEnvironment environment;
    environment.insert(name, value);
    return environment;
}

} // namespace

TEST(LaunchOptions, ModesComeFromArgumentsEnvironmentOrHeldKeys)
{
    EXPECT_FALSE(Parse({}).designerMode);
    EXPECT_FALSE(Parse({}).debugMode);
    EXPECT_FALSE(Parse({}).isCommandLineMode());

    // One dash and two are accepted alike.
    EXPECT_TRUE(Parse({"--designer"}).designerMode);
    EXPECT_TRUE(Parse({"-designer"}).designerMode);
    EXPECT_TRUE(Parse({}, Environment("PLUMEWICK_DESIGNER", "1")).designerMode);
    // Being set is not enough to turn the mode on: the value "0" leaves it off.
    EXPECT_FALSE(Parse({}, Environment("PLUMEWICK_DESIGNER", "0")).designerMode);
    EXPECT_TRUE(Parse({}, {}, Qt::ControlModifier).designerMode);
    // Each key must switch on its own mode only: Control for designer, Alt for debug, as checked
    // again below.
    EXPECT_FALSE(Parse({}, {}, Qt::ControlModifier).debugMode);

    EXPECT_TRUE(Parse({"--debug"}).debugMode);
    EXPECT_TRUE(Parse({}, Environment("PLUMEWICK_DEBUG", "1")).debugMode);
    EXPECT_FALSE(Parse({}, Environment("PLUMEWICK_DEBUG", "")).debugMode);
    EXPECT_TRUE(Parse({}, {}, Qt::AltModifier).debugMode);
    EXPECT_FALSE(Parse({}, {}, Qt::AltModifier).designerMode);
}

TEST(LaunchOptions, ActionAndFoldersInEitherSpelling)
{
    // The value follows as a separate argument here, and after an equals sign in the next case.
    // The space in "/a b" must survive, as arguments are already split.
    const mw_LaunchOptions single =
        Parse({"-action", "batchresave", "-srcFolder", "/a b", "-dstFolder", "/c"});
    EXPECT_EQ(single.request, Request::Run);
    EXPECT_TRUE(single.isCommandLineMode());
    EXPECT_EQ(single.action, "batchresave");
    EXPECT_EQ(single.srcFolder, "/a b");
    EXPECT_EQ(single.dstFolder, "/c");

    const mw_LaunchOptions doubled = Parse({"--debug", "--action=documentreport", "--srcFolder=/x"});
    EXPECT_TRUE(doubled.debugMode);
    EXPECT_EQ(doubled.action, "documentreport");
    EXPECT_EQ(doubled.srcFolder, "/x");
    // A folder that was not given stays null.
    EXPECT_TRUE(doubled.dstFolder.isNull());

    // An empty action is still command-line mode (and a usage error there, not a normal launch).
    EXPECT_TRUE(Parse({"-action", ""}).isCommandLineMode());
    EXPECT_TRUE(Parse({"-action="}).isCommandLineMode());
}

TEST(LaunchOptions, FilesHelpAndVersion)
{
    // After the bare "--" everything counts as a file, so "-odd name.pwk" is not taken for an
    // option; the "--" itself is dropped.
    const mw_LaunchOptions files = Parse({"card.pwk", "--", "-odd name.pwk"});
    EXPECT_EQ(files.files, QStringList({"card.pwk", "-odd name.pwk"}));
    EXPECT_FALSE(files.isCommandLineMode());
    EXPECT_EQ(Parse({"--help"}).request, Request::Help);
    EXPECT_EQ(Parse({"-h"}).request, Request::Help);
    EXPECT_EQ(Parse({"--version"}).request, Request::Version);
    EXPECT_TRUE(mw_LaunchOptions::helpText().contains("-action"));
}

TEST(LaunchOptions, ArgumentErrors)
{
    const struct
    {
        // The expected texts also fix how options are named: "--debug=1" is reported as -debug,
        // while an unknown option is repeated as typed. In the second case -action takes
        // "batchresave", which leaves -srcFolder at the end without a value.
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{"-action"}, "option -action needs a value"},
        {{"-action", "batchresave", "-srcFolder"}, "option -srcFolder needs a value"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--debug=1"}, "option -debug takes no value"},
        {{"-srcFolder", "/a"}, "-srcFolder and -dstFolder need -action"},
        {{"-dstFolder=/b", "file.pwk"}, "-srcFolder and -dstFolder need -action"},
    };
    for (const auto& c : cases) {
        const mw_LaunchOptions options = Parse(c.arguments);
        // The joined arguments are printed on failure, since the cases have no names of their own.
        EXPECT_EQ(options.request, Request::UsageError) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.error, c.error) << c.arguments.join(' ').toStdString();
    }
}
