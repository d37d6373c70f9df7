#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <QList>
#include <QString>

#include "collections/col_OperationQueue.h"

class col_Collection;
class col_IndexDatabase;
class col_Item;
class col_Operation;
class xml_Document;

// Builds the full-text search index of template collections: for each collection it deletes the old
// index file, creates a new database with one full-text table and writes one row per template (its
// path below the collection's folder and the search text stored in the file). Batches of templates
// are read and written on a queue of its own, each batch in one transaction, with at most a few
// batches outstanding. What it needs of the collections is taken on the thread that owns them
// (prepareCollections); the indexing itself is meant to run on a thread of its own, and the counts, the
// description and the stop request may be read and set from any thread meanwhile.
class tm_DocumentIndexer
{
public:
    static constexpr char kIndexingTokenizerPorter[] = "porter";
    static constexpr char kCreateTableFormat[] =
        "CREATE VIRTUAL TABLE %1 USING fts3(%2 text, %3 text, tokenize=%4)";
    static constexpr char kInsertItemFormat[] = "INSERT INTO %1 (%2, %3) VALUES (?, ?)";
    // Where a native template keeps its search text.
    static constexpr char kNativeSearchTextXPathFormat[] =
        "/%1/%2/dict/string[preceding-sibling::key[text() = '%3']]";

    // What one collection's run needs.
    struct IndexingContext
    {
        QString collectionPath;
        QString databasePath;
        QString createTablePrototype;
        QString insertItemPrototype;
        std::shared_ptr<col_IndexDatabase> database;
    };

    // One template's row, filled step by step; a step that fails leaves its field unset.
    struct ItemContext
    {
        IndexingContext indexing;
        // The item's name, its text when its file gives none.
        std::optional<QString> itemName;
        std::optional<QString> itemPath;
        std::optional<QString> itemUTI;
        std::optional<QString> itemXPathQuery;
        // The reader: the file read as a stream (sibling format) or whole (native format).
        std::optional<QString> itemStreamPath;
        std::shared_ptr<xml_Document> itemXMLDocument;
        std::optional<QString> itemID;
        std::optional<QString> itemText;
    };

    tm_DocumentIndexer();
    ~tm_DocumentIndexer();
    tm_DocumentIndexer(const tm_DocumentIndexer&) = delete;
    tm_DocumentIndexer& operator=(const tm_DocumentIndexer&) = delete;

    // One collection as the indexing reads it: plain data taken from the collection tree, so that the
    // indexing thread touches no collection or item.
    struct CollectionToIndex
    {
        QString name;
        // None when the collection cannot be indexed.
        std::optional<IndexingContext> indexing;
        QList<ItemContext> items;
    };

    // Takes what indexing needs of the collections (listing their items) and detaches their old
    // indexes from them. On the thread that owns the collection trees.
    [[nodiscard]] QList<CollectionToIndex>
    prepareCollections(const QList<std::shared_ptr<col_Collection>>& collections) const;
    // Indexes each collection in turn until a stop is requested; on any thread.
    void indexCollections(const QList<CollectionToIndex>& collections);
    // Both on this thread.
    void indexCollections(const QList<std::shared_ptr<col_Collection>>& collections);
    void indexCollection(const std::shared_ptr<col_Collection>& collection);

    [[nodiscard]] std::optional<IndexingContext>
    indexingContextForCollection(const std::shared_ptr<col_Collection>& collection) const;
    // True when no file is left at the database path.
    bool removeExistingIndex(const IndexingContext& context) const;
    bool populateIndexDatabase(IndexingContext& context) const;
    [[nodiscard]] std::optional<ItemContext> contextForItem(const std::shared_ptr<col_Item>& item,
                                                            const IndexingContext& context) const;
    void populateItemContext(ItemContext& context) const;
    void populateItemContexts(QList<ItemContext>& contexts) const;
    // One transaction for the batch; every context counts as processed.
    void addItemsToIndex(const QList<ItemContext>& contexts);
    void addItemToIndex(const ItemContext& context);
    void processItemContexts(QList<ItemContext> contexts);
    void processItemContext(ItemContext context);
    [[nodiscard]] std::shared_ptr<col_Operation> operationForItemContexts(QList<ItemContext> contexts);
    [[nodiscard]] std::shared_ptr<col_Operation> operationForItemContext(ItemContext context);
    void queueOperation(const std::shared_ptr<col_Operation>& operation);

    [[nodiscard]] bool shouldTerminate() const { return mShouldTerminate; }
    void setShouldTerminate(bool value) { mShouldTerminate = value; }
    [[nodiscard]] bool isProcessing() const { return mIsProcessing; }
    [[nodiscard]] bool didBeginProcessing() const { return mDidBeginProcessing; }
    [[nodiscard]] int numberProcessed() const { return mItemsProcessed; }
    void setNumberProcessed(int value) { mItemsProcessed = value; }
    [[nodiscard]] int numberToProcess() const { return mItemsToProcess; }
    void setNumberToProcess(int value) { mItemsToProcess = value; }
    [[nodiscard]] QString activeDescription() const;
    void setActiveDescription(const QString& description);

    // Collections whose index was written; a stopped run counts only those it finished.
    [[nodiscard]] int collectionsIndexed() const { return mCollectionsIndexed; }
    // Where the console lines go (qInfo when not set).
    void setConsole(std::function<void(const QString&)> console) { mConsole = std::move(console); }

private:
    bool indexCollectionBody(const CollectionToIndex& collection);
    void populateItemUTI(ItemContext& context) const;
    void populateItemXPathQuery(ItemContext& context) const;
    void populateItemXMLDocument(ItemContext& context) const;
    void populateItemItemID(ItemContext& context) const;
    void populateItemItemText(ItemContext& context) const;
    void operationDidFinish() { --mOutstandingOps; }
    void incrementNumberProcessed() { ++mItemsProcessed; }
    void console(const QString& line) const;

    col_OperationQueue mIndexingQueue;
    mutable std::mutex mDescriptionLock;
    QString mActiveDescription;
    std::atomic<int> mItemsToProcess = 1;
    std::atomic<int> mItemsProcessed = 0;
    const int mBatchSize = 32;
    const int mMaxOutstandingOps = 8;
    const int mMinOutstandingOps = 4;
    std::atomic<int> mOutstandingOps = 0;
    std::atomic<bool> mShouldTerminate = false;
    std::atomic<bool> mIsProcessing = false;
    std::atomic<bool> mDidBeginProcessing = false;
    std::atomic<int> mCollectionsIndexed = 0;
    std::function<void(const QString&)> mConsole;
};
