#pragma once

#include <QString>
#include <QStringList>

class QProcessEnvironment;

// What the process was asked to do at launch, read from its arguments and environment only (never from
// saved settings, so no stored value can put a later launch into a mode).
//   --designer, PLUMEWICK_DESIGNER=1, Ctrl held      designer mode
//   --debug, PLUMEWICK_DEBUG=1, Alt held             debug mode (troubleshooting log on)
//   -action NAME [-srcFolder DIR] [-dstFolder DIR]   run one designer action without windows, then quit
//   --help, --version                                print and quit
// Options take one or two dashes; a value follows as the next argument or after "=". Other arguments
// are files to open.
struct mw_LaunchOptions
{
    enum class Request
    {
        Run,
        Help,
        Version,
        UsageError
    };

    Request request = Request::Run;
    bool designerMode = false;
    bool debugMode = false;
    // Null without -action; the action's text may be empty ("-action ''").
    QString action;
    QString srcFolder;
    QString dstFolder;
    QStringList files;
    // Why the arguments were refused (Request::UsageError).
    QString error;

    bool isCommandLineMode() const { return !action.isNull(); }

    // heldAtLaunch is the keyboard state where the display can report it before the first window.
    static mw_LaunchOptions parse(const QStringList& arguments, const QProcessEnvironment& environment,
                                  Qt::KeyboardModifiers heldAtLaunch = {});

    static QString helpText();
};
