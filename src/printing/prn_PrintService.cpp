#include "printing/prn_PrintService.h"

#include <QMessageBox>
#include <QPushButton>

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "printing/prn_Strings.h"
#include "printing/PrintInfo.h"
#include "printing/mw_PrintCoordinator.h"
#include "printing/mw_PrintView.h"
#include "printing/mw_PrintViewFactory.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_DocumentPrintSource.h"
#include "printing/prn_PrintPanel.h"
#include "printing/prn_PrinterCatalog.h"

std::unique_ptr<PrintInfo> prn_PrintService::defaultPrintInfo(mw_Document& document)
{
    auto info = std::make_unique<PrintInfo>();
    const prn_DocumentPrintSource source(document);
    const mw_PrintViewFactory::ViewKind kind = mw_PrintViewFactory::viewKindForMask(source.projectMask());
    const std::shared_ptr<mw_Panel> panel = document.currentPanel();
    info->setOrientation(!panel || panel->isPortrait() ? QPageLayout::Portrait : QPageLayout::Landscape);
    const bool wholeSheet = kind == mw_PrintViewFactory::ViewKind::Card ||
                            kind == mw_PrintViewFactory::ViewKind::Label ||
                            kind == mw_PrintViewFactory::ViewKind::Envelope;
    info->setMargins(wholeSheet ? QMarginsF() : QMarginsF(18, 18, 18, 18));
    info->setScaleToFitPage(kind == mw_PrintViewFactory::ViewKind::Card);
    info->setFitPagination(info->scaleToFitPage());
    return info;
}

bool prn_PrintService::printDocument(mw_Document& document, PrintInfo& info, QWidget* window,
                                     const prn_PrinterCatalog& catalog)
{
    prn_DocumentPrintSource source(document);
    const uint32_t mask = source.projectMask();
    const std::unique_ptr<mw_PrintView> view = mw_PrintViewFactory::printViewForDocument(source);
    if (!view)
        return false;
    // Cards first show how to load and fold the paper, until the person turns that off.
    if (mw_PrintViewFactory::viewKindForMask(mask) == mw_PrintViewFactory::ViewKind::Card &&
        prn_CardPrintTipWindowController::shouldShowCardPrintTip())
        prn_CardPrintTipWindowController::sharedCardPrintTipWindowController().runModal(window);
    mw_PrintCoordinator coordinator(*view, info);
    coordinator.setPrintPanel([&](mw_PrintView& printView, PrintInfo& printInfo) {
        prn_PrintPanel panel(printView, printInfo, catalog,
                             mw_PrintViewFactory::showsPaperAndOrientation(mask),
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
    return coordinator.run();
}

bool prn_PrintService::printDocument(mw_Document& document, QWidget* window)
{
    const std::unique_ptr<PrintInfo> info = defaultPrintInfo(document);
    return printDocument(document, *info, window, prn_PrinterCatalog::installed());
}
