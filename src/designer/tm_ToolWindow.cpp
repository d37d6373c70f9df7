#include "designer/tm_ToolWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/DocumentInteraction.h"

tm_ToolWindow::tm_ToolWindow(const QString& title, const QString& startTitle, QWidget* parent)
    : QDialog(parent), mFields(new QFormLayout), mProgress(new QProgressBar(this)),
      mConsole(new QPlainTextEdit(this)), mStartButton(new QPushButton(startTitle, this)),
      mStopButton(new QPushButton(tr("Stop"), this)), mCancelButton(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(title);
    mConsole->setReadOnly(true);
    mConsole->setLineWrapMode(QPlainTextEdit::NoWrap);
    mProgress->setRange(0, 1);
    mProgress->setValue(0);
    mProgress->setTextVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mStopButton);
    buttons->addWidget(mStartButton);
    mStartButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mFields);
    layout->addWidget(mProgress);
    layout->addWidget(mConsole, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    connect(mStartButton, &QPushButton::clicked, this, &tm_ToolWindow::onStart);
    connect(mStopButton, &QPushButton::clicked, this, [this] {
        if (mStop)
            mStop();
    });
    connect(mCancelButton, &QPushButton::clicked, this, &tm_ToolWindow::reject);
    connect(&mRunner, &tm_ToolRunner::finished, this, &tm_ToolWindow::onFinished);
    setRunning(false);
}

QLineEdit* tm_ToolWindow::addPathRow(const QString& label, bool allowFile)
{
    auto* edit = new QLineEdit(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (allowFile) {
        auto* file = new QPushButton(tr("File…"), this);
        connect(file, &QPushButton::clicked, this, [this, edit] {
            const QString path = QFileDialog::getOpenFileName(this, tr("Choose a Document"), edit->text());
            if (!path.isEmpty())
                edit->setText(path);
        });
        row->addWidget(file);
    }
    auto* folder = new QPushButton(tr("Folder…"), this);
    connect(folder, &QPushButton::clicked, this, [this, edit] {
        const QString path = QFileDialog::getExistingDirectory(this, tr("Choose a Folder"), edit->text());
        if (!path.isEmpty())
            edit->setText(path);
    });
    row->addWidget(folder);
    mFields->addRow(label, row);
    return edit;
}

void tm_ToolWindow::reject()
{
    if (mRunner.isRunning()) {
        if (mStop)
            mStop();
        return;
    }
    QDialog::reject();
}

void tm_ToolWindow::setProgressRange(int maximum)
{
    mProgress->setRange(0, std::max(maximum, 1));
}

void tm_ToolWindow::setProgressValue(int value)
{
    mProgress->setValue(value);
}

void tm_ToolWindow::appendToConsole(const QString& text)
{
    // The tools' texts end lines in CR LF; the console shows one line break for each.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    mConsole->moveCursor(QTextCursor::End);
    mConsole->insertPlainText(lines);
    mConsole->moveCursor(QTextCursor::End);
}

QString tm_ToolWindow::consoleText() const
{
    return mConsole->toPlainText();
}

void tm_ToolWindow::showInvalidLocation()
{
    if (pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed())
        interaction->showAlert(nullptr, pf::DocumentInteraction::AlertStyle::Warning, windowTitle(),
                               tr("Please input valid location first!"));
}

void tm_ToolWindow::onStart()
{
    if (mRunner.isRunning())
        return;
    setRunning(true);
    if (!startJob())
        setRunning(false);
}

void tm_ToolWindow::onFinished()
{
    setRunning(false);
    if (mReport && mReport->failed())
        appendToConsole(mReport->errorString() + QStringLiteral("\r\n"));
    emit runFinished();
}

void tm_ToolWindow::setRunning(bool running)
{
    mStartButton->setEnabled(!running);
    mCancelButton->setEnabled(!running);
    mStopButton->setEnabled(running);
}
