#include "designer/tm_DocumentIndexer.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

#include "collections/col_Collection.h"
#include "collections/col_DataSource.h"
#include "collections/col_IndexDatabase.h"
#include "collections/col_Item.h"
#include "collections/col_Operation.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateCollectionDataSource.h"
#include "designer/ns_XMLElementTextExtractor.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_UniformTypeId.h"
#include "model/dm_MWModel.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "platform/TypeIdentifiers.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

bool isType(const QString& type, const char* identifier)
{
    return pf::TypeIdentifiers::equal(type, QLatin1String(identifier));
}

// The path's report text: the path itself, or "???" when it is not known.
QString pathMessage(const tm_DocumentIndexer::ItemContext& context)
{
    return context.itemPath ? *context.itemPath : QStringLiteral("???");
}

} // namespace

tm_DocumentIndexer::tm_DocumentIndexer() = default;

tm_DocumentIndexer::~tm_DocumentIndexer()
{
    mIndexingQueue.cancelAllOperations();
    mIndexingQueue.waitUntilAllOperationsAreFinished();
}

QString tm_DocumentIndexer::activeDescription() const
{
    const std::lock_guard lock(mDescriptionLock);
    return mActiveDescription;
}

void tm_DocumentIndexer::setActiveDescription(const QString& description)
{
    const std::lock_guard lock(mDescriptionLock);
    mActiveDescription = description;
}

void tm_DocumentIndexer::console(const QString& line) const
{
    if (mConsole)
        mConsole(line);
    else
        qInfo().noquote() << line;
}

QList<tm_DocumentIndexer::CollectionToIndex>
tm_DocumentIndexer::prepareCollections(const QList<std::shared_ptr<col_Collection>>& collections) const
{
    QList<CollectionToIndex> prepared;
    for (const auto& collection : collections) {
        CollectionToIndex& entry = prepared.emplace_back();
        if (!collection)
            continue;
        entry.name = collection->name();
        entry.indexing = indexingContextForCollection(collection);
        if (!entry.indexing)
            continue;
        // The collection no longer reads through the old index: its items come from its folder.
        collection->removePropertyForKey(key(col_Property::kCEPIndexDatabase));
        if (const auto source =
                std::dynamic_pointer_cast<col_TemplateCollectionDataSource>(collection->dataSource()))
            source->setIndexDatabase(nullptr);
        for (const std::shared_ptr<col_Item>& item : collection->items())
            if (std::optional<ItemContext> itemContext = contextForItem(item, *entry.indexing))
                entry.items << std::move(*itemContext);
    }
    return prepared;
}

void tm_DocumentIndexer::indexCollections(const QList<std::shared_ptr<col_Collection>>& collections)
{
    indexCollections(prepareCollections(collections));
}

void tm_DocumentIndexer::indexCollections(const QList<CollectionToIndex>& collections)
{
    mDidBeginProcessing = true;
    mIsProcessing = true;
    for (const CollectionToIndex& collection : collections) {
        setNumberProcessed(0);
        setActiveDescription(QStringLiteral("Preparing to index: %1").arg(collection.name));
        if (indexCollectionBody(collection))
            ++mCollectionsIndexed;
        if (mShouldTerminate)
            break;
    }
    setActiveDescription(QStringLiteral("Indexing Complete"));
    mIsProcessing = false;
}

void tm_DocumentIndexer::indexCollection(const std::shared_ptr<col_Collection>& collection)
{
    indexCollections(QList<std::shared_ptr<col_Collection>>{collection});
}

bool tm_DocumentIndexer::indexCollectionBody(const CollectionToIndex& collection)
{
    bool indexed = false;
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!collection.indexing);
        IndexingContext context = *collection.indexing;
        CF_FAIL_IF(!removeExistingIndex(context));
        CF_FAIL_IF(!populateIndexDatabase(context));

        const QList<ItemContext>& items = collection.items;
        setNumberToProcess(int(items.size()));
        setNumberProcessed(0);
        setActiveDescription(QStringLiteral("Indexing: %1").arg(collection.name));
        bool stopped = false;
        for (qsizetype next = 0; next < items.size();) {
            if (mShouldTerminate) {
                mIndexingQueue.cancelAllOperations();
                stopped = true;
                break;
            }
            QList<ItemContext> batch;
            for (const qsizetype end = std::min(items.size(), next + mBatchSize); next < end; ++next) {
                batch << items.at(next);
                batch.back().indexing = context;
            }
            const std::shared_ptr<col_Operation> operation = operationForItemContexts(std::move(batch));
            if (mOutstandingOps >= mMaxOutstandingOps) {
                console(QStringLiteral("Throttling..."));
                while (mOutstandingOps >= mMinOutstandingOps && !mShouldTerminate)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            queueOperation(operation);
        }
        indexed = !stopped;
    });
    mIndexingQueue.waitUntilAllOperationsAreFinished();
    return indexed && !mShouldTerminate;
}

std::optional<tm_DocumentIndexer::IndexingContext>
tm_DocumentIndexer::indexingContextForCollection(const std::shared_ptr<col_Collection>& collection) const
{
    return CF_GUARDED(std::optional<IndexingContext>(), [&] {
        CF_FAIL_IF(!collection || !collection->dataSource());
        IndexingContext context;
        context.collectionPath = collection->dataSource()->pathForCollection(*collection);
        CF_FAIL_IF(context.collectionPath.isEmpty());
        const QVariant databasePath = collection->propertyForKey(key(col_Property::kCEPIndexDatabasePath));
        CF_FAIL_IF(databasePath.metaType() != QMetaType::fromType<QString>() ||
                   databasePath.toString().isEmpty());
        context.databasePath = databasePath.toString();
        const QString table =
            collection->propertyForKey(key(col_Property::kCEPIndexDatabaseTableName)).toString();
        const QString idColumn =
            collection->propertyForKey(key(col_Property::kCEPIndexDatabaseItemID)).toString();
        const QString textColumn =
            collection->propertyForKey(key(col_Property::kCEPIndexDatabaseItemText)).toString();
        for (const QString& name : {table, idColumn, textColumn})
            CF_FAIL_IF(!col_IndexDatabase::isPlainIdentifier(name));
        context.createTablePrototype = QString::fromLatin1(kCreateTableFormat)
                                           .arg(table, idColumn, textColumn, key(kIndexingTokenizerPorter));
        context.insertItemPrototype = QString::fromLatin1(kInsertItemFormat).arg(table, idColumn, textColumn);
        return std::optional<IndexingContext>(std::move(context));
    });
}

bool tm_DocumentIndexer::removeExistingIndex(const IndexingContext& context) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(context.databasePath.isEmpty());
        console(QStringLiteral("indexPath<%1>").arg(context.databasePath));
        const QFileInfo file(context.databasePath);
        if (file.exists() || file.isSymLink()) {
            const QUrl url = QUrl::fromLocalFile(context.databasePath);
            cf_FileManager& files = cf_FileManager::Instance();
            if (!files.Delete(url)) {
                const QUrl aside = files.GetTemporaryFileURL(QStringLiteral("tmp"));
                CF_FAIL_IF(aside.isEmpty() || !files.Move(url, aside));
            }
        }
        return !QFileInfo(context.databasePath).exists() && !QFileInfo(context.databasePath).isSymLink();
    });
}

bool tm_DocumentIndexer::populateIndexDatabase(IndexingContext& context) const
{
    return CF_GUARDED(false, [&] {
        context.database = col_IndexDatabase::open(context.databasePath, col_IndexDatabase::Mode::Create);
        CF_FAIL_IF(!context.database);
        CF_FAIL_IF(!context.database->execute(context.createTablePrototype));
        return true;
    });
}

std::optional<tm_DocumentIndexer::ItemContext>
tm_DocumentIndexer::contextForItem(const std::shared_ptr<col_Item>& item,
                                   const IndexingContext& context) const
{
    return CF_GUARDED(std::optional<ItemContext>(), [&] {
        CF_FAIL_IF(!item);
        ItemContext itemContext;
        itemContext.indexing = context;
        itemContext.itemName = item->name();
        const QVariant path = item->propertyForKey(key(col_Property::kCEPNPath));
        if (path.metaType() == QMetaType::fromType<QString>() && !path.toString().isEmpty()) {
            itemContext.itemPath = path.toString();
        } else {
            const QUrl url = item->propertyForKey(key(col_Property::kCEPNUrl)).toUrl();
            if (url.isLocalFile())
                itemContext.itemPath = url.toLocalFile();
            else
                CReportError::ReportError(__FILE__, __LINE__);
        }
        return std::optional<ItemContext>(std::move(itemContext));
    });
}

void tm_DocumentIndexer::populateItemContext(ItemContext& context) const
{
    populateItemUTI(context);
    populateItemXPathQuery(context);
    populateItemXMLDocument(context);
    populateItemItemID(context);
    populateItemItemText(context);
}

void tm_DocumentIndexer::populateItemContexts(QList<ItemContext>& contexts) const
{
    for (ItemContext& context : contexts) {
        if (mShouldTerminate)
            break;
        populateItemContext(context);
    }
}

void tm_DocumentIndexer::populateItemUTI(ItemContext& context) const
{
    if (context.itemUTI)
        return;
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!context.itemPath);
        const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(*context.itemPath);
        CF_FAIL_IF(!type || type->isEmpty());
        context.itemUTI = *type;
    });
}

void tm_DocumentIndexer::populateItemXPathQuery(ItemContext& context) const
{
    if (context.itemXPathQuery || !context.itemUTI)
        return;
    if (isType(*context.itemUTI, cf_UniformTypeId::kUTTypeCorvaneV1XML))
        context.itemXPathQuery = QString::fromLatin1(cxd_XmlId::kSearchTextTag);
    else if (isType(*context.itemUTI, cf_UniformTypeId::kUTTypeTorvelV1XML))
        context.itemXPathQuery = QString::fromLatin1(kNativeSearchTextXPathFormat)
                                     .arg(key(xml_Key::kDocumentRootTag), key(xml_Key::kExPropertiesTag),
                                          key(dm_MWModel::kSearchTextKey));
}

void tm_DocumentIndexer::populateItemXMLDocument(ItemContext& context) const
{
    if (context.itemStreamPath || context.itemXMLDocument || !context.itemUTI || !context.itemPath)
        return;
    if (isType(*context.itemUTI, cf_UniformTypeId::kUTTypeCorvaneV1XML)) {
        if (QFileInfo(*context.itemPath).isReadable())
            context.itemStreamPath = *context.itemPath;
        else
            CReportError::ReportError(*context.itemPath, __FILE__, __LINE__);
    } else if (isType(*context.itemUTI, cf_UniformTypeId::kUTTypeTorvelV1XML)) {
        std::unique_ptr<xml_Document> document = xml_DOMImpl::CreateXMLDocument(*context.itemPath);
        if (document)
            context.itemXMLDocument = std::move(document);
        else
            CReportError::ReportError(*context.itemPath, __FILE__, __LINE__);
    }
}

void tm_DocumentIndexer::populateItemItemID(ItemContext& context) const
{
    if (context.itemID)
        return;
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!context.itemPath || context.indexing.collectionPath.isEmpty());
        const QString& path = *context.itemPath;
        const QString& folder = context.indexing.collectionPath;
        CF_FAIL_IF(!path.startsWith(folder, Qt::CaseInsensitive));
        context.itemID = path.mid(std::min(path.size(), folder.size() + 1));
    });
}

void tm_DocumentIndexer::populateItemItemText(ItemContext& context) const
{
    if (context.itemText)
        return;
    if (context.itemStreamPath) {
        ns_XMLElementTextExtractor extractor(context.itemXPathQuery.value_or(QString()));
        if (extractor.parseFile(*context.itemStreamPath))
            context.itemText = extractor.text();
        else
            CReportError::ReportError(pathMessage(context), __FILE__, __LINE__);
    } else if (context.itemXMLDocument) {
        const std::vector<xml_Node> nodes =
            context.itemXMLDocument->selectNodes(context.itemXPathQuery.value_or(QString()));
        if (!nodes.empty())
            context.itemText = nodes.back().getText();
        else
            CReportError::ReportError(pathMessage(context), __FILE__, __LINE__);
    } else if (context.itemName) {
        context.itemText = *context.itemName;
    }
}

void tm_DocumentIndexer::addItemsToIndex(const QList<ItemContext>& contexts)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(contexts.isEmpty());
        const std::shared_ptr<col_IndexDatabase> database = contexts.last().indexing.database;
        CF_FAIL_IF(!database);
        const std::lock_guard lock(database->writeLock());
        database->beginTransaction();
        for (const ItemContext& context : contexts) {
            incrementNumberProcessed();
            if (context.indexing.insertItemPrototype.isEmpty() || !context.itemID)
                continue;
            if (!database->execute(context.indexing.insertItemPrototype,
                                   {*context.itemID, context.itemText.value_or(QStringLiteral(""))}))
                CReportError::ReportError(__FILE__, __LINE__, 0ul);
            if (mShouldTerminate)
                break;
        }
        database->commit();
    });
}

void tm_DocumentIndexer::addItemToIndex(const ItemContext& context)
{
    CF_GUARDED_VOID([&] {
        const std::shared_ptr<col_IndexDatabase>& database = context.indexing.database;
        CF_FAIL_IF(context.indexing.insertItemPrototype.isEmpty() || !context.itemID || !database);
        {
            const std::lock_guard lock(database->writeLock());
            if (!database->execute(context.indexing.insertItemPrototype,
                                   {*context.itemID, context.itemText.value_or(QStringLiteral(""))}))
                CReportError::ReportError(__FILE__, __LINE__, 0ul);
        }
        incrementNumberProcessed();
    });
}

void tm_DocumentIndexer::processItemContexts(QList<ItemContext> contexts)
{
    populateItemContexts(contexts);
    addItemsToIndex(contexts);
}

void tm_DocumentIndexer::processItemContext(ItemContext context)
{
    populateItemContext(context);
    addItemToIndex(context);
}

std::shared_ptr<col_Operation> tm_DocumentIndexer::operationForItemContexts(QList<ItemContext> contexts)
{
    return std::make_shared<col_BlockOperation>(
        [this, contexts = std::move(contexts)]() mutable { processItemContexts(std::move(contexts)); });
}

std::shared_ptr<col_Operation> tm_DocumentIndexer::operationForItemContext(ItemContext context)
{
    return std::make_shared<col_BlockOperation>(
        [this, context = std::move(context)]() mutable { processItemContext(std::move(context)); });
}

void tm_DocumentIndexer::queueOperation(const std::shared_ptr<col_Operation>& operation)
{
    if (!operation)
        return;
    operation->setCompletion([this] { operationDidFinish(); });
    ++mOutstandingOps;
    mIndexingQueue.addOperation(operation);
}
