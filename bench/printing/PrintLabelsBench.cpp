// A 30-up sheet of text labels printed to PDF through the label view and the page loop: 1,000 merge
// records on 34 pages. Beside it, a PDF writer drawing the same texts at the same places.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "printing/PrintInfo.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/mw_PrintCoordinator.h"
#include "printing/prn_PrintDocument.h"
#include "printing/prn_PrintSink.h"

namespace {

constexpr int kRecords = 1000;
constexpr int kAcross = 3;
constexpr int kDown = 10;
const QRectF kLabel(0, 0, 672, 256);
constexpr double kLeft = 48;
constexpr double kTop = 128;
constexpr double kPitch = 32;

QString labelText(int record)
{
    return QStringLiteral("Person %1\n%1 Main Street\nSpringfield 12345").arg(record);
}

QFont labelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    return font;
}

// One text label; every record is a new address.
class AddressLabels : public prn_PrintDocument
{
public:
    int panelCount() const override { return 1; }
    QRectF panelPlacement(int) const override { return kLabel; }
    QSizeF panelFaceDimensions(int) const override { return kLabel.size(); }
    void drawPanel(int, QPainter& painter, const PrintInfo&) override
    {
        painter.setFont(labelFont());
        painter.drawText(kLabel.adjusted(24, 16, -24, -16), Qt::AlignLeft | Qt::AlignVCenter,
                         labelText(mRecord));
    }
    uint32_t projectMask() const override { return 128; }
    int cardType() const override { return -1; }
    bool isDoubleSided() const override { return false; }
    QVariantMap documentSettings() const override
    {
        return {{"numberAcross", kAcross},   {"numberDown", kDown}, {"topMargin", kTop},
                {"bottomMargin", kTop},      {"leftMargin", kLeft}, {"rightMargin", kLeft},
                {"horizontalPitch", kPitch}, {"verticalPitch", 0}};
    }
    bool supportsMerge() const override { return true; }
    int mergeRecordCount() const override { return kRecords; }
    mw_UnfilledMergeFields unfilledMergeFields() const override { return {}; }
    QStringList mergeRecordsThatDoNotFit() override { return {}; }
    void loadMergeRecord(int index) override { mRecord = index % kRecords; }
    void invalidateAllMessageCharts() override {}

private:
    int mRecord = 0;
};

void BM_LabelViewToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    AddressLabels document;
    int pages = 0;
    for (auto _ : state) {
        PrintInfo info;
        info.setJobDisposition(PrintInfo::JobDisposition::Save);
        info.setOutputFile(folder.filePath(QStringLiteral("labels.pdf")));
        mw_LabelPrintView view(&document);
        mw_PrintCoordinator coordinator(view, info);
        coordinator.setShowPrintPanel(false);
        coordinator.setSinkFactory([&](const PrintInfo& job) {
            auto writer = std::make_unique<QPdfWriter>(job.outputFile());
            return std::make_unique<prn_PrintSink>(std::move(writer));
        });
        if (!coordinator.run())
            state.SkipWithError("printing failed");
        pages = (kRecords + kAcross * kDown - 1) / (kAcross * kDown);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LabelViewToPdf)->Unit(benchmark::kMillisecond);

void BM_PdfWriterSameTexts(benchmark::State& state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        QPdfWriter writer(folder.filePath(QStringLiteral("plain.pdf")));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        const double scale = writer.resolution() / 256.0;
        for (int k = 0; k < kRecords; ++k) {
            const int onSheet = k % (kAcross * kDown);
            if (k > 0 && onSheet == 0)
                writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.translate(kLeft + (onSheet % kAcross) * (kPitch + kLabel.width()),
                              kTop + (onSheet / kAcross) * kLabel.height());
            painter.setClipRect(kLabel);
            painter.setFont(labelFont());
            painter.drawText(kLabel.adjusted(24, 16, -24, -16), Qt::AlignLeft | Qt::AlignVCenter,
                             labelText(k));
            painter.restore();
        }
    }
}
BENCHMARK(BM_PdfWriterSameTexts)->Unit(benchmark::kMillisecond);

} // namespace
