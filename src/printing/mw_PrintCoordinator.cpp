#include "printing/mw_PrintCoordinator.h"

#include <algorithm>

#include <QFile>

#include "foundation/CReportError.h"
#include "printing/PrintInfo.h"
#include "printing/mw_PrintOperation.h"
#include "printing/mw_PrintView.h"
#include "printing/prn_PrintDocument.h"
#include "printing/prn_PrintSink.h"
#include "printing/prn_Strings.h"

mw_PrintCoordinator::mw_PrintCoordinator(mw_PrintView& view, PrintInfo& printInfo, QObject* parent)
    : QObject(parent), mView(view), mPrintInfo(printInfo), mSinkFactory(&prn_PrintSink::forPrintInfo)
{}

mw_PrintCoordinator::~mw_PrintCoordinator() = default;

bool mw_PrintCoordinator::run()
{
    mView.setPrintInfo(&mPrintInfo);
    mCancelled = false;
    mNothingPrintedReason = mView.nothingToPrintReason();
    if (!mNothingPrintedReason.isEmpty()) {
        emit didPrint(false);
        return false;
    }
    bool success = !mShowPrintPanel || !mPrintPanel || mPrintPanel(mView, mPrintInfo);
    mProgress = Progress{};
    mProgress.passes = mView.requiresMergePrintPass() ? std::max(mView.mergeRecordCount(), 1) : 1;
    if (success)
        success = runPass(mView.mergeRecordIndex());
    if (success) {
        if (mView.requiresMergePrintPass())
            success = performMergePrintPass();
        if (success && mView.requiresBacksidePrintPass() && displayBacksidePaperFeedAlert())
            performBacksidePrintPass();
    }
    if (mSaveSink && !finishSave())
        success = false;

    emit didPrint(success);
    return success;
}

bool mw_PrintCoordinator::runPass(uint32_t recordIndex)
{
    mView.setMergeRecordIndex(recordIndex);
    const bool save = mPrintInfo.jobDisposition() == PrintInfo::JobDisposition::Save;
    if (save && mSaveSink)
        return printInto(*mSaveSink);
    std::unique_ptr<prn_PrintSink> sink = mSinkFactory ? mSinkFactory(mPrintInfo) : nullptr;
    if (!sink || !sink->begin(mPrintInfo)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (save)
        mSaveSink = std::move(sink);
    const bool printed = printInto(save ? *mSaveSink : *sink);
    if (save || mCancelled)
        return printed;
    return sink->end() && printed;
}

bool mw_PrintCoordinator::printInto(prn_PrintSink& sink)
{
    const int printed = mw_PrintOperation::run(mView, mPrintInfo, sink, [this](int page, int pages) {
        Progress now = mProgress;
        now.page = page;
        now.pages = std::max(pages, 1);
        now.pagesPrinted += page;
        if (mProgressHandler && !mProgressHandler(now))
            mCancelled = true;
        return !mCancelled;
    });
    if (printed > 0)
        mProgress.pagesPrinted += printed;
    ++mProgress.pass;
    if (printed == mw_PrintOperation::kNothingToPrint && !mCancelled) {
        mNothingPrintedReason =
            prn_Text("nothingToPrintInRange", "The chosen pages hold nothing to print. Choose other pages.");
        discard(sink);
        return false;
    }
    if (mCancelled) {
        discard(sink);
        return false;
    }
    return printed >= 0;
}

void mw_PrintCoordinator::discard(prn_PrintSink& sink)
{
    sink.abort();
    if (mPrintInfo.jobDisposition() == PrintInfo::JobDisposition::Save && !mPrintInfo.outputFile().isEmpty())
        QFile::remove(mPrintInfo.outputFile());
}

bool mw_PrintCoordinator::finishSave()
{
    const bool ended = mSaveSink->end();
    mSaveSink.reset();
    return ended;
}

bool mw_PrintCoordinator::performMergePrintPass()
{
    bool success = true;
    const int records = mView.mergeRecordCount();
    for (int i = 1; i < records && success; ++i)
        success = runPass(uint32_t(i));
    if (mView.document())
        mView.document()->invalidateAllMessageCharts();
    return success;
}

bool mw_PrintCoordinator::performBacksidePrintPass()
{
    mPrintInfo.setPageSet(PrintInfo::kEvenPages);
    bool success = true;
    const int records = mView.mergeRecordCount();
    mProgress.passes += std::max(records, 1);
    for (int i = 0; (i == 0 || i < records) && success; ++i)
        success = runPass(uint32_t(i));
    if (mView.document())
        mView.document()->invalidateAllMessageCharts();
    return success;
}

bool mw_PrintCoordinator::displayBacksidePaperFeedAlert() const
{
    return mBacksideAlert && mBacksideAlert();
}
