#include "printing/prn_PrintSink.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>

#include "foundation/CReportError.h"
#include "printing/PrintInfo.h"

prn_PrintSink::prn_PrintSink(QPagedPaintDevice& device) : mDevice(device) {}

prn_PrintSink::prn_PrintSink(std::unique_ptr<QPagedPaintDevice> device)
    : mOwnedDevice(std::move(device)), mDevice(*mOwnedDevice)
{}

prn_PrintSink::~prn_PrintSink()
{
    if (mPainter.isActive())
        mPainter.end();
}

std::unique_ptr<prn_PrintSink> prn_PrintSink::forPrintInfo(const PrintInfo& info)
{
    std::unique_ptr<QPrinter> printer;
    if (info.jobDisposition() == PrintInfo::JobDisposition::Save) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(info.outputFile());
    } else {
        const QPrinterInfo target = QPrinterInfo::printerInfo(info.printerName());
        if (target.isNull()) {
            CReportError::ReportError(__FILE__, __LINE__);
            return nullptr;
        }
        printer = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
        printer->setCopyCount(info.copies());
        switch (info.duplexMode()) {
        case PrintInfo::kDuplexLongEdge:
            printer->setDuplex(QPrinter::DuplexLongSide);
            break;
        case PrintInfo::kDuplexShortEdge:
            printer->setDuplex(QPrinter::DuplexShortSide);
            break;
        default:
            printer->setDuplex(QPrinter::DuplexNone);
            break;
        }
    }
    printer->setFullPage(true);
    printer->setDocName(info.jobTitle());
    return std::make_unique<prn_PrintSink>(std::unique_ptr<QPagedPaintDevice>(std::move(printer)));
}

bool prn_PrintSink::begin(const PrintInfo& info)
{
    const QPageSize paper(info.portraitPaperSize(), QPageSize::Point, info.paperName(),
                          QPageSize::ExactMatch);
    const QPageLayout layout(paper, info.orientation(), QMarginsF(), QPageLayout::Point);
    QPageLayout fullPage = layout;
    fullPage.setMode(QPageLayout::FullPageMode);
    mDevice.setPageLayout(fullPage);
    if (!mPainter.begin(&mDevice)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

bool prn_PrintSink::startPage()
{
    if (mPages++ > 0 && !mDevice.newPage()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

QPointF prn_PrintSink::deviceScale() const
{
    return {mDevice.logicalDpiX() / 72.0, mDevice.logicalDpiY() / 72.0};
}

bool prn_PrintSink::end()
{
    return !mPainter.isActive() || mPainter.end();
}

void prn_PrintSink::abort()
{
    if (auto* printer = dynamic_cast<QPrinter*>(&mDevice))
        printer->abort();
    if (mPainter.isActive())
        mPainter.end();
}
