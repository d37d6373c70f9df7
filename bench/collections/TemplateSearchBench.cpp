// The project chooser's search over a generated tree of 10,000 templates in 12 categories: one call
// per search, as the chooser makes it, beside one query per category joined (the cost the chooser
// used to pay).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <QDir>
#include <QStringList>

#include "collections/col_Collection.h"
#include "collections/col_IndexDatabase.h"
#include "collections/col_TemplateCollectionDataSource.h"
#include "RunCounts.h"
#include "RunFolder.h"

namespace {

constexpr int kTemplates = 10000;
constexpr int kCategories = 12;
constexpr int kSubcategories = 4;
constexpr int kKeywordsPerTemplate = 6;
constexpr int kVocabulary = 300;

// Keywords by falling frequency: the first is in about 8 % of the templates, the last in a handful.
QStringList vocabulary()
{
    QStringList words{"card",      "birthday", "party",    "flowers", "wedding",    "holiday", "family",
                      "thank",     "summer",   "elegant",  "modern",  "invitation", "kids",    "photo",
                      "christmas", "label",    "calendar", "garden",  "baby",       "retro",   "gold",
                      "winter",    "balloons", "hearts",   "school",  "business",   "ocean",   "stars"};
    for (int i = int(words.size()); i < kVocabulary; ++i)
        words << QStringLiteral("motif%1").arg(i);
    return words;
}

struct Tree
{
    col_Collection::Ref root;
    QList<col_Collection::Ref> categories;
};

// Category folders on disk (the tree's outline) and an index of kTemplates rows, as the index builder
// writes it; the template files themselves are never read by a search.
Tree& tree()
{
    static Tree* made = [] {
        auto* result = new Tree;
        const QDir folder(benchrun::runFolder().path());
        const QString rootPath = folder.filePath(QStringLiteral("Templates"));
        for (int c = 0; c < kCategories; ++c)
            for (int s = 0; s < kSubcategories; ++s)
                QDir().mkpath(QStringLiteral("%1/Category %2/Sub %3").arg(rootPath).arg(c).arg(s));
        const QString indexPath = folder.filePath(QStringLiteral("Templates.index"));
        auto database = col_IndexDatabase::open(indexPath, col_IndexDatabase::Mode::Create);
        if (!database ||
            !database->execute(QStringLiteral("CREATE VIRTUAL TABLE templates USING "
                                              "fts3(templateID text, templateText text, tokenize=porter)")))
            qFatal("cannot make the index");
        const QStringList words = vocabulary();
        std::vector<double> weights;
        for (int rank = 0; rank < kVocabulary; ++rank)
            weights.push_back(1.0 / (rank + 30));
        std::mt19937 random(51);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        database->beginTransaction();
        for (int t = 0; t < kTemplates; ++t) {
            QStringList text;
            for (int k = 0; k < kKeywordsPerTemplate; ++k)
                text << words.at(pick(random));
            const QString identifier = QStringLiteral("Category %1/Sub %2/Template %3.plwx")
                                           .arg(t % kCategories)
                                           .arg((t / kCategories) % kSubcategories)
                                           .arg(t);
            database->execute(
                QStringLiteral("INSERT INTO templates (templateID, templateText) VALUES (?, ?)"),
                {identifier, text.join(QLatin1Char(' '))});
        }
        database->commit();
        database.reset();
        auto source = col_TemplateCollectionDataSource::dataSourceWithIndexDatabase(
            col_IndexDatabase::open(indexPath, col_IndexDatabase::Mode::ReadOnly), folder.path());
        result->root = source->collectionForPath(rootPath);
        result->categories = result->root->subcollections();
        // Every category's templates loaded, as once the chooser has shown them.
        for (const auto& category : result->categories)
            benchmark::DoNotOptimize(category->items());
        return result;
    }();
    return *made;
}

// From the broadest one-word query to one that finds nothing.
const QStringList& queries()
{
    static const QStringList list{QStringLiteral("card"),     QStringLiteral("birthday party"),
                                  QStringLiteral("flower*"),  QStringLiteral("winter"),
                                  QStringLiteral("motif250"), QStringLiteral("zebra")};
    return list;
}

void BM_ChooserSearch(benchmark::State& state)
{
    const QString& query = queries().at(state.range(0));
    state.SetLabel(query.toStdString());
    const auto& categories = tree().categories;
    qsizetype hits = 0;
    for (auto _ : state) {
        const auto found = col_Collection::itemsMatching(categories, query);
        hits = found.size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_ChooserSearch)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchrun::count(5))
    ->ReportAggregatesOnly(true);

// The same search made one query per category and joined.
void BM_SearchEachCategory(benchmark::State& state)
{
    const QString& query = queries().at(state.range(0));
    state.SetLabel(query.toStdString());
    const auto& categories = tree().categories;
    qsizetype hits = 0;
    for (auto _ : state) {
        QList<col_Collection::ItemRef> found;
        for (const auto& category : categories)
            found += category->itemsMatching(query);
        hits = found.size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SearchEachCategory)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(benchrun::count(5))
    ->ReportAggregatesOnly(true);

} // namespace
