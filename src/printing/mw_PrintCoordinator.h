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

    mw_PrintCoordinator(mw_PrintView& view, PrintInfo& printInfo, QObject* parent = nullptr);
    ~mw_PrintCoordinator() override;

    void setShowPrintPanel(bool show) { mShowPrintPanel = show; }
    void setPrintPanel(PrintPanel panel) { mPrintPanel = std::move(panel); }
    void setBacksideAlert(BacksideAlert alert) { mBacksideAlert = std::move(alert); }
    // By default a printer or PDF file made from the print info.
    void setSinkFactory(SinkFactory factory) { mSinkFactory = std::move(factory); }

    // Runs the whole job; the first pass's success (false when cancelled or failed). didPrint follows.
    bool run();

    bool performMergePrintPass();
    bool performBacksidePrintPass();
    [[nodiscard]] bool displayBacksidePaperFeedAlert() const;

signals:
    void didPrint(bool success);

private:
    // One pass with the record current; a save job appends to the first pass's file.
    bool runPass(uint32_t recordIndex);
    bool finishSave();

    mw_PrintView& mView;
    PrintInfo& mPrintInfo;
    bool mShowPrintPanel = true;
    PrintPanel mPrintPanel;
    BacksideAlert mBacksideAlert;
    SinkFactory mSinkFactory;
    std::unique_ptr<prn_PrintSink> mSaveSink;
};
