#pragma once

#include <functional>
#include <memory>

#include <QObject>

class PrintInfo;
class mw_PrintView;
class prn_PrintSink;

// Runs one Print command: the first pass (after the print panel, when shown), then one pass per
// further merge record, then, for a double-sided job on a printer without duplex and after the
// paper-feed alert, the back sides of every record. Every pass prints the same view with the same
// print info. A printer gets one job per pass; a saved job keeps every pass in its one file.
// Main thread only.
class mw_PrintCoordinator : public QObject
{
    Q_OBJECT

public:
    // Shows the print panel for the view and print info; false when the person cancels.
    using PrintPanel = std::function<bool(mw_PrintView&, PrintInfo&)>;
    // Asks whether to print the second side; true for "Print Second Page".
    using BacksideAlert = std::function<bool()>;
    // The output of one pass; null when the job cannot start.
    using SinkFactory = std::function<std::unique_ptr<prn_PrintSink>(const PrintInfo&)>;
    // Where a running job stands, told before each page: passes done of the passes known so far (the
    // back sides count once they are chosen), pages done of the current pass, pages done in all.
    struct Progress
    {
        int pass = 0;
        int passes = 1;
        int page = 0;
        int pages = 1;
        int pagesPrinted = 0;
    };
    // Shows the progress; false cancels the job.
    using ProgressHandler = std::function<bool(const Progress&)>;

    mw_PrintCoordinator(mw_PrintView& view, PrintInfo& printInfo, QObject* parent = nullptr);
    ~mw_PrintCoordinator() override;

    void setShowPrintPanel(bool show) { mShowPrintPanel = show; }
    void setPrintPanel(PrintPanel panel) { mPrintPanel = std::move(panel); }
    void setBacksideAlert(BacksideAlert alert) { mBacksideAlert = std::move(alert); }
    // By default a printer or PDF file made from the print info.
    void setSinkFactory(SinkFactory factory) { mSinkFactory = std::move(factory); }
    void setProgressHandler(ProgressHandler handler) { mProgressHandler = std::move(handler); }

    // Runs the whole job; false when it was cancelled (in the panel or while printing), failed, or
    // had nothing to print (then the print panel is not shown). didPrint follows. A job cancelled while
    // printing sends nothing more to the printer and leaves no output file.
    bool run();
    [[nodiscard]] bool wasCancelled() const { return mCancelled; }
    // Why the last run printed nothing, for the person (the view's reason, or an empty page choice);
    // empty after a run that printed, was cancelled or failed in the device.
    [[nodiscard]] const QString& nothingPrintedReason() const { return mNothingPrintedReason; }

    bool performMergePrintPass();
    bool performBacksidePrintPass();
    [[nodiscard]] bool displayBacksidePaperFeedAlert() const;

signals:
    void didPrint(bool success);

private:
    // One pass with the record current; a save job appends to the first pass's file.
    bool runPass(uint32_t recordIndex);
    // Prints the view's pages into the sink, telling the progress handler.
    bool printInto(prn_PrintSink& sink);
    // Drops the output of a job cancelled while printing.
    void discard(prn_PrintSink& sink);
    bool finishSave();

    mw_PrintView& mView;
    PrintInfo& mPrintInfo;
    bool mShowPrintPanel = true;
    PrintPanel mPrintPanel;
    BacksideAlert mBacksideAlert;
    SinkFactory mSinkFactory;
    std::unique_ptr<prn_PrintSink> mSaveSink;
    ProgressHandler mProgressHandler;
    Progress mProgress;
    bool mCancelled = false;
    QString mNothingPrintedReason;
};
