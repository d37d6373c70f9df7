#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

class QProgressBar;

// A warning alert that does not block its caller: a message, an informative text, an optional
// progress indicator and a row of buttons. The first button ends it with kFirstButtonReturn, the
// second with kFirstButtonReturn + 1 ...; Escape and closing the window count as the first button.
// Its owner ends it with end() and hears every ending through QDialog::finished.
class BRAlert : public QDialog
{
    Q_OBJECT

public:
    enum class Progress
    {
        None,
        Indeterminate, // busy indicator
        Determinate,   // bar from 0 to 100
    };

    // Owners forget an alert without hearing from it again; it goes once control is back in the event loop.
    struct Deleter
    {
        void operator()(BRAlert* alert) const;
    };

    static constexpr int kFirstButtonReturn = 1000;
    static constexpr int kSecondButtonReturn = 1001;

    // No button titles give one standard OK button.
    BRAlert(const QString& messageText, const QString& informativeText, const QStringList& buttonTitles,
            Progress progress, QWidget* parent = nullptr);

    // Shows the alert and returns at once.
    void begin();
    void end(int returnCode) { done(returnCode); }

    QString messageText() const { return mMessageText; }
    QString informativeText() const { return mInformativeText; }
    QStringList buttonTitles() const { return mButtonTitles; }
    // The bar's value (0 to 100); -1 without a determinate bar.
    int progressValue() const;
    void setProgressValue(int percent);
    // The received share of the expected bytes; 0 while the size is unknown.
    void setProgress(qint64 receivedBytes, qint64 expectedBytes);

    // Ends the alert as if the button at index had been pressed.
    void pressButton(int index) { done(kFirstButtonReturn + index); }

    void reject() override;

private:
    QString mMessageText;
    QString mInformativeText;
    QStringList mButtonTitles;
    QProgressBar* mProgressBar = nullptr;
    Progress mProgress;
};

using BRAlertHolder = std::unique_ptr<BRAlert, BRAlert::Deleter>;
