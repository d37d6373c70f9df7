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
#include "engine/core/CalclibPlacement.h"
#include "model/dm_MWModel.h"
#include "support/SampleProject.h"

namespace {

constexpr double kPointsPerUnit = 72.0 / 256.0;

// A one-page project whose only site is the text on a ring around the page's middle.
std::unique_ptr<mw_Document> arcDocument(const QString& text)
{
    std::unique_ptr<dm_MWModel> model = pwtest::makeSampleProject(1, 0);
    HORef<SPanel> panel = model->GetPanel(0);
    const SPanel::PanelStruct& record = panel->GetPanelStruct();
    auto* site = new SSiteBodyText(SSite::kBodyTextKind, 0, APoint{0, 0}, uint16_t(record.layoutWidth / 2),
                                   uint16_t(record.layoutHeight / 2), 0, "");
    Placement arc = site->GetSiteStruct().placement;
    arc.type = Placement::kClockwiseArc;
    arc.breadth = 384;
    arc.angleRange = 0x6000;
    Calclib::SetArcPlacementLength(&arc, 1024);
    site->SetPlacement(arc);
    site->SetText(text);
    panel->GetSiteList().push_back(HORef<SSite>(site));
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(std::move(model), QStringLiteral("/projects/ring.plwx"));
    return document;
}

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
std::unique_ptr<Poppler::Document> printed(mw_Document& document, int pages,
                                           const std::function<void(int)>& page,
                                           mw_Panel::DrawPurpose purpose, const QString& path)
{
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
    return Poppler::Document::load(path);
}

QStringList printedTexts(mw_Document& document, int pages, const std::function<void(int)>& page,
                         mw_Panel::DrawPurpose purpose)
{
    QTemporaryDir dir;
    QStringList texts;
    const std::unique_ptr<Poppler::Document> pdf =
        printed(document, pages, page, purpose, dir.filePath(QStringLiteral("merge.pdf")));
    if (!pdf)
        return texts;
    for (int i = 0; i < pdf->numPages(); ++i)
        texts.append(pdf->page(i)->text(QRectF()).simplified());
    return texts;
}

// A one-page project whose only site is an address text of three lines in a box of `height` units.
std::unique_ptr<mw_Document> addressDocument(uint16_t height)
{
    std::unique_ptr<dm_MWModel> model = pwtest::makeSampleProject(1, 0);
    HORef<SPanel> panel = model->GetPanel(0);
    auto* text = new SSiteBodyText(SSite::kBodyTextKind, 0, APoint{0, 0}, 640, height, 0, "");
    text->SetText(QStringLiteral("<<Name>>\n<<Street>>\n<<City>>"));
    panel->GetSiteList().push_back(HORef<SSite>(text));
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(std::move(model), QStringLiteral("/projects/address.plwx"));
    return document;
}

} // namespace

// An address that takes more lines than its box holds prints whole in smaller type inside the box; one
// that would need type below the floor is cut at the box and named as not fitting.
TEST(MergePrint, AnAddressLongerThanItsBoxIsFittedInside)
{
    constexpr uint16_t kBoxHeight = 180;
    const std::unique_ptr<mw_Document> document = addressDocument(kBoxHeight);
    auto settings = std::make_shared<mw_MergeSettings>();
    settings->setMergeFields({"Name", "Street", "City"});
    settings->setMergeRecords({
        QVariantMap{{"Name", "Ann Lee"}, {"Street", "4 Elm Road"}, {"City", "Leeds"}},
        QVariantMap{{"Name", "Bo Berg"}, {"Street", "Flat 2\n14 Mill Lane"}, {"City", "Bergen"}},
        QVariantMap{{"Name", "Cy Cole"}, {"Street", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"}, {"City", "Cork"}},
    });
    document->setMergeSettings(settings);

    QTemporaryDir dir;
    const std::unique_ptr<Poppler::Document> pdf = printed(
        *document, 3, [&](int i) { document->populateMergeInfoFieldValuesForRecordAtIndex(i); },
        mw_Panel::DrawPurpose::Print, dir.filePath(QStringLiteral("addresses.pdf")));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 3);
    const double boxHeight = kBoxHeight * kPointsPerUnit;
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(i);
        const auto words = page->textList();
        QStringList texts;
        double top = 1e9;
        double bottom = -1e9;
        for (const auto& word : words) {
            texts.append(word->text());
            top = std::min(top, word->boundingBox().top());
            bottom = std::max(bottom, word->boundingBox().bottom());
        }
        EXPECT_EQ(texts.join(u' '), i == 0 ? QStringLiteral("Ann Lee 4 Elm Road Leeds")
                                          : QStringLiteral("Bo Berg Flat 2 14 Mill Lane Bergen"));
        EXPECT_LE(bottom - top, boxHeight) << "record " << i;
    }
    // The third needs type too small to read: it keeps the floor and is cut at its box.
    EXPECT_EQ(document->mergeRecordsThatDoNotFit(), QList<int>{2});
    EXPECT_EQ(document->mergeRecordTitle(2), QStringLiteral("Cy Cole"));
}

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

TEST(MergePrint, ArcTextPrintsTheRecordsValues)
{
    const auto pageImage = [](mw_Document& document, mw_Panel::DrawPurpose purpose) {
        QTemporaryDir dir;
        const std::unique_ptr<Poppler::Document> pdf = printed(
            document, 1, [](int) {}, purpose, dir.filePath(QStringLiteral("ring.pdf")));
        const std::unique_ptr<Poppler::Page> page = pdf ? pdf->page(0) : nullptr;
        return page ? page->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32) : QImage();
    };
    const std::unique_ptr<mw_Document> merged = arcDocument(QStringLiteral("Dear <<Name>>"));
    auto settings = std::make_shared<mw_MergeSettings>();
    settings->setMergeFields({QStringLiteral("Name")});
    settings->setMergeRecords({QVariantMap{{QStringLiteral("Name"), QStringLiteral("Ada")}}});
    merged->setMergeSettings(settings);
    const std::unique_ptr<mw_Document> typed = arcDocument(QStringLiteral("Dear Ada"));
    const std::unique_ptr<mw_Document> names = arcDocument(QStringLiteral("Dear <<Name>>"));

    const QImage print = pageImage(*merged, mw_Panel::DrawPurpose::Print);
    ASSERT_FALSE(print.isNull());
    EXPECT_EQ(print, pageImage(*typed, mw_Panel::DrawPurpose::Print)) << "the value in the field's place";
    EXPECT_NE(print, pageImage(*names, mw_Panel::DrawPurpose::Print));
    EXPECT_EQ(pageImage(*merged, mw_Panel::DrawPurpose::Screen),
              pageImage(*names, mw_Panel::DrawPurpose::Screen))
        << "the screen shows the field's name";
    int inked = 0;
    for (int y = 0; y < print.height(); ++y)
        for (int x = 0; x < print.width(); ++x)
            inked += print.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 50) << "the text printed";
}
