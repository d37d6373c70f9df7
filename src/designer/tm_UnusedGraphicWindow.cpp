#include "designer/tm_UnusedGraphicWindow.h"

#include "designer/tm_UnusedGraphicJob.h"
#include "platform/SpecialFolders.h"

tm_UnusedGraphicWindow::tm_UnusedGraphicWindow(QWidget* parent, const QString& reportFolder,
                                               const pf::Bundle& bundle)
    : tm_ToolWindow(tr("Unused Graphic"), tr("Check"), parent), mReportFolder(reportFolder), mBundle(bundle)
{
    appendToConsole(
        QStringLiteral("This tool creates a report that unused graphic files in the graphic library  "
                       "will be listed.\r\n"));
}

tm_UnusedGraphicWindow::~tm_UnusedGraphicWindow() = default;

bool tm_UnusedGraphicWindow::startJob()
{
    const QString reports = mReportFolder.isEmpty() ? pf::SpecialFolders::documents(true) : mReportFolder;
    mJob = std::make_unique<tm_UnusedGraphicJob>(reports, *this, mBundle);
    run(*mJob);
    return true;
}
