/*
 * Runs the indexer on a worker thread beside a dialog that shows its progress. Showing the dialog
 * prepares the collections on the GUI thread and hands the plain result to the worker; after that
 * the two sides meet through the indexer's counts, flags and description and through mThreadDone.
 * The timer polls these, joins the finished worker and may then close the dialog. Cancelling or
 * closing during a run only requests a stop.
 */
#include "designer/tm_DocumentIndexerController.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "collections/col_Collection.h"
#include "collections/col_TemplateRegistry.h"
#include "designer/tm_DocumentIndexer.h"

tm_DocumentIndexerController::tm_DocumentIndexerController(QWidget* parent)
    : QDialog(parent), mDocumentIndexer(std::make_unique<tm_DocumentIndexer>())
{
    setObjectName(QStringLiteral("tm_DocumentIndexer"));
    setMinimumWidth(420);
    mProgressIndicator = new QProgressBar(this);
    mProgressIndicator->setRange(0, 1);
    mProgressIndicator->setValue(0);
    mButton = new QPushButton(this);
    // Asks whether the thread has ended rather than what the caption says, since the caption is
    // refreshed by the timer and can lag.
    connect(mButton, &QPushButton::clicked, this, [this] {
        if (isDone())
            close();
        else
            cancelProcessing();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mProgressIndicator);
    layout->addLayout(buttons);

    mUpdateTimer = new QTimer(this);
    mUpdateTimer->setInterval(kUpdateIntervalMilliseconds);
    connect(mUpdateTimer, &QTimer::timeout, this, &tm_DocumentIndexerController::updateProgress);
    updateProgress();
}

tm_DocumentIndexerController::~tm_DocumentIndexerController()
{
    // Destroying a joinable std::thread ends the program, and the worker still uses this object
    // and its indexer, so it is stopped and waited for first.
    if (mThread.joinable()) {
        mDocumentIndexer->setShouldTerminate(true);
        mThread.join();
    }
}

QList<std::shared_ptr<col_Collection>> tm_DocumentIndexerController::collectionsToIndex()
{
    QList<std::shared_ptr<col_Collection>> collections;
    if (auto blanks = col_TemplateRegistry::sharedBlanksCollection())
        collections << blanks;
    if (auto predesigned = col_TemplateRegistry::sharedPredesignedCollection())
        collections << predesigned;
    return collections;
}

void tm_DocumentIndexerController::setCollections(QList<std::shared_ptr<col_Collection>> collections)
{
    mCollections = std::move(collections);
    // Kept apart from the list, so that an empty list set by a caller is not replaced by the
    // default one.
    mCollectionsSet = true;
}

void tm_DocumentIndexerController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startIndexing();
}

void tm_DocumentIndexerController::startIndexing()
{
    // One run per dialog: once the thread has been joined, mThreadDone still bars another start
    // when the dialog is shown again.
    if (mThread.joinable() || mThreadDone)
        return;
    if (!mCollectionsSet)
        setCollections(collectionsToIndex());
    mUpdateTimer->start();
    // The indexing thread gets what it needs of the trees as plain data taken here.
    mThread = std::thread([this, collections = mDocumentIndexer->prepareCollections(mCollections)] {
        mDocumentIndexer->indexCollections(collections);
        // Must stay the last statement: updateProgress() joins on the GUI thread as soon as it
        // sees this, and would block on work placed after it.
        mThreadDone = true;
    });
}

QString tm_DocumentIndexerController::buttonText() const
{
    // Until the worker has begun, isProcessing() is false as well; testing it alone would show
    // Done too early.
    return isProcessing() || !indexerDidBeginProcessing() ? tr("Cancel") : tr("Done");
}

QString tm_DocumentIndexerController::windowTitleText() const
{
    return mDocumentIndexer->activeDescription();
}

void tm_DocumentIndexerController::updateProgress()
{
    // A range of 0 to 0 would turn the bar into a busy indicator, and QProgressBar ignores a value
    // above its maximum. So 0 to process gives a range of 0 to 1, and 40 processed of 32 shows 32.
    mProgressIndicator->setMaximum(std::max(1, numberToProcess()));
    mProgressIndicator->setValue(std::min(numberProcessed(), mProgressIndicator->maximum()));
    mButton->setText(buttonText());
    setWindowTitle(windowTitleText());
    if (isDone() && mThread.joinable())
        mThread.join();
    if (mShouldCloseWhenDone && indexerDidBeginProcessing() && isDone())
        close();
}

void tm_DocumentIndexerController::cancelProcessing()
{
    mDocumentIndexer->setShouldTerminate(true);
}

void tm_DocumentIndexerController::closeEvent(QCloseEvent* event)
{
    if (mThread.joinable() && !isDone()) {
        cancelProcessing();
        event->ignore();
        return;
    }
    mUpdateTimer->stop();
    QDialog::closeEvent(event);
}

// QDialog::closeEvent() calls this for a visible dialog, so an accepted close passes here too,
// with the thread already found done or never started.
void tm_DocumentIndexerController::reject()
{
    // Escape behaves as closing: refused while the thread runs.
    if (mThread.joinable() && !isDone()) {
        cancelProcessing();
        return;
    }
    mUpdateTimer->stop();
    QDialog::reject();
}

int tm_DocumentIndexerController::numberToProcess() const
{
    return mDocumentIndexer->numberToProcess();
}

int tm_DocumentIndexerController::numberProcessed() const
{
    return mDocumentIndexer->numberProcessed();
}

bool tm_DocumentIndexerController::isProcessing() const
{
    return mDocumentIndexer->isProcessing();
}

bool tm_DocumentIndexerController::shouldTerminate() const
{
    return mDocumentIndexer->shouldTerminate();
}

void tm_DocumentIndexerController::setShouldTerminate(bool value)
{
    mDocumentIndexer->setShouldTerminate(value);
}

bool tm_DocumentIndexerController::indexerDidBeginProcessing() const
{
    return mDocumentIndexer->didBeginProcessing();
}

bool tm_DocumentIndexerController::isDone() const
{
    return mThreadDone;
}
