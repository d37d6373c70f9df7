/*
 * Turns arguments, environment and held modifier keys into one options value. The environment and
 * the keys seed the two mode flags, then a single walk over the arguments fills in the rest and
 * stops at the first one it refuses. RunPlumewick parses twice: once with an empty environment
 * before the application object exists, then again with the real environment and keys.
 */
#include "app/mw_LaunchOptions.h"

#include <QProcessEnvironment>

namespace {

bool IsOn(const QProcessEnvironment& environment, const QString& name)
{
    // An unset variable reads as empty and so counts as off, as do "0" and "false" in any case.
    // Other text is on, even "no".
    const QString value = environment.value(name).trimmed();
    return !value.isEmpty() && value != u'0' && value.compare(u"false", Qt::CaseInsensitive) != 0;
}

} // namespace

mw_LaunchOptions mw_LaunchOptions::parse(const QStringList& arguments, const QProcessEnvironment& environment,
                                         Qt::KeyboardModifiers heldAtLaunch)
{
    mw_LaunchOptions options;
    // Switches further down only set these flags to true, so --debug wins over PLUMEWICK_DEBUG=0.
    options.designerMode =
        IsOn(environment, QStringLiteral("PLUMEWICK_DESIGNER")) || heldAtLaunch.testFlag(Qt::ControlModifier);
    options.debugMode =
        IsOn(environment, QStringLiteral("PLUMEWICK_DEBUG")) || heldAtLaunch.testFlag(Qt::AltModifier);

    // Replaces any request already noted, so "--help --bogus" ends as a usage error. Fields filled
    // before the refusal keep their values.
    const auto refuse = [&options](const QString& error) {
        options.request = Request::UsageError;
        options.error = error;
        return options;
    };

    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A lone "-" counts as a file, and after "--" so does "-x".
        if (onlyFiles || !argument.startsWith(u'-') || argument == u'-') {
            options.files.append(argument);
            continue;
        }
        if (argument == u"--") {
            onlyFiles = true;
            continue;
        }
        QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
        QString value;
        bool hasValue = false;
        // Splits at the first "=" only: "-srcFolder=a=b" gives the name "srcFolder" and the value
        // "a=b".
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            hasValue = true;
        }

        if (name == u"action" || name == u"srcFolder" || name == u"dstFolder") {
            if (!hasValue) {
                if (i + 1 >= arguments.size())
                    return refuse(QStringLiteral("option -%1 needs a value").arg(name));
                // Takes the next argument whatever it looks like, and the increment keeps the loop
                // from reading it again: "-action --debug" names the action "--debug" and leaves
                // debug mode alone.
                value = arguments.at(++i);
            }
            QString& target = name == u"action"      ? options.action
                              : name == u"srcFolder" ? options.srcFolder
                                                     : options.dstFolder;
            // Null means the option was not given, which isCommandLineMode() relies on, so a null
            // value is stored as empty text. A repeated option replaces the earlier value.
            target = value.isNull() ? QStringLiteral("") : value;
            continue;
        }
        if (hasValue)
            return refuse(QStringLiteral("option -%1 takes no value").arg(name));
        if (name == u"designer")
            options.designerMode = true;
        else if (name == u"debug")
            options.debugMode = true;
        else if (name == u"help" || name == u"h")
            options.request = Request::Help;
        else if (name == u"version")
            options.request = Request::Version;
        else
            return refuse(QStringLiteral("unknown option %1").arg(argument));
    }

    // Checked after the walk because the folders may come before -action.
    if (!options.isCommandLineMode() && (!options.srcFolder.isNull() || !options.dstFolder.isNull()))
        return refuse(QStringLiteral("-srcFolder and -dstFolder need -action"));
    return options;
}

QString mw_LaunchOptions::helpText()
{
    // Also printed to stderr after a usage error. The action names are only text here: parse
    // accepts any name.
    return QStringLiteral(
        "Usage: plumewick [options] [file ...]\n"
        "       plumewick -action <batchresave|documentreport|indexLayouts> [-srcFolder <path>] "
        "[-dstFolder <path>]\n"
        "\n"
        "Options:\n"
        "  --designer        start in designer mode (also PLUMEWICK_DESIGNER=1)\n"
        "  --debug           write the troubleshooting log (also PLUMEWICK_DEBUG=1)\n"
        "  -action <name>    run a designer action without windows, then quit\n"
        "  -srcFolder <path> the folder the action reads\n"
        "  -dstFolder <path> the folder the action writes\n"
        "  --help            show this text\n"
        "  --version         show the version\n"
        "\n"
        "Exit status of an action: 0 done, 1 some file failed, 2 usage error.\n");
}
