// Reading RTF of 1 to 50 MB as a word processor writes it: a font and colour table, paragraphs of
// styled runs, accented letters as \'hh and \uN, tab stops, now and then a small table, and photos as hex. The reader
// should take time in proportion to the bytes: "time_per_byte" stays flat from the smallest to the
// largest.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "platform/RtfReader.h"
#include "RunCounts.h"

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

QByteArray paragraph(int n)
{
    static const char* const words[] = {"Dear", "friends", "the", "garden", "party", "will", "be", "held",
                                        "on", "Saturday", "afternoon", "under", "the", "old", "oak"};
    QByteArray p = "\\pard\\plain\\s0\\ql\\li0\\ri0\\sa120\\tx720\\tx1440\\f0\\fs24\\cf1 ";
    for (int w = 0; w < 40; ++w) {
        const int k = (n * 7 + w) % 15;
        if (w % 9 == 3)
            p += "{\\b\\cf2 ";
        if (w % 11 == 5)
            p += "{\\i\\f1\\fs28 ";
        p += words[k];
        if (w % 9 == 3)
            p += "}";
        if (w % 11 == 5)
            p += "}";
        p += w % 13 == 7 ? " caf\\'e9 " : w % 17 == 8 ? " \\u8217\\'92s " : " ";
        if (w % 19 == 18)
            p += "\\tab ";
    }
    p += "\\par\n";
    if (n % 20 == 10) {
        // A small photo as hex, as word processors embed them: about two thirds of a real file's bytes.
        p += "{\\*\\shppict{\\pict\\pngblip\\picw2000\\pich1500\\picwgoal1134\\pichgoal850\n";
        for (int line = 0; line < 128; ++line) {
            for (int b = 0; b < 64; ++b)
                p += "0123456789abcdef"[(n + line * 7 + b * 13) % 16];
            p += '\n';
        }
        p += "}}\n";
    }
    if (n % 50 == 49)
        p += "\\trowd\\cellx2000\\cellx4000\\cellx6000 \\intbl One\\cell Two\\cell Three\\cell\\row\n"
             "\\trowd\\cellx2000\\cellx4000\\cellx6000 \\intbl 1\\cell 2\\cell 3\\cell\\row\\pard\n";
    return p;
}

QByteArray document(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\froman Times;}}\n"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green30\\blue40;}\n"
                     "{\\*\\generator Writer 3.1;}\\paperw12240\\paperh15840\\margl1440\\margr1440\n";
    rtf.reserve(bytes + 4096);
    for (int n = 0; rtf.size() < bytes; ++n)
        rtf += paragraph(n);
    rtf += "}";
    return rtf;
}

void BM_RtfRead(benchmark::State& state)
{
    const QByteArray rtf = document(state.range(0) * kMiB);
    for (auto _ : state) {
        QString error;
        const pf::AttributedString text = pf::RtfReader::read(rtf, &error);
        if (text.isNull())
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["time_per_byte"] = benchmark::Counter(double(rtf.size()) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A run that only checks the benchmark still works reads the smallest.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int64_t megabytes : {1, 10, 50})
        if (megabytes == 1 || !benchrun::once())
            benchmark->Arg(megabytes);
}
BENCHMARK(BM_RtfRead)
    ->ArgName("MB")
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(3));

} // namespace
