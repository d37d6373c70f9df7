#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>

#include "DesignerTestSupport.h"
#include "collections/TemplateFixtures.h"
#include "collections/col_Collection.h"
#include "collections/col_DataSource.h"
#include "collections/col_IndexDatabase.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateRegistry.h"
#include "designer/tm_DocumentIndexer.h"
#include "designer/tm_DocumentIndexerController.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"

using namespace designertest;

namespace {

using Rows = QList<QPair<QString, QString>>;

Rows rowsOf(const QString& path)
{
    const auto database = col_IndexDatabase::open(path, col_IndexDatabase::Mode::ReadOnly);
    if (!database)
        return {};
    const auto rows =
        database->query(QStringLiteral("SELECT templateID, templateText FROM templates ORDER BY templateID"));
    Rows result;
    if (rows)
        for (const QStringList& row : rows->values)
            result << qMakePair(row.value(0), row.value(1));
    return result;
}

QStringList namesOf(const QList<std::shared_ptr<col_Item>>& items)
{
    QStringList names;
    for (const auto& item : items)
        names << item->name();
    return names;
}

// A bundle's shared-support folder with blank and predesigned templates in every format.
class DocumentIndexerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(shared("Blanks/Cards/Folded Card.plwx"),
                  coltest::nativeTemplate(QStringLiteral("blank folded card")));
        writeFile(shared("Predesigned/Birthday/cake.plwx"),
                  coltest::nativeTemplate(QStringLiteral("birthday cake 'quoted' text")));
        writeFile(shared("Predesigned/Birthday/party.cvx"), coltest::siblingTemplate());
        writeFile(shared("Predesigned/Birthday/old.mwbc"), QByteArray(32, '\x01'));
        writeFile(shared("Predesigned/Holiday/plain.plwx"), coltest::nativeTemplate(QString()));
        writeFile(shared("Predesigned/Holiday/Winter/twice.cvx"),
                  "<?xml version=\"1.0\"?><MWDocumentRoot><SearchText>first <b>bold</b></SearchText>"
                  "<SearchText>second</SearchText></MWDocumentRoot>");
        writeFile(shared("Predesigned/Holiday/Winter/none.cvx"), "<?xml version=\"1.0\"?><MWDocumentRoot/>");
        QDir().mkpath(shared("Empty"));
        mInfo = {{QStringLiteral("Blanks"),
                  QVariantMap{{QStringLiteral("English"), QStringLiteral("Blanks")},
                              {QStringLiteral("Index"), QStringLiteral("Blanks.index")}}},
                 {QStringLiteral("Predesigned"),
                  QVariantMap{{QStringLiteral("English"), QStringLiteral("Predesigned")},
                              {QStringLiteral("Index"), QStringLiteral("Predesigned.index")}}}};
    }

    QString shared(const char* relative) const
    {
        return mBundle.path() + QStringLiteral("/SharedSupport/") + QString::fromUtf8(relative);
    }
    col_TemplateRegistry registry() const
    {
        return col_TemplateRegistry(mInfo, mBundle.path() + QStringLiteral("/SharedSupport"), mBundle.path());
    }
    QList<std::shared_ptr<col_Collection>> roots() const
    {
        const col_TemplateRegistry templates = registry();
        QList<std::shared_ptr<col_Collection>> result;
        for (auto root : {templates.blanksCollection(), templates.predesignedCollection()})
            if (root)
                result << root;
        return result;
    }

    QTemporaryDir mBundle;
    QVariantMap mInfo;
};

const Rows kPredesignedRows{
    {"Birthday/cake.plwx", "birthday cake 'quoted' text"},
    {"Birthday/old.mwbc", "old"},
    {"Holiday/plain.plwx", ""},
};
} // namespace

TEST_F(DocumentIndexerTest, IndexesEveryTemplateAndTheRegistryReadsIt)
{
    tm_DocumentIndexer indexer;
    QStringList console;
    indexer.setConsole([&](const QString& line) { console << line; });
    indexer.indexCollections(roots());
    EXPECT_EQ(indexer.collectionsIndexed(), 2);
    EXPECT_FALSE(indexer.isProcessing());
    EXPECT_TRUE(indexer.didBeginProcessing());
    EXPECT_EQ(indexer.activeDescription(), QStringLiteral("Indexing Complete"));
    EXPECT_EQ(indexer.numberToProcess(), 3);
    EXPECT_EQ(indexer.numberProcessed(), 3);
    EXPECT_TRUE(console.contains(QStringLiteral("indexPath<%1>").arg(shared("Predesigned.index"))));

    EXPECT_EQ(rowsOf(shared("Blanks.index")), (Rows{{"Cards/Folded Card.plwx", "blank folded card"}}));
    EXPECT_EQ(rowsOf(shared("Predesigned.index")), kPredesignedRows);

    // A new tree reads its categories and searches through the new index.
    const auto predesigned = registry().predesignedCollection();
    ASSERT_TRUE(predesigned->hasProperty(QString::fromLatin1(col_Property::kCEPIndexDatabase)));
    const auto birthday = predesigned->subcollections().at(0);
    EXPECT_EQ(namesOf(birthday->items()), (QStringList{"cake", "old"}));
    EXPECT_EQ(namesOf(birthday->itemsMatching(QStringLiteral("old"))), QStringList{"old"});
    EXPECT_EQ(namesOf(birthday->itemsMatching(QStringLiteral("quoted"))), QStringList{"cake"});
}

TEST_F(DocumentIndexerTest, IndexingAgainReplacesTheOldIndex)
{
    tm_DocumentIndexer().indexCollections(roots());
    // These trees read through the index just written; the indexer must list from the folders.
    tm_DocumentIndexer second;
    second.indexCollections(roots());
    EXPECT_EQ(second.collectionsIndexed(), 2);
    EXPECT_EQ(rowsOf(shared("Predesigned.index")), kPredesignedRows);
}

TEST_F(DocumentIndexerTest, CollectionWithoutIndexPathIsSkipped)
{
    mInfo[QStringLiteral("Blanks")] = QVariantMap{{QStringLiteral("English"), QStringLiteral("Blanks")}};
    mInfo[QStringLiteral("Predesigned")] =
        QVariantMap{{QStringLiteral("English"), QStringLiteral("Empty")},
                    {QStringLiteral("Index"), QStringLiteral("Empty.index")}};
    tm_DocumentIndexer indexer;
    indexer.indexCollections(roots());
    EXPECT_EQ(indexer.collectionsIndexed(), 1);
    EXPECT_FALSE(QFileInfo::exists(shared("Blanks.index")));
    // An empty collection gets an index with an empty table.
    ASSERT_TRUE(QFileInfo::exists(shared("Empty.index")));
    EXPECT_TRUE(rowsOf(shared("Empty.index")).isEmpty());
    EXPECT_TRUE(col_IndexDatabase::open(shared("Empty.index"), col_IndexDatabase::Mode::ReadOnly)
                    ->query(QStringLiteral("SELECT * FROM templates")));
}

TEST_F(DocumentIndexerTest, ItemContextSteps)
{
    tm_DocumentIndexer indexer;
    const auto predesigned = registry().predesignedCollection();
    auto context = indexer.indexingContextForCollection(predesigned);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->createTablePrototype,
              QStringLiteral("CREATE VIRTUAL TABLE templates USING fts3(templateID text, templateText text, "
                             "tokenize=porter)"));

    // Several strings after the search-text key: the last one counts.
    QByteArray bytes = coltest::nativeTemplate(QStringLiteral("one"));
    const QByteArray marker = "<string>one</string>";
    ASSERT_TRUE(bytes.contains(marker)) << bytes.left(2000).toStdString();
    bytes.replace(marker, QByteArray(marker + "<string>two</string><string>three</string>"));
    writeFile(shared("Predesigned/Holiday/many.plwx"), bytes);
    auto item = predesigned->dataSource()->createItemForPath(shared("Predesigned/Holiday/many.plwx"));
    auto many = indexer.contextForItem(item, *context);
    ASSERT_TRUE(many);
    indexer.populateItemContext(*many);
    EXPECT_EQ(many->itemID, QStringLiteral("Holiday/many.plwx"));
    EXPECT_EQ(many->itemText, QStringLiteral("three"));

    // Sibling-format files are read as a stream up to the end of the first search text.
    const struct
    {
        const char* file;
        std::optional<QString> text;
    } siblings[] = {{"Predesigned/Birthday/party.cvx", QStringLiteral("garden party invitation summer")},
                    {"Predesigned/Holiday/Winter/twice.cvx", QStringLiteral("first bold")},
                    {"Predesigned/Holiday/Winter/none.cvx", std::nullopt}};
    for (const auto& sibling : siblings) {
        auto itemContext = indexer.contextForItem(
            predesigned->dataSource()->createItemForPath(shared(sibling.file)), *context);
        indexer.populateItemContext(*itemContext);
        EXPECT_TRUE(itemContext->itemID) << sibling.file;
        EXPECT_EQ(itemContext->itemText, sibling.text) << sibling.file;
    }

    // A template outside the collection's folder gets no identifier, so no row.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.path() + QStringLiteral("/x.plwx"), coltest::nativeTemplate(QStringLiteral("x")));
    auto outside = indexer.contextForItem(
        predesigned->dataSource()->createItemForPath(elsewhere.path() + QStringLiteral("/x.plwx")), *context);
    indexer.populateItemContext(*outside);
    EXPECT_FALSE(outside->itemID);
    EXPECT_EQ(outside->itemText, QStringLiteral("x"));
    EXPECT_FALSE(indexer.contextForItem(nullptr, *context));
}

TEST_F(DocumentIndexerTest, StopRequestedBeforeTheRunLeavesEmptyIndexes)
{
    tm_DocumentIndexer indexer;
    indexer.setShouldTerminate(true);
    indexer.indexCollections(roots());
    EXPECT_EQ(indexer.collectionsIndexed(), 0);
    EXPECT_FALSE(indexer.isProcessing());
    EXPECT_TRUE(rowsOf(shared("Blanks.index")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(shared("Predesigned.index")));
}

TEST_F(DocumentIndexerTest, WindowShowsProgressAndEndsWithDone)
{
    tm_DocumentIndexerController window;
    window.setCollections(roots());
    EXPECT_EQ(window.button()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.progressIndicator()->value(), 0);
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!window.isDone() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    window.updateProgress();
    ASSERT_TRUE(window.isDone());
    EXPECT_EQ(window.button()->text(), QStringLiteral("Done"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Indexing Complete"));
    EXPECT_EQ(window.progressIndicator()->value(), window.progressIndicator()->maximum());
    EXPECT_EQ(rowsOf(shared("Predesigned.index")), kPredesignedRows);
    window.grab().save(pwtest::outputPath(QStringLiteral("designer/tm_DocumentIndexer.png")));
    window.button()->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DocumentIndexerTest, WindowClosesItselfWhenAskedAndRefusesToCloseWhileIndexing)
{
    tm_DocumentIndexerController window;
    window.setShouldCloseWhenDone(true);
    // Enough templates that the run outlasts the first close request.
    const QByteArray bytes = coltest::nativeTemplate(QStringLiteral("many"));
    for (int i = 0; i < 400; ++i)
        writeFile(shared("Predesigned/Many/") + QStringLiteral("t%1.plwx").arg(i), bytes);
    window.setCollections(roots());
    window.show();
    window.close();
    if (!window.isDone()) {
        EXPECT_TRUE(window.isVisible());
    }
    QElapsedTimer clock;
    clock.start();
    while (window.isVisible() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isDone());
}

TEST_F(DocumentIndexerTest, CommandLineActionIndexesTheBundle)
{
    // A bundle of its own: the program's settings with the template folders above, its resources.
    QVariantMap info = pf::PropertyList::readFile(QStringLiteral(PW_SOURCE_BUNDLE_DIR "/Info.plist"))
                           .value_or(QVariant())
                           .toMap();
    ASSERT_FALSE(info.isEmpty());
    info.insert(QStringLiteral("TemplateCollectionsInfo"), mInfo);
    ASSERT_TRUE(pf::PropertyList::writeFile(info, mBundle.path() + QStringLiteral("/Info.plist")));
    ASSERT_TRUE(QFile::link(QStringLiteral(PW_SOURCE_BUNDLE_DIR "/Resources"),
                            mBundle.path() + QStringLiteral("/Resources")));
    QDir().mkpath(mBundle.path() + QStringLiteral("/home"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLUMEWICK_BUNDLE"), mBundle.path());
    environment.insert(QStringLiteral("HOME"), mBundle.path() + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mBundle.path() + QStringLiteral("/home/.config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PW_PLUMEWICK_EXECUTABLE),
                  {QStringLiteral("-action"), QStringLiteral("indexLayouts")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Indexing Complete"))) << out.toStdString();
    EXPECT_EQ(rowsOf(shared("Predesigned.index")), kPredesignedRows);
    EXPECT_EQ(rowsOf(shared("Blanks.index")).size(), 1);
}
