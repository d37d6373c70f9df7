#include "printing/mw_PrintViewFactory.h"

#include "foundation/CReportError.h"
#include "printing/mw_CardPrintView.h"
#include "printing/mw_EnvelopePrintView.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/mw_ScrapbookPrintView.h"
#include "printing/prn_PrintDocument.h"

mw_PrintViewFactory::ViewKind mw_PrintViewFactory::viewKindForMask(uint32_t mask)
{
    switch (mask) {
    case 4:
    case 16:
    case 1024:
        return ViewKind::Card;
    case 128:
    case 2048:
    case 32768:
        return ViewKind::Label;
    case 4096:
        return ViewKind::Envelope;
    case 65536:
    case 524288:
        return ViewKind::Scrapbook;
    case 1:
    case 2:
    case 8:
    case 32:
    case 64:
    case 256:
    case 512:
    case 8192:
    case 16384:
    case 131072:
    case 262144:
        return ViewKind::Plain;
    default:
        return ViewKind::None;
    }
}

mw_PrintViewFactory::PaperChoice mw_PrintViewFactory::paperChoiceForMask(uint32_t mask)
{
    switch (viewKindForMask(mask)) {
    case ViewKind::Label:
        return PaperChoice::Size;
    case ViewKind::Envelope:
    case ViewKind::Scrapbook:
    case ViewKind::Plain:
        return PaperChoice::SizeAndOrientation;
    case ViewKind::Card:
    case ViewKind::None:
        break;
    }
    return PaperChoice::None;
}

mw_PrintViewFactory::Accessory mw_PrintViewFactory::accessoryForMask(uint32_t mask)
{
    switch (viewKindForMask(mask)) {
    case ViewKind::Card:
        return Accessory::Card;
    case ViewKind::Label:
        return Accessory::Label;
    default:
        return Accessory::None;
    }
}

std::unique_ptr<mw_PrintView> mw_PrintViewFactory::printViewForDocument(prn_PrintDocument& document,
                                                                        QObject* parent)
{
    switch (viewKindForMask(document.projectMask())) {
    case ViewKind::Card:
        return std::make_unique<mw_CardPrintView>(&document, parent);
    case ViewKind::Label:
        return std::make_unique<mw_LabelPrintView>(&document, parent);
    case ViewKind::Envelope:
        return std::make_unique<mw_EnvelopePrintView>(&document, parent);
    case ViewKind::Scrapbook:
        return std::make_unique<mw_ScrapbookPrintView>(&document, parent);
    case ViewKind::Plain:
        return std::make_unique<mw_PrintView>(&document, parent);
    case ViewKind::None:
        break;
    }
    CReportError::ReportError(__FILE__, __LINE__);
    return nullptr;
}
