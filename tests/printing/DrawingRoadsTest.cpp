#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <set>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <QTextBlock>
#include <QThread>

#include "document/DocumentTestSupport.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SitePhotoFrame.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "export/js_JPEGSettings.h"
#include "export/ui_JPEGPreviewOperator.h"
#include "platform/Bundle.h"
#include "platform/TextAttributes.h"
#include "printing/PrintInfo.h"
#include "printing/prn_PrintSink.h"
#include "support/TestSupport.h"

// Every native document of the tests and every bundled template, drawn on the three roads a person sees
// it by: the page view, the printed PDF as a rasteriser draws it, and the JPEG export. They must agree.
namespace {

// 144 pixels per inch, a page view at twice its size on an ordinary screen: hairlines are whole pixels
// on every road, which rasterisers otherwise place differently. A banner or a poster is drawn smaller,
// at no more than kMostPixels.
constexpr double kScale = 2;
constexpr double kMostPixels = 4e6;
constexpr double kPointsPerUnit = 72.0 / mw_Panel::kUnitsPerInch;
// How far a channel may lie outside what the other drawing has around the same pixel.
constexpr int kChannelTolerance = 24;
constexpr double kAllowedDifference = 0.02;

struct Source
{
    QString path;
    QString name;
};

std::vector<Source> sources()
{
    std::vector<Source> found;
    const auto collect = [&found](const QString& root, const QString& prefix) {
        QDirIterator files(root, {QStringLiteral("*.plwx")}, QDir::Files, QDirIterator::Subdirectories);
        std::vector<Source> here;
        while (files.hasNext()) {
            const QString path = files.next();
            here.push_back({path, prefix + QDir(root).relativeFilePath(path).chopped(5)});
        }
        std::sort(here.begin(), here.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
        found.insert(found.end(), here.begin(), here.end());
    };
    collect(pwtest::fixturePath(QStringLiteral("document")), QStringLiteral("fixtures/"));
    collect(pf::Bundle::main().root() + QStringLiteral("/SharedSupport/Templates"),
            QStringLiteral("templates/"));
    return found;
}

// Device pixels per point for the panel.
double scaleFor(const QRectF& placement)
{
    const double points = placement.width() * placement.height() * kPointsPerUnit * kPointsPerUnit;
    return points > 0 ? std::min(kScale, std::sqrt(kMostPixels / points)) : kScale;
}

// The page view's cache of the panel: whole pixels that cover it, scaled to them across and down apart
// (so the two scales differ slightly), and the panel's units mapped onto them.
struct ScreenRaster
{
    QSize pixels;
    QTransform fromPanel;
};

ScreenRaster screenRaster(const mw_Panel& panel)
{
    const QRectF placement = panel.placement();
    const QSizeF points = placement.size() * kPointsPerUnit;
    const double scale = scaleFor(placement);
    const QSize pixels(std::max(1, int(std::ceil(points.width() * scale))),
                       std::max(1, int(std::ceil(points.height() * scale))));
    QTransform fromPanel;
    fromPanel.scale(pixels.width() / points.width() * kPointsPerUnit,
                    pixels.height() / points.height() * kPointsPerUnit);
    fromPanel.translate(-placement.left(), -placement.top());
    return {pixels, fromPanel};
}

// The page view's drawing: the panel on white, graphics drawn elsewhere waited for as the view waits.
QImage screenDrawing(const mw_Panel& panel)
{
    const ScreenRaster raster = screenRaster(panel);
    QImage image(raster.pixels, QImage::Format_RGB32);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        image.fill(Qt::white);
        const cf_PdfDrawing::ScreenDrawing screen;
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(raster.fromPanel);
            panel.drawFrom(painter, 0, QDeadlineTimer(QDeadlineTimer::Forever));
        }
        if (!screen.awaitsDrawings() || clock.hasExpired(60000))
            return image;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

// The panel printed alone on paper of its size, as the print job's device takes it, and rasterised.
QImage printedDrawing(const mw_Panel& panel, const QString& pdf)
{
    const QRectF placement = panel.placement();
    const QSizeF points = placement.size() * kPointsPerUnit;
    PrintInfo info;
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    info.setOutputFile(pdf);
    const bool landscape = points.width() > points.height();
    info.setPaper(QStringLiteral("Panel"), landscape ? points.transposed() : points);
    info.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    {
        const std::unique_ptr<prn_PrintSink> sink = prn_PrintSink::forPrintInfo(info);
        if (!sink || !sink->begin(info) || !sink->startPage())
            return {};
        QPainter& painter = sink->painter();
        painter.scale(sink->deviceScale().x() * kPointsPerUnit, sink->deviceScale().y() * kPointsPerUnit);
        painter.translate(-placement.topLeft());
        panel.draw(painter, mw_Panel::DrawPurpose::Print);
        if (!sink->end())
            return {};
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    if (!document)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    return page ? page->renderToImage(72 * scaleFor(placement), 72 * scaleFor(placement))
                      .convertToFormat(QImage::Format_RGB32)
                : QImage();
}

// File > Save as JPEG at the same size: the drawing the export encodes (the encoding has tests of its own;
// its colour subsampling would blur one-pixel coloured lines).
QImage exportedDrawing(mw_Document& document, uint32_t index)
{
    const QRectF placement = document.panels()[index]->placement();
    js_JPEGSettings settings = js_JPEGSettings::settingsWithScreenSize(1);
    settings.pixWidth = float(placement.width() * kPointsPerUnit);
    settings.pixHeight = float(placement.height() * kPointsPerUnit);
    settings.enResolution = float(72 * scaleFor(placement));
    return ui_JPEGPreviewOperator::renderPanel(settings, document.modelToDraw(), index)
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels the roads may draw differently: an empty photo frame shows its photo picture on screen only.
QImage screenOnlyPixels(const mw_Panel& panel)
{
    const ScreenRaster raster = screenRaster(panel);
    QImage mask(raster.pixels, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setTransform(raster.fromPanel);
    for (const auto& site : panel.sites()) {
        const auto* frame = dynamic_cast<const mw_SitePhotoFrame*>(site.get());
        if (!frame || !frame->photoPath().isEmpty())
            continue;
        const QRectF bounds = panel.transformRectToPanelFromLegacyPanel(site->placement()->bounds());
        painter.fillRect(bounds.adjusted(-4, -4, 4, 4), Qt::white);
    }
    return mask;
}

// Whether the pixel agrees with the other drawing at the same place: each channel within the range that
// drawing has within one pixel, widened by the tolerance. Edges fall on neighbouring pixels, and a
// rasteriser that snaps a hairline to whole pixels blends it differently.
bool agrees(QRgb pixel, const QImage& other, int x, int y)
{
    const auto channel = [](QRgb rgb, int k) { return int((rgb >> (16 - 8 * k)) & 0xFF); };
    const QRgb same = reinterpret_cast<const QRgb*>(other.constScanLine(y))[x];
    bool close = true;
    for (int k = 0; k < 3 && close; ++k)
        close = std::abs(channel(pixel, k) - channel(same, k)) <= kChannelTolerance;
    if (close)
        return true;
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    for (int by = std::max(0, y - 1); by <= std::min(other.height() - 1, y + 1); ++by) {
        const auto* row = reinterpret_cast<const QRgb*>(other.constScanLine(by));
        for (int bx = std::max(0, x - 1); bx <= std::min(other.width() - 1, x + 1); ++bx)
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], channel(row[bx], k));
                high[k] = std::max(high[k], channel(row[bx], k));
            }
    }
    for (int k = 0; k < 3; ++k)
        if (channel(pixel, k) < low[k] - kChannelTolerance || channel(pixel, k) > high[k] + kChannelTolerance)
            return false;
    return true;
}

// The share of pixels of `a` that disagree with `b`, over their common area outside the mask; the
// disagreeing pixels are marked red in `marks`.
double differingShare(const QImage& a, const QImage& b, const QImage& mask, QImage* marks = nullptr)
{
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    if (width <= 0 || height <= 0)
        return 1;
    qint64 differing = 0;
    qint64 compared = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* same = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        const uchar* masked = y < mask.height() ? mask.constScanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            if (masked && x < mask.width() && masked[x])
                continue;
            ++compared;
            // Most pixels are the same: the neighbourhood is looked at only where they are not.
            if (row[x] == same[x] || agrees(row[x], b, x, y))
                continue;
            ++differing;
            if (marks)
                marks->setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return compared ? double(differing) / double(compared) : 0;
}

double disagreement(const QImage& a, const QImage& b, const QImage& mask)
{
    return std::max(differingShare(a, b, mask), differingShare(b, a, mask));
}

// The document as a save writes it, with the resource ids that each save makes afresh numbered in the
// order they appear; drawing on any road must leave it as it was.
QByteArray savedBytes(mw_Document& document)
{
    QString text =
        QString::fromUtf8(pwtest::projectBytes(*document.writableModel(pwtest::ModelWriteAccess::key())));
    static const QRegularExpression uuid(
        QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
    QHash<QString, int> numbers;
    QString numbered;
    qsizetype from = 0;
    for (auto it = uuid.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto known = numbers.constFind(match.captured());
        const int number =
            known != numbers.cend() ? *known : *numbers.insert(match.captured(), int(numbers.size()));
        numbered += QStringView(text).mid(from, match.capturedStart() - from);
        numbered += QStringLiteral("id%1").arg(number);
        from = match.capturedEnd();
    }
    numbered += QStringView(text).mid(from);
    return numbered.toUtf8();
}

// Where two byte strings first differ, with some text around it; empty when they are equal.
std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return {};
    const auto around = [at](const QByteArray& bytes) {
        return bytes.mid(std::max<qsizetype>(0, at - 60), 120);
    };
    return "at byte " + std::to_string(at) + ":\n" + around(a).toStdString() + "\n" + around(b).toStdString();
}

// The documents are shared among the test shards.
constexpr int kGroups = 8;

class DrawingRoads : public ::testing::TestWithParam<int>
{
};

// Also: drawing on the three roads leaves the document as a save writes it, byte for byte.
TEST_P(DrawingRoads, ScreenPrintAndExportAgree)
{
    const std::vector<Source> all = sources();
    ASSERT_GT(all.size(), 200u);
    const QString folder = pwtest::outputPath(QStringLiteral("roads/"));
    QFile report(folder + QStringLiteral("report-%1.txt").arg(GetParam()));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&report);
    for (size_t at = size_t(GetParam()); at < all.size(); at += kGroups) {
        const Source& source = all[at];
        mw_Document document;
        pf::Document::Error error;
        ASSERT_TRUE(document.readFromUrl(QUrl::fromLocalFile(source.path),
                                         document.documentTypes().defaultType(), &error))
            << source.name.toStdString() << ": " << error.reason.toStdString();
        const QByteArray saved = savedBytes(document);
        for (size_t index = 0; index < document.panels().size(); ++index) {
            const mw_Panel& panel = *document.panels()[index];
            const QString what = QStringLiteral("%1 panel %2").arg(source.name).arg(index + 1);
            const QString stem = folder + QString(what).replace(QLatin1Char('/'), QLatin1Char('_'));
            const QImage screen = screenDrawing(panel);
            const QImage printed = printedDrawing(panel, stem + QStringLiteral(".pdf"));
            const QImage exported = exportedDrawing(document, uint32_t(index));
            ASSERT_FALSE(printed.isNull()) << what.toStdString();
            ASSERT_FALSE(exported.isNull()) << what.toStdString();
            const QImage mask = screenOnlyPixels(panel);
            const double print = disagreement(screen, printed, mask);
            const double jpeg = disagreement(screen, exported, mask);
            out << what
                << QStringLiteral(": print %1 %, export %2 %\n")
                       .arg(print * 100, 0, 'f', 2)
                       .arg(jpeg * 100, 0, 'f', 2);
            if (print > kAllowedDifference || jpeg > kAllowedDifference) {
                screen.save(stem + QStringLiteral("-screen.png"));
                printed.save(stem + QStringLiteral("-print.png"));
                exported.save(stem + QStringLiteral("-export.png"));
                // Where they differ, in red over the screen's drawing.
                for (const auto& [other, suffix] : {std::pair{&printed, "-print-differs.png"},
                                                    std::pair{&exported, "-export-differs.png"}}) {
                    QImage marks = screen;
                    (void)differingShare(screen, *other, mask, &marks);
                    (void)differingShare(*other, screen, mask, &marks);
                    marks.save(stem + QLatin1String(suffix));
                }
            }
            EXPECT_LE(print, kAllowedDifference) << what.toStdString() << ": screen and print";
            EXPECT_LE(jpeg, kAllowedDifference) << what.toStdString() << ": screen and JPEG export";
            QFile::remove(stem + QStringLiteral(".pdf"));
        }
        EXPECT_EQ(firstDifference(saved, savedBytes(document)), std::string())
            << source.name.toStdString() << ": drawing changed the document";
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, DrawingRoads, ::testing::Range(0, kGroups));

} // namespace

namespace {

// How far across (in pixels, within `reach`) the ink of `b` lies from that of `a` inside the rectangle:
// the shift that best lays b's ink columns over a's.
int inkShift(const QImage& a, const QImage& b, const QRect& within, int reach)
{
    const auto columns = [&within](const QImage& image) {
        std::vector<int> ink(size_t(within.width()), 0);
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                ink[size_t(x - within.left())] += 255 - qGray(image.pixel(x, y));
        return ink;
    };
    const std::vector<int> ca = columns(a);
    const std::vector<int> cb = columns(b);
    double best = -1;
    int at = 0;
    for (int shift = -reach; shift <= reach; ++shift) {
        double sum = 0;
        for (int x = 0; x < int(ca.size()); ++x)
            if (x + shift >= 0 && x + shift < int(cb.size()))
                sum += double(ca[size_t(x)]) * cb[size_t(x + shift)];
        if (sum > best) {
            best = sum;
            at = shift;
        }
    }
    return at;
}

} // namespace

// Titles in fonts of PostScript outlines (every serif, script and geometric face the designs use) print
// where the page view draws them, as TrueType text does: a line of large letters laid a millimetre aside
// is a misprint on a card.
TEST(DrawingRoadsText, TitlesPrintWhereTheScreenDrawsThem)
{
    std::set<QString> families;
    int words = 0;
    for (const Source& source : sources()) {
        // A calendar's cells repeat along a row: their words are checked on the cards and signs.
        if (!source.name.startsWith(QLatin1String("templates/Predesigned/")) ||
            source.name.contains(QLatin1String("/Calendars/")))
            continue;
        mw_Document document;
        pf::Document::Error error;
        ASSERT_TRUE(document.readFromUrl(QUrl::fromLocalFile(source.path),
                                         document.documentTypes().defaultType(), &error));
        const mw_Panel& panel = *document.panels()[0];
        const HORef<SPanel> model = document.panels()[0]->panelRef(pwtest::ModelWriteAccess::key());
        // The first design of each title face, words alone.
        QString family;
        // The first word of each text; an outlined one prints as outlines alone.
        QStringList firstWords;
        for (const HORef<SSite>& site : model->GetSiteList()) {
            const auto* text = dynamic_cast<const SSiteBodyText*>(site.get());
            site->SetHidden(!text);
            if (!text || text->GetText().size() <= 4)
                continue;
            const QTextCharFormat format = text->GetTextStorage()->begin().charFormat();
            if (family.isEmpty())
                family = format.fontFamilies().toStringList().value(0);
            if (!pf::TextAttributes::hasStroke(format) && !text->GetText().contains(QLatin1String("<<")))
                firstWords << text->GetText().simplified().section(QLatin1Char(' '), 0, 0);
        }
        if (family.isEmpty() || !families.insert(family).second)
            continue;
        SCOPED_TRACE(source.name.toStdString() + " in " + family.toStdString());
        const QImage screen = screenDrawing(panel);
        const QString pdf = pwtest::outputPath(QStringLiteral("roads/title.pdf"));
        const QImage printed = printedDrawing(panel, pdf);
        ASSERT_FALSE(printed.isNull());
        // Its words stay text in the PDF, to be found and copied.
        const std::unique_ptr<Poppler::Document> printedPdf = Poppler::Document::load(pdf);
        ASSERT_TRUE(printedPdf);
        const QString printedText = printedPdf->page(0)->text(QRectF()).simplified();
        for (const QString& word : std::as_const(firstWords)) {
            EXPECT_TRUE(printedText.contains(word))
                << word.toStdString() << " in " << printedText.toStdString();
            ++words;
        }
        const ScreenRaster raster = screenRaster(panel);
        for (const auto& site : panel.sites()) {
            const QRect within =
                raster.fromPanel
                    .mapRect(panel.transformRectToPanelFromLegacyPanel(site->placement()->bounds()))
                    .toAlignedRect() &
                screen.rect() & printed.rect();
            if (site->siteType() == mw_Site::kBodyText && within.width() > 20) {
                EXPECT_LE(std::abs(inkShift(screen, printed, within, 12)), 1) << "pixels at 144 per inch";
            }
        }
    }
    EXPECT_GE(families.size(), 5u);
    EXPECT_GE(words, 10);
}
