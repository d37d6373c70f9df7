#pragma once

#include <optional>

#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pwtest {

// A print server of the test's own: cupsd on a socket in a temporary folder, with its own configuration
// and queues, never the machine's. The queues print through the PDF printer driver, which writes each
// job as a PDF file; `CUPS_SERVER` points the program at the socket while the server lives.
class PrivateCupsServer
{
public:
    struct Queue
    {
        QString name;
        QString paper; // the driver's name of the queue's default paper: "A4", "Letter"
        double margin; // the printer's margins on every side, in points
    };

    explicit PrivateCupsServer(const QList<Queue>& queues);
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    // Empty when the server runs with its queues; else why not (for GTEST_SKIP).
    [[nodiscard]] const QString& unavailableReason() const { return mUnavailable; }

    // The PDF of a job printed since the server started, once the driver has written it whole; empty
    // while there is none.
    [[nodiscard]] QString printedFile();

private:
    bool start();
    bool addQueue(const Queue& queue);
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir mFolder;
    QProcess mDaemon;
    QString mUnavailable;
    std::optional<QByteArray> mSavedServer;
    std::optional<QByteArray> mSavedUser;
    QSet<QString> mEarlierFiles;
};

} // namespace pwtest
