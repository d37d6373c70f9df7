#include "support/PrivateCupsServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace pwtest {

namespace {

constexpr char kBackend[] = "/usr/lib/cups/backend/cups-pdf";
constexpr char kDriver[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr char kDriverSettings[] = "/etc/cups/cups-pdf.conf";
constexpr char kAnonymousFolder[] = "/var/spool/cups-pdf/ANONYMOUS";
constexpr char kJobUser[] = "plumewick-print-journey";
constexpr int kStartMs = 15000;

QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Where the driver puts the jobs of a user it does not know: its setting, else its default.
QString anonymousFolder()
{
    QFile settings(QString::fromLatin1(kDriverSettings));
    if (settings.open(QIODevice::ReadOnly)) {
        static const QRegularExpression kLine(QStringLiteral("^\\s*AnonDirName\\s+(\\S+)"),
                                              QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = kLine.match(QString::fromUtf8(settings.readAll()));
        if (match.hasMatch())
            return match.captured(1);
    }
    return QString::fromLatin1(kAnonymousFolder);
}

QSet<QString> pdfFilesIn(const QString& folder)
{
    QSet<QString> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(file.absoluteFilePath());
    return files;
}

// The driver's description with the printer's margins taken off every paper's printable area.
QByteArray driverWithMargins(const QByteArray& driver, double margin)
{
    static const QRegularExpression kArea(
        QStringLiteral("^(\\*ImageableArea [^:]+: \")([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)\""),
        QRegularExpression::MultilineOption);
    QString text = QString::fromLatin1(driver);
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = kArea.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(done, m.capturedStart() - done);
        result += m.captured(1) + QStringLiteral("%1 %2 %3 %4\"")
                                      .arg(m.captured(2).toDouble() + margin)
                                      .arg(m.captured(3).toDouble() + margin)
                                      .arg(m.captured(4).toDouble() - margin)
                                      .arg(m.captured(5).toDouble() - margin);
        done = m.capturedEnd();
    }
    result += text.mid(done);
    return result.toLatin1();
}

std::optional<QByteArray> saved(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

void restore(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

PrivateCupsServer::PrivateCupsServer(const QList<Queue>& queues)
{
    mSavedServer = saved("CUPS_SERVER");
    mSavedUser = saved("CUPS_USER");
    if (geteuid() != 0) {
        mUnavailable =
            QStringLiteral("the PDF printer driver writes its files only for a print server run as root");
        return;
    }
    if (tool(QStringLiteral("cupsd")).isEmpty() || tool(QStringLiteral("lpadmin")).isEmpty() ||
        tool(QStringLiteral("lpstat")).isEmpty()) {
        mUnavailable = QStringLiteral("the print server (cups) is not installed");
        return;
    }
    if (!QFileInfo::exists(QString::fromLatin1(kBackend)) ||
        !QFileInfo::exists(QString::fromLatin1(kDriver))) {
        mUnavailable = QStringLiteral("the PDF printer driver (printer-driver-cups-pdf) is not installed");
        return;
    }
    if (!start())
        return;
    for (const Queue& queue : queues)
        if (!addQueue(queue))
            return;
    mEarlierFiles = pdfFilesIn(anonymousFolder());
}

PrivateCupsServer::~PrivateCupsServer()
{
    if (mDaemon.state() != QProcess::NotRunning) {
        mDaemon.terminate();
        if (!mDaemon.waitForFinished(5000))
            mDaemon.kill();
        mDaemon.waitForFinished(2000);
    }
    if (mUnavailable.isEmpty())
        for (const QString& file : pdfFilesIn(anonymousFolder()) - mEarlierFiles)
            QFile::remove(file);
    restore("CUPS_SERVER", mSavedServer);
    restore("CUPS_USER", mSavedUser);
}

bool PrivateCupsServer::start()
{
    if (!mFolder.isValid()) {
        mUnavailable = QStringLiteral("no temporary folder");
        return false;
    }
    // The server's filters run as its own user, which must reach the spool and temporary folders.
    const QDir folder(mFolder.path());
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
        folder.mkpath(QLatin1String(sub));
    ::chmod(QFile::encodeName(mFolder.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("tmp"))).constData(), 01777);
    const QString socket = folder.filePath(QStringLiteral("cups.sock"));
    const QByteArray server = QStringLiteral(R"(Listen %1
LogLevel info
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)")
                                  .arg(socket)
                                  .toUtf8();
    const QByteArray files = QStringLiteral(R"(ServerRoot %1
RequestRoot %1/spool
CacheDir %1/cache
StateDir %1/state
TempDir %1/tmp
AccessLog %1/log/access_log
ErrorLog %1/log/error_log
PageLog %1/log/page_log
Printcap %1/printcap
FileDevice No
)")
                                 .arg(mFolder.path())
                                 .toUtf8();
    const QString serverConf = folder.filePath(QStringLiteral("cupsd.conf"));
    const QString filesConf = folder.filePath(QStringLiteral("cups-files.conf"));
    if (!write(serverConf, server) || !write(filesConf, files)) {
        mUnavailable = QStringLiteral("the server's configuration cannot be written");
        return false;
    }
    mDaemon.setProcessChannelMode(QProcess::MergedChannels);
    mDaemon.start(tool(QStringLiteral("cupsd")),
                  {QStringLiteral("-f"), QStringLiteral("-c"), serverConf, QStringLiteral("-s"), filesConf});
    if (!mDaemon.waitForStarted(kStartMs)) {
        mUnavailable = QStringLiteral("cupsd does not start: ") + mDaemon.errorString();
        return false;
    }
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // A user without an account: the driver writes its jobs to its folder for anonymous jobs.
    qputenv("CUPS_USER", kJobUser);
    const QDeadlineTimer deadline(kStartMs);
    while (!run(tool(QStringLiteral("lpstat")), {QStringLiteral("-r")})) {
        if (deadline.hasExpired() || mDaemon.state() == QProcess::NotRunning) {
            mUnavailable =
                QStringLiteral("cupsd does not answer: ") + QString::fromLocal8Bit(mDaemon.readAll());
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

bool PrivateCupsServer::addQueue(const Queue& queue)
{
    QFile driver(QString::fromLatin1(kDriver));
    const QString copy = QDir(mFolder.path()).filePath(queue.name + QStringLiteral(".ppd"));
    if (!driver.open(QIODevice::ReadOnly) ||
        !write(copy, driverWithMargins(driver.readAll(), queue.margin))) {
        mUnavailable = QStringLiteral("the printer driver's description cannot be copied");
        return false;
    }
    QString output;
    if (!run(tool(QStringLiteral("lpadmin")),
             {QStringLiteral("-p"), queue.name, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), copy, QStringLiteral("-o"),
              QStringLiteral("PageSize=") + queue.paper},
             &output)) {
        mUnavailable = QStringLiteral("the queue %1 cannot be made: %2").arg(queue.name, output);
        return false;
    }
    return true;
}

QString PrivateCupsServer::printedFile()
{
    if (!mUnavailable.isEmpty())
        return {};
    const QSet<QString> made = pdfFilesIn(anonymousFolder()) - mEarlierFiles;
    if (made.isEmpty())
        return {};
    // The driver writes the file before the job completes: wait for every job to be done.
    QString pending;
    if (!run(tool(QStringLiteral("lpstat")), {QStringLiteral("-o")}, &pending) ||
        !pending.trimmed().isEmpty())
        return {};
    return *made.begin();
}

bool PrivateCupsServer::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(kStartMs);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace pwtest
