#pragma once

#include <memory>
#include <thread>

#include <QDialog>
#include <QList>

class QProgressBar;
class QPushButton;
class QTimer;
class col_Collection;
class tm_DocumentIndexer;

// The window of the index builder: a progress bar and one button (Cancel while indexing, then Done),
// the indexer's description as the title. Showing it starts the indexer on a thread of its own over
// the template roots; a timer copies the progress into the window four times a second. Closing it
// while indexing only asks the indexer to stop; the window stays until the thread has finished (and
// then closes itself when shouldCloseWhenDone is on).
class tm_DocumentIndexerController : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kUpdateIntervalMilliseconds = 250;

    explicit tm_DocumentIndexerController(QWidget* parent = nullptr);
    ~tm_DocumentIndexerController() override;

    // The blank and then the predesigned template roots, each when it exists.
    [[nodiscard]] static QList<std::shared_ptr<col_Collection>> collectionsToIndex();
    // What to index; collectionsToIndex() unless set before the window shows.
    void setCollections(QList<std::shared_ptr<col_Collection>> collections);

    [[nodiscard]] bool shouldCloseWhenDone() const { return mShouldCloseWhenDone; }
    void setShouldCloseWhenDone(bool value) { mShouldCloseWhenDone = value; }

    [[nodiscard]] QString buttonText() const;
    [[nodiscard]] QString windowTitleText() const;
    void updateProgress();
    void cancelProcessing();

    // Forwarded from the indexer.
    [[nodiscard]] int numberToProcess() const;
    [[nodiscard]] int numberProcessed() const;
    [[nodiscard]] bool isProcessing() const;
    [[nodiscard]] bool shouldTerminate() const;
    void setShouldTerminate(bool value);
    [[nodiscard]] bool indexerDidBeginProcessing() const;
    // True once the indexing thread has ended.
    [[nodiscard]] bool isDone() const;

    [[nodiscard]] QPushButton* button() const { return mButton; }
    [[nodiscard]] QProgressBar* progressIndicator() const { return mProgressIndicator; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void startIndexing();

    QProgressBar* mProgressIndicator = nullptr;
    QPushButton* mButton = nullptr;
    QTimer* mUpdateTimer = nullptr;
    std::unique_ptr<tm_DocumentIndexer> mDocumentIndexer;
    QList<std::shared_ptr<col_Collection>> mCollections;
    bool mCollectionsSet = false;
    bool mShouldCloseWhenDone = false;
    std::thread mThread;
    std::atomic<bool> mThreadDone = false;
};
