#include "ProgramLaunch.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>

#include "app/mw_FirstWindowReporter.h"

namespace benchlaunch {

namespace {

// Processor time (user and system) of the children this process has waited for.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

AnsweredHome::AnsweredHome()
{
    QDir(mFolder.path()).mkpath(QStringLiteral("config"));
    QFile settings(mFolder.filePath(QStringLiteral("config/org.plumewick.Plumewick.conf")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[General]\nUserExperienceRegistry=false\n");
}

QProcessEnvironment AnsweredHome::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), mFolder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mFolder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), mFolder.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), mFolder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QLatin1String(mw_FirstWindowReporter::kEnvironmentVariable), QStringLiteral("1"));
    return environment;
}

Launch TimeToLine(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, const QByteArray& line)
{
    Launch launch;
    const double cpuBefore = ChildrenCpuSeconds();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    while (process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        if (output.contains(line)) {
            launch.seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    // The processor time the program reports at the line, when it does; else all it used until killed.
    const QByteArray prefix(mw_FirstWindowReporter::kProcessorTimePrefix);
    if (const qsizetype at = output.indexOf(prefix); at >= 0 && launch.seconds >= 0) {
        const qsizetype end = output.indexOf('\n', at);
        bool ok = false;
        const double reported = output.mid(at + prefix.size(), end - at - prefix.size()).toDouble(&ok);
        if (ok) {
            launch.cpuSeconds = reported;
            return launch;
        }
    }
    launch.cpuSeconds = ChildrenCpuSeconds() - cpuBefore;
    return launch;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace benchlaunch
