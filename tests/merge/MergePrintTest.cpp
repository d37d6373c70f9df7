#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <poppler-qt6.h>

#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>

#include "document/mw_Document.h"
#include "document/mw_MergeSettings.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_MWModel.h"
#include "support/SampleProject.h"

namespace {

constexpr double kPointsPerUnit = 72.0 / 256.0;

// A one-page project whose only site is a text holding two merge fields.
std::unique_ptr<mw_Document> letterDocument()
{
    std::unique_ptr<dm_MWModel> model = pwtest::makeSampleProject(1, 0);
    HORef<SPanel> panel = model->GetPanel(0);
    const SPanel::PanelStruct& record = panel->GetPanelStruct();
    auto* text =
        new SSiteBodyText(SSite::kBodyTextKind, 0, APoint{0, 0}, uint16_t(record.layoutWidth * 3 / 4),
                          uint16_t(record.layoutHeight / 3), 0, "");
    text->SetText(QStringLiteral("Dear <<Name>> of <<City>>"));
    panel->GetSiteList().push_back(HORef<SSite>(text));
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(std::move(model), QStringLiteral("/projects/letter.plwx"));
    return document;
}

// One PDF page per call of `page`, each drawn with the panel's print or screen drawing.
QStringList printedTexts(mw_Document& document, int pages, const std::function<void(int)>& page,
                         mw_Panel::DrawPurpose purpose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("merge.pdf");
    const auto& panel = document.panels().front();
    const QRectF placement = panel->placement();
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(placement.size() * kPointsPerUnit, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            page(i);
            painter.save();
            painter.scale(kPointsPerUnit, kPointsPerUnit);
            painter.translate(-placement.topLeft());
            panel->draw(painter, purpose);
            painter.restore();
        }
    }
    QStringList texts;
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf)
        return texts;
    for (int i = 0; i < pdf->numPages(); ++i)
        texts.append(pdf->page(i)->text(QRectF()).simplified());
    return texts;
}

} // namespace

TEST(MergePrint, ScreenShowsFieldNamesAndEveryRecordPrintsOnce)
{
    const std::unique_ptr<mw_Document> document = letterDocument();
    EXPECT_EQ(printedTexts(
                  *document, 1, [](int) {}, mw_Panel::DrawPurpose::Screen),
              QStringList{"Dear <<Name>> of <<City>>"});

    constexpr int kRecords = 1000;
    QVariantList records;
    for (int i = 0; i < kRecords; ++i)
        records.append(QVariantMap{{"Name", QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))},
                                   {"City", QString::fromUtf8("\xC5\x81\xC3\xB3\xC5\xBA %1").arg(i)}});
    auto settings = std::make_shared<mw_MergeSettings>();
    settings->setMergeFields({"Name", "City"});
    settings->setMergeRecords(records);
    document->setMergeSettings(settings);

    const QStringList pages = printedTexts(
        *document, kRecords, [&](int i) { document->populateMergeInfoFieldValuesForRecordAtIndex(i); },
        mw_Panel::DrawPurpose::Print);
    ASSERT_EQ(pages.size(), kRecords);
    QSet<QString> seen;
    for (int i = 0; i < kRecords; ++i) {
        const QString expected = QStringLiteral("Dear P%1 of ").arg(i, 4, 10, QLatin1Char('0')) +
                                 QString::fromUtf8("\xC5\x81\xC3\xB3\xC5\xBA %1").arg(i);
        EXPECT_EQ(pages.at(i), expected) << i;
        seen.insert(pages.at(i));
    }
    EXPECT_EQ(seen.size(), kRecords);
    // The screen still shows the names.
    EXPECT_EQ(printedTexts(
                  *document, 1, [](int) {}, mw_Panel::DrawPurpose::Screen),
              QStringList{"Dear <<Name>> of <<City>>"});
}
