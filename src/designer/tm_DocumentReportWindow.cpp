#include "designer/tm_DocumentReportWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "designer/tm_DocumentReportJob.h"
#include "platform/SpecialFolders.h"

tm_DocumentReportWindow::tm_DocumentReportWindow(QWidget* parent, const QString& reportFolder)
    : tm_ToolWindow(tr("Document Report"), tr("Start"), parent), mSource(addPathRow(tr("Source:"), true)),
      mFonts(new QCheckBox(tr("Fonts not in the designer font list"), this)),
      mEmbedded(new QCheckBox(tr("Embedded graphics"), this)),
      mMissing(new QCheckBox(tr("Graphics missing from the library"), this)), mReportFolder(reportFolder)
{
    auto* checks = new QVBoxLayout;
    checks->addWidget(mFonts);
    checks->addWidget(mEmbedded);
    checks->addWidget(mMissing);
    fields()->addRow(tr("Check:"), checks);
}

tm_DocumentReportWindow::~tm_DocumentReportWindow() = default;

void tm_DocumentReportWindow::setSrcDirectory(const QString& path)
{
    mSource->setText(path);
}

bool tm_DocumentReportWindow::startJob()
{
    const QString source = mSource->text().trimmed();
    if (source.isEmpty() || !QFileInfo::exists(source)) {
        showInvalidLocation();
        return false;
    }
    const QString reports = mReportFolder.isEmpty() ? pf::SpecialFolders::documents(true) : mReportFolder;
    const tm_DocumentReportJob::Checks checks{mFonts->isChecked(), mEmbedded->isChecked(),
                                              mMissing->isChecked()};
    mJob = std::make_unique<tm_DocumentReportJob>(source, reports, *this,
                                                  tm_DocumentReportJob::Mode::Windowed, checks);
    run(*mJob);
    return true;
}
