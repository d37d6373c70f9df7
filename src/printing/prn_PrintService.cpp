#include "printing/prn_PrintService.h"

#include <algorithm>

#include <QLocale>
#include <QMessageBox>
#include <QPageSize>
#include <QProgressDialog>
#include <QPushButton>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "foundation/CReportError.h"
#include "printing/PrintInfo.h"
#include "printing/mw_PrintCoordinator.h"
#include "printing/mw_PrintView.h"
#include "printing/mw_PrintViewFactory.h"
#include "printing/prn_DocumentPrintSource.h"
#include "printing/prn_PaperLists.h"
#include "printing/prn_PrintPanel.h"
#include "printing/prn_PrinterCatalog.h"
#include "printing/prn_Strings.h"

namespace {

constexpr char kDocumentPrintInfoName[] = "mwDocumentPrintInfo";
// The smallest margins of a printer we know nothing of.
constexpr double kPrinterMinimumMargin = 18;
// A job shows its progress once it has run this long.
constexpr int kProgressDelayMs = 400;
constexpr int kProgressSteps = 1000;
constexpr int kProgressWidth = 360;
// Cards, label sheets and the other types that place their output on the whole sheet.
constexpr uint32_t kZeroMarginMasks[] = {4, 16, 128, 1024, 2048, 4096, 131072};

} // namespace

bool prn_PrintService::usesPrinterMinimumMargins(uint32_t mask)
{
    return std::ranges::find(kZeroMarginMasks, mask) == std::end(kZeroMarginMasks);
}

std::unique_ptr<PrintInfo> prn_PrintService::defaultPrintInfo(mw_Document& document)
{
    auto info = std::make_unique<PrintInfo>();
    // The paper of the person's part of the world: A4 where lengths are metric, Letter elsewhere.
    const QPageSize::PageSizeId paper =
        QLocale().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4 : QPageSize::Letter;
    info->setPaper(QPageSize::key(paper), QPageSize::size(paper, QPageSize::Point));
    const QVariantMap settings = document.printSettings();
    if (!settings.isEmpty())
        info->setPrintSettings(PrintInfo::settingsFromPropertyList(settings));
    const prn_DocumentPrintSource source(document);
    const std::shared_ptr<mw_Panel> panel = document.currentPanel();
    info->setOrientation(!panel || panel->isPortrait() ? QPageLayout::Portrait : QPageLayout::Landscape);
    const bool minimum = usesPrinterMinimumMargins(source.projectMask());
    const double margin = minimum ? kPrinterMinimumMargin : 0;
    info->setMargins(QMarginsF(margin, margin, margin, margin));
    info->setFitPagination(info->scaleToFitPage());
    info->setCentered(true, true);
    return info;
}

PrintInfo& prn_PrintService::printInfoForDocument(mw_Document& document)
{
    if (auto* kept =
            document.findChild<PrintInfo*>(QLatin1String(kDocumentPrintInfoName), Qt::FindDirectChildrenOnly))
        return *kept;
    PrintInfo* info = defaultPrintInfo(document).release();
    info->setObjectName(QLatin1String(kDocumentPrintInfoName));
    info->setParent(&document);
    return *info;
}

bool prn_PrintService::printDocument(mw_Document& document, PrintInfo& info, QWidget* window,
                                     const prn_PrinterCatalog& catalog)
{
    // The job prints a copy, so that a cancelled panel leaves the document's print info as it was.
    const std::unique_ptr<PrintInfo> job = info.clone();
    job->setJobTitle(document.displayName());
    prn_DocumentPrintSource source(document);
    const uint32_t mask = source.projectMask();
    const std::unique_ptr<mw_PrintView> view = mw_PrintViewFactory::printViewForDocument(source);
    if (!view)
        return false;
    // A sheet is laid out for its paper, upright: the job takes that paper unless it has it already. The
    // person may still choose another in the panel.
    if (const std::optional<QSizeF> sheet =
            view->nothingToPrintReason().isEmpty() ? view->sheetSize() : std::nullopt) {
        const prn_Paper paper = prn_PaperLists::paperForSheet(*sheet);
        if (!prn_PaperLists::sameSize(job->portraitPaperSize(), paper.size))
            job->setPaper(paper.id, paper.size);
        job->setOrientation(QPageLayout::Portrait);
    }
    mw_PrintCoordinator coordinator(*view, *job);
    coordinator.setPrintPanel([&](mw_PrintView& printView, PrintInfo& printInfo) {
        prn_PrintPanel panel(printView, printInfo, catalog, mw_PrintViewFactory::paperChoiceForMask(mask),
                             mw_PrintViewFactory::accessoryForMask(mask), window);
        return panel.exec() == QDialog::Accepted;
    });
    coordinator.setBacksideAlert([window] {
        QMessageBox alert(
            QMessageBox::Information, prn_Text("Print", "Print"),
            prn_Text("displayBacksidePaperFeedAlert",
                     "Turn the printed sheets over and put them back into the printer to print the "
                     "second side."),
            QMessageBox::NoButton, window);
        QAbstractButton* second =
            alert.addButton(prn_Text("Print Second Page", "Print Second Page"), QMessageBox::AcceptRole);
        alert.addButton(prn_Text("Cancel", "Cancel"), QMessageBox::RejectRole);
        alert.exec();
        return alert.clickedButton() == second;
    });
    // Made on the first page; the modal dialog keeps the windows drawn between pages and offers Cancel.
    std::unique_ptr<QProgressDialog> progress;
    coordinator.setProgressHandler([&](const mw_PrintCoordinator::Progress& now) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(window);
            progress->setWindowTitle(prn_Text("Print", "Print"));
            progress->setCancelButtonText(prn_Text("Cancel", "Cancel"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setAutoReset(false);
            progress->setAutoClose(false);
            progress->setRange(0, kProgressSteps);
            progress->setMinimumDuration(kProgressDelayMs);
            progress->setMinimumWidth(kProgressWidth);
        }
        progress->setLabelText(prn_Text("Printing page %1", "Printing page %1").arg(now.pagesPrinted + 1));
        const double done = (now.pass + double(now.page) / now.pages) / now.passes;
        progress->setValue(std::clamp(int(done * kProgressSteps), 0, kProgressSteps - 1));
        return !progress->wasCanceled();
    });
    const bool printed = coordinator.run();
    progress.reset();
    if (!printed) {
        if (!coordinator.nothingPrintedReason().isEmpty()) {
            QMessageBox alert(QMessageBox::Warning, prn_Text("Nothing to Print", "Nothing to Print"),
                              coordinator.nothingPrintedReason(), QMessageBox::Ok, window);
            alert.exec();
        }
        return false;
    }
    // What the person chose is kept for the next print, and the settings go into the project.
    info.assign(*job);
    info.setJobDisposition(PrintInfo::JobDisposition::Spool);
    info.setOutputFile(QString());
    if (document.mwModel())
        document.setPrintSettings(PrintInfo::settingsToPropertyList(info.printSettings()));
    return true;
}

bool prn_PrintService::printDocument(mw_Document& document, QWidget* window)
{
    return printDocument(document, printInfoForDocument(document), window, prn_PrinterCatalog::installed());
}

void prn_PrintService::installDefaultPrintSettings()
{
    pf::Service<mw_DocumentCommands::DefaultPrintSettings>::install(
        [] { return PrintInfo::settingsToPropertyList(PrintInfo::defaultPrintSettings()); });
}
