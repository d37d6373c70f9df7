// A 20-panel project with 50 sites per panel written to the native format and read back (checked to
// write the same text again, repeated to show the spread of the runs), beside pugixml parsing and
// serialising the same text alone. The project's pictures carry colour sets and its body texts real
// text (stored as rich text), which the reader turns into model objects; BM_ReadRatio therefore sets the
// read into our model beside pugixml reading the same text into a plain tree of names, attributes and
// text, both in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/device/ColorArrays.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "ThreadTime.h"
#include "RunCounts.h"

namespace {

constexpr uint32_t kPanels = 20;
constexpr int kSitesPerPanel = 50;

std::unique_ptr<dm_MWModel> makeProject()
{
    auto model =
        dm_MWModelRegistry::TheRegistry().MakeModel(dm_MWModelRegistry::FourCharCode("MWSN"), 2, QString());
    model->SetPanelCount(kPanels);
    for (uint32_t p = 0; p < kPanels; ++p) {
        HORef<SPanel> panel = model->BuildBlankPanel();
        for (int s = 0; s < kSitesPerPanel; ++s) {
            HORef<SSite> site;
            switch (s % 3) {
            case 0: {
                site = HORef<SSite>(new SSiteGraphic(SSite::kGraphicKind));
                (void)site->GetGraphic().SetNames("Rose caf\xc3\xa9", "Flowers:roses.eps");
                // Half the pictures in their own colours, half through a numbered colour set.
                if (s % 2 == 0)
                    site->SetColorSet(0, {}, 0);
                else
                    site->SetColorSet(24, {}, kNumberedColorsetId);
                break;
            }
            case 1:
                site = HORef<SSite>(new SSiteGraphic(SSite::kBasicShapeKind));
                site->SetGradientData({1, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2, 45, 50, 50});
                break;
            default: {
                auto* text = new SSiteBodyText();
                text->SetText(QStringLiteral("Greetings from the seaside, with love from all of us"));
                site = HORef<SSite>(text);
                break;
            }
            }
            site->GetSiteStruct().placement.length = uint16_t(100 + s);
            site->GetSiteStruct().placement.pivot = {int16_t(s), int16_t(-s)};
            panel->GetSiteList().push_back(site);
        }
        model->SetPanel(panel, p);
    }
    return model;
}

std::unique_ptr<xml_Document> formatted(dm_MWModel& model)
{
    auto document = xml_DOMImpl::CreateXMLDocument(QString::fromLatin1(xml_Key::kDocumentRootTag),
                                                   {{QStringLiteral("modelType"), QStringLiteral("MWSN")}});
    document->getDocumentElement().appendChild(
        document->createElement(QString::fromLatin1(xml_Key::kResourceTag)));
    model.Format(document.get(), "bench", 0);
    return document;
}

std::unique_ptr<dm_MWModel> readBack(const QByteArray& bytes, OSType modelType)
{
    auto document = xml_DOMImpl::CreateXMLDocument(bytes);
    auto read = dm_MWModelRegistry::TheRegistry().MakeModel(modelType, 2, QString());
    read->Parse(document.get(), QStringLiteral("/tmp/bench.plwx"), 0);
    return read;
}

// The spread of the repetitions, as a share of their median: large on a machine whose runs fall into
// two speeds, whose repetitions then also show as two groups.
double Spread(const std::vector<double>& times)
{
    if (times.empty())
        return 0;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    return median > 0 ? (sorted.back() - sorted.front()) / median : 0;
}

void BM_NativeRoundTrip(benchmark::State& state)
{
    const auto model = makeProject();
    const QByteArray written = formatted(*model)->getDataRef();
    // The model read back must write the same text as the one written; a round trip that loses
    // anything would otherwise only get faster.
    if (formatted(*readBack(written, model->GetModelType()))->getDataRef() != written) {
        state.SkipWithError("the model read back differs from the one written");
        return;
    }
    for (auto _ : state) {
        const QByteArray bytes = formatted(*model)->getDataRef();
        auto read = readBack(bytes, model->GetModelType());
        benchmark::DoNotOptimize(read->GetPanelCount());
    }
    state.counters["bytes"] = double(written.size());
}
BENCHMARK(BM_NativeRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(benchrun::count(10))
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ComputeStatistics("spread", Spread, benchmark::StatisticUnit::kPercentage);

// The steps of the round trip on their own.
void BM_StepWriteTree(benchmark::State& state)
{
    const auto model = makeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(formatted(*model));
}
BENCHMARK(BM_StepWriteTree)->Unit(benchmark::kMillisecond);

void BM_StepSerialise(benchmark::State& state)
{
    const auto model = makeProject();
    const auto document = formatted(*model);
    for (auto _ : state)
        benchmark::DoNotOptimize(document->getDataRef());
}
BENCHMARK(BM_StepSerialise)->Unit(benchmark::kMillisecond);

void BM_StepParse(benchmark::State& state)
{
    const auto model = makeProject();
    const QByteArray bytes = formatted(*model)->getDataRef();
    for (auto _ : state)
        benchmark::DoNotOptimize(xml_DOMImpl::CreateXMLDocument(bytes));
}
BENCHMARK(BM_StepParse)->Unit(benchmark::kMillisecond);

void BM_StepReadModel(benchmark::State& state)
{
    const auto model = makeProject();
    const auto document = xml_DOMImpl::CreateXMLDocument(formatted(*model)->getDataRef());
    for (auto _ : state) {
        auto read = dm_MWModelRegistry::TheRegistry().MakeModel(model->GetModelType(), 2, QString());
        read->Parse(document.get(), QStringLiteral("/tmp/bench.plwx"), 0);
        benchmark::DoNotOptimize(read->GetPanelCount());
    }
}
BENCHMARK(BM_StepReadModel)->Unit(benchmark::kMillisecond);

// Collects pugixml's output in one string of the text's size.
class StringWriter : public pugi::xml_writer
{
public:
    explicit StringWriter(std::size_t size) { mText.reserve(size); }
    void write(const void* data, size_t size) override { mText.append(static_cast<const char*>(data), size); }
    [[nodiscard]] std::size_t size() const { return mText.size(); }

private:
    std::string mText;
};

void BM_PugixmlParseAndSerialiseOnly(benchmark::State& state)
{
    const auto model = makeProject();
    const QByteArray bytes = formatted(*model)->getDataRef();
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_buffer(bytes.constData(), size_t(bytes.size()),
                             pugi::parse_default & ~pugi::parse_escapes);
        StringWriter out(std::size_t(bytes.size()));
        document.save(out, "", pugi::format_raw | pugi::format_no_escapes);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_PugixmlParseAndSerialiseOnly)->Unit(benchmark::kMillisecond);

// An element as plain values: what a reader without a model keeps of the text.
struct PlainNode
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<PlainNode> children;
};

void copyInto(const pugi::xml_node& from, PlainNode& to)
{
    to.name = from.name();
    for (const pugi::xml_attribute& attribute : from.attributes())
        to.attributes.emplace_back(attribute.name(), attribute.value());
    for (const pugi::xml_node& child : from.children()) {
        if (child.type() == pugi::node_element) {
            to.children.emplace_back();
            copyInto(child, to.children.back());
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            to.text += child.value();
        }
    }
}

PlainNode plainTree(const QByteArray& bytes)
{
    pugi::xml_document document;
    document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default & ~pugi::parse_escapes);
    PlainNode root;
    copyInto(document.document_element(), root);
    return root;
}

void BM_PugixmlReadIntoPlainTree(benchmark::State& state)
{
    const auto model = makeProject();
    const QByteArray bytes = formatted(*model)->getDataRef();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainTree(bytes));
}
BENCHMARK(BM_PugixmlReadIntoPlainTree)->Unit(benchmark::kMillisecond);

// The text read into our model (parse and model read) over pugixml reading it into a plain tree, in
// turn in one run; "ratio" is the first's thread time over the second's.
void BM_ReadRatio(benchmark::State& state)
{
    const auto model = makeProject();
    const QByteArray bytes = formatted(*model)->getDataRef();
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        ours += secondsOf([&] { benchmark::DoNotOptimize(readBack(bytes, model->GetModelType())); });
        plain += secondsOf([&] { benchmark::DoNotOptimize(plainTree(bytes)); });
    }
    state.counters["model_ms"] = 1000 * ours / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_ReadRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(20))
    ->Repetitions(benchrun::count(5));

} // namespace
