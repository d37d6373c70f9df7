#include "designer/tm_BatchResaveWindow.h"

#include <QFileInfo>
#include <QLineEdit>

#include "designer/tm_BatchResaveJob.h"
#include "platform/SpecialFolders.h"

tm_BatchResaveWindow::tm_BatchResaveWindow(QWidget* parent, const QString& reportFolder)
    : tm_ToolWindow(tr("Batch Resave"), tr("Convert"), parent), mSource(addPathRow(tr("Source:"), true)),
      mDestination(addPathRow(tr("Destination:"), false)), mReportFolder(reportFolder)
{
    appendToConsole(QStringLiteral("Note: This batch resave will convert the documents you selected to the "
                                   "current native format\r\n"));
}

tm_BatchResaveWindow::~tm_BatchResaveWindow() = default;

void tm_BatchResaveWindow::setSrcDirectory(const QString& path)
{
    mSource->setText(path);
}

void tm_BatchResaveWindow::setDstDirectory(const QString& path)
{
    mDestination->setText(path);
}

bool tm_BatchResaveWindow::startJob()
{
    const QString source = mSource->text().trimmed();
    const QString destination = mDestination->text().trimmed();
    if (source.isEmpty() || !QFileInfo::exists(source) || !QFileInfo(destination).isDir()) {
        showInvalidLocation();
        return false;
    }
    const QString reports = mReportFolder.isEmpty() ? pf::SpecialFolders::documents(true) : mReportFolder;
    mJob = std::make_unique<tm_BatchResaveJob>(source, destination, reports, *this);
    run(*mJob);
    return true;
}
