// Reading large property lists beside a plain QXmlStreamReader pass over the same bytes, which is the
// least any reader of the XML has to spend.
#include <benchmark/benchmark.h>

#include <QString>
#include <QVariant>
#include <QXmlStreamReader>

#include "platform/PropertyList.h"
#include "RunCounts.h"

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

enum Shape
{
    kLongString,
    kLargeData,
    kManyKeys,
};

// One value of the shape, about the size asked for.
QVariant ValueOf(Shape shape, qsizetype bytes)
{
    switch (shape) {
    case kLongString: {
        QString text(bytes, u'a');
        // Markup and line breaks inside, so the reader meets references and more than one text run.
        for (qsizetype i = 0; i < text.size(); i += 997)
            text[i] = i % 2 ? u'&' : u'\n';
        return QVariantMap{{QStringLiteral("text"), text}};
    }
    case kLargeData: {
        QByteArray data(bytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i * 131);
        return QVariantMap{{QStringLiteral("data"), data}};
    }
    case kManyKeys: {
        QVariantMap map;
        for (qsizetype i = 0; i < bytes / 48; ++i)
            map.insert(QStringLiteral("key %1").arg(i, 8, 10, QLatin1Char('0')), QVariant(qint64(i)));
        return map;
    }
    }
    return {};
}

const QByteArray& Document(Shape shape, qsizetype bytes)
{
    static QByteArray documents[3];
    QByteArray& document = documents[shape];
    // A run that only checks the benchmark still works reads a small document of the shape.
    if (document.isEmpty())
        document = pf::PropertyList::write(ValueOf(shape, benchrun::once() ? bytes / 64 : bytes));
    return document;
}

void SetBytes(benchmark::State& state, const QByteArray& document)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * document.size());
    state.counters["MiB"] = double(document.size()) / kMiB;
}

void BM_ReadPropertyList(benchmark::State& state, Shape shape, qsizetype bytes)
{
    const QByteArray& document = Document(shape, bytes);
    for (auto _ : state) {
        QString error;
        std::optional<QVariant> value = pf::PropertyList::read(document, &error);
        if (!value) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        benchmark::DoNotOptimize(value);
    }
    SetBytes(state, document);
}

// Every token read and every text looked at, nothing kept.
void BM_PlainXmlPass(benchmark::State& state, Shape shape, qsizetype bytes)
{
    const QByteArray& document = Document(shape, bytes);
    for (auto _ : state) {
        QXmlStreamReader reader(document);
        qsizetype characters = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::Characters)
                characters += reader.text().size();
        if (reader.hasError()) {
            state.SkipWithError(qPrintable(reader.errorString()));
            return;
        }
        benchmark::DoNotOptimize(characters);
    }
    SetBytes(state, document);
}

#define PW_PROPERTY_LIST_CASE(shape, bytes)                                                                  \
    BENCHMARK_CAPTURE(BM_ReadPropertyList, shape, shape, bytes)->Unit(benchmark::kMillisecond);              \
    BENCHMARK_CAPTURE(BM_PlainXmlPass, shape, shape, bytes)->Unit(benchmark::kMillisecond)

PW_PROPERTY_LIST_CASE(kLongString, 64 * kMiB);
PW_PROPERTY_LIST_CASE(kLargeData, 32 * kMiB);
PW_PROPERTY_LIST_CASE(kManyKeys, 32 * kMiB);

} // namespace
