// Installs a downloaded update of an application and starts the application again.
// Usage: sluicegate <bundle identifier> <application path> <process identifier>

#include <charconv>
#include <cstring>
#include <optional>
#include <sys/types.h>

#include <QApplication>
#include <QFile>

#include "freshet/BRUpdateLocations.h"
#include "sluicegate/BRInstallerCommand.h"
#include "sluicegate/BRUpdateInstaller.h"

namespace {

// A decimal process identifier of a process other than init, and nothing after it.
std::optional<pid_t> parseProcessId(const char* text)
{
    pid_t pid = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, pid);
    if (error != std::errc() || rest != end || pid <= 1)
        return std::nullopt;
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const QString bundleId = QString::fromLocal8Bit(argv[1]);
    const QString execPath = QFile::decodeName(argv[2]);
    const std::optional<pid_t> parentProcessId = parseProcessId(argv[3]);
    if (!BRUpdateLocations::isValidBundleId(bundleId) || execPath.isEmpty() || !parentProcessId)
        return 1;

    QApplication app(argc, argv);
    // The download alert may be dismissed while the work goes on.
    app.setQuitOnLastWindowClosed(false);

    BRUpdateInstaller installer(bundleId, execPath, *parentProcessId, BRInstallerCommand::fromSettings());
    QObject::connect(&installer, &BRUpdateInstaller::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    installer.start();
    return app.exec();
}
