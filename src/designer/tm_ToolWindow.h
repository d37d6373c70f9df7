#pragma once

#include <QDialog>

#include "designer/tm_ToolReport.h"
#include "designer/tm_ToolRunner.h"
#include "designer/tm_ToolSink.h"

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The frame the designer tool windows share: their own fields on top, then a progress bar, the
// read-only console and the Start, Stop and Cancel buttons. Runs the tool's job a file per event-loop
// turn; Stop lets the current file finish.
class tm_ToolWindow : public QDialog, public tm_ToolSink
{
    Q_OBJECT

public:
    tm_ToolWindow(const QString& title, const QString& startTitle, QWidget* parent = nullptr);

    // Closing while a run goes on stops it after the current file instead.
    void reject() override;

    void setProgressRange(int maximum) override;
    void setProgressValue(int value) override;
    void appendToConsole(const QString& text) override;

    [[nodiscard]] QString consoleText() const;
    [[nodiscard]] bool isRunning() const { return mRunner.isRunning(); }
    QPushButton* startButton() const { return mStartButton; }
    QPushButton* stopButton() const { return mStopButton; }
    QPushButton* cancelButton() const { return mCancelButton; }

signals:
    void runFinished();

protected:
    QFormLayout* fields() const { return mFields; }
    // A row with a path field and buttons that choose a file or a folder into it.
    QLineEdit* addPathRow(const QString& label, bool allowFile);
    // Makes and runs the job; false when the window's input is not valid (the window has said why).
    virtual bool startJob() = 0;
    // Runs a job the window keeps alive until its next run: Stop stops it, and a report file that
    // could not be written is said in the console at the end.
    template <class Job> void run(Job& job)
    {
        mStop = [&job] { job.stop(); };
        mReport = &job.report();
        mRunner.start(tm_ToolRunner::stepsOf(job));
    }
    void showInvalidLocation();

private:
    void onStart();
    void onFinished();
    void setRunning(bool running);

    tm_ToolRunner mRunner;
    std::function<void()> mStop;
    const tm_ToolReport* mReport = nullptr;
    QFormLayout* mFields;
    QProgressBar* mProgress;
    QPlainTextEdit* mConsole;
    QPushButton* mStartButton;
    QPushButton* mStopButton;
    QPushButton* mCancelButton;
};
