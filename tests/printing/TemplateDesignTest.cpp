/*
 * Opens every designed template, draws its panels and measures the pictures instead of trusting
 * the stored settings. Most measurements compare two drawings of one panel that differ in a single
 * respect, such as a site left out or a photo replaced by its negative, and count the pixels that
 * changed. One test walks all designs in sorted order and carries verses, certificate layouts and
 * first-panel images from one to the next, so duplicates show up across designs. Most checks let
 * the walk go on after a failure; the few ASSERT checks end the test before the contact sheet is
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "document/DocumentTestSupport.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_MWModel.h"
#include "platform/Bundle.h"
#include "support/TestSupport.h"
#include "template-reading.h"

// The designed templates judged as a person choosing one judges them: every text readable against what
// is drawn behind it, no art over words, photo projects that are mostly photo, certificates laid out as
// certificates, a verse of its own on each card of a set, and clip art of the design's own occasion.
// Every first panel goes onto a contact sheet in the build tree (printing/template-designs.png).
namespace {

// Model units; a rule of 1.5 inches is therefore 384 units long.
constexpr double kUnitsPerInch = 256.0;

QString predesigned()
{
    return pf::Bundle::main().root() + QStringLiteral("/SharedSupport/Templates/Predesigned");
}

// Returns paths relative to the template folder without the five characters of ".plwx", which
// open() puts back. The directory iterator promises no order, so sorting keeps the contact sheet
// and the design named as the earlier duplicate the same from run to run.
QStringList designNames()
{
    QStringList names;
    QDirIterator files(predesigned(), {QStringLiteral("*.plwx")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names.append(QDir(predesigned()).relativeFilePath(files.next()).chopped(5));
    names.sort();
    return names;
}

// Returns null after recording a test failure, so the caller can skip this design and still judge
// the others.
std::unique_ptr<mw_Document> open(const QString& name)
{
    auto document = std::make_unique<mw_Document>();
    pf::Document::Error error;
    const QUrl url = QUrl::fromLocalFile(predesigned() + u'/' + name + QStringLiteral(".plwx"));
    if (!document->readFromUrl(url, document->documentTypes().defaultType(), &error)) {
        ADD_FAILURE() << name.toStdString() << ": " << error.reason.toStdString();
        return {};
    }
    return document;
}

using templatereading::contrast;
using templatereading::draw;
using templatereading::drawOnly;
using templatereading::inkOf;
using templatereading::kMaskGround;
using templatereading::luminance;

// The text's share of ink pixels whose ground falls short of the contrast its size needs, for its
// worst colour; and what lies over its ink.
struct Reading
{
    // A fraction from 0 to 1, not a percentage.
    double shortShare = 0;
    // The ratio at the lowest twentieth of the ink pixels, not the very lowest one, so a few stray
    // edge pixels do not decide it.
    double worstRatio = 0;
    int inkPixels = 0;
    int coveredPixels = 0;
};

// Finds the text's ink by drawing it alone on the mask colour, then looks at the same pixels in
// three other drawings: the panel without the text for its ground, and the whole panel against one
// without later art for what covers it. The site must be body text, and whole must be a drawing of
// this same panel, since pixels are matched by position.
Reading readText(const HORef<SPanel>& panel, const HORef<SSite>& site, const QImage& whole)
{
    const auto* text = dynamic_cast<const SSiteBodyText*>(site.get());
    const templatereading::TextInk ink = inkOf(*text);
    // One threshold serves every text, whatever its size.
    constexpr double needed = 4.5;
    const QImage alone =
        drawOnly(panel, kMaskGround, [&](const HORef<SSite>& s) { return s.get() == site.get(); });
    const QImage behind =
        drawOnly(panel, Qt::white, [&](const HORef<SSite>& s) { return s.get() != site.get(); });
    // What is drawn after the text, art and shapes alike, hidden: the drawing must not change on its ink.
    bool after = false;
    // The filter keeps state: it lets everything through until it meets the text, then only body
    // text. This relies on drawOnly asking about the sites in drawing order. Later texts stay in
    // the picture, so text lying over text is not counted as art.
    const QImage under = drawOnly(panel, Qt::white, [&](const HORef<SSite>& s) {
        after = after || s.get() == site.get();
        return !after || s.get() == site.get() || dynamic_cast<const SSiteBodyText*>(s.get());
    });
    Reading reading;
    reading.worstRatio = 1e9;
    std::vector<double> ratios;
    // The drawings are of one size and format (RGB32); a ground's luminance is worked out once.
    const QRgb maskGround = kMaskGround.rgb();
    std::vector<double> inkLuminances;
    for (const QColor& colour : ink.colours)
        inkLuminances.push_back(luminance(colour.rgb()));
    std::unordered_map<QRgb, double> groundLuminances;
    // A row equal to this one holds no ink and is skipped with a single comparison. The bytes can
    // match because rgb() gives an opaque alpha, as RGB32 pixels have.
    const std::vector<QRgb> emptyRow(size_t(alone.width()), maskGround);
    for (int y = 0; y < alone.height(); ++y) {
        const auto* aloneRow = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        if (std::memcmp(aloneRow, emptyRow.data(), emptyRow.size() * sizeof(QRgb)) == 0)
            continue;
        const auto* behindRow = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
        const auto* wholeRow = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        const auto* underRow = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x) {
            // Any difference from the mask colour counts as ink, soft glyph edges included.
            if (aloneRow[x] == maskGround)
                continue;
            ++reading.inkPixels;
            // A fixed alpha gives each colour a single key in the luminance cache.
            const QRgb ground = behindRow[x] | 0xFF000000;
            auto known = groundLuminances.find(ground);
            if (known == groundLuminances.end())
                known = groundLuminances.emplace(ground, luminance(ground)).first;
            // With several ink colours the pixel takes the lowest contrast among them, so a text
            // passes only if its weakest colour reads on that ground.
            double worst = 1e9;
            for (const double inkLuminance : inkLuminances)
                worst = std::min(worst, contrast(inkLuminance, known->second));
            ratios.push_back(worst);
            const QRgb a = wholeRow[x];
            const QRgb b = underRow[x];
            // The three channel differences are added up and small drawing noise is let through: 8
            // in each channel makes 24 and passes, 9 in each makes 27 and counts as covered.
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) >
                24)
                ++reading.coveredPixels;
        }
    }
    // A text that left no ink keeps a zero share and a ratio of 1e9, and so passes the caller's
    // contrast and cover checks.
    if (ratios.empty())
        return reading;
    std::sort(ratios.begin(), ratios.end());
    // With 1000 ink pixels this is index 50 of the ascending ratios, so 95 % of them do at least
    // as well. Below 20 pixels it is the smallest ratio.
    reading.worstRatio = ratios[ratios.size() / 20];
    // In the sorted list the position of the first ratio of 4.5 or more is the number that fall
    // short: 30 of 1000 gives 0.03.
    reading.shortShare = double(std::lower_bound(ratios.begin(), ratios.end(), needed) - ratios.begin()) /
                         double(ratios.size());
    return reading;
}

// The pivot is the middle of the site, so the box reaches half the length and half the breadth to
// either side, in model units and without regard to any rotation.
QRect boxOf(const SSite& site)
{
    const Placement& p = site.GetSiteStruct().placement;
    return QRect(p.pivot.x - p.length / 2, p.pivot.y - p.breadth / 2, p.length, p.breadth);
}

// Sites that are not body text give an empty string, which callers treat like an empty text.
QString textOf(const SSite& site)
{
    const auto* text = dynamic_cast<const SSiteBodyText*>(&site);
    return text ? text->GetText() : QString();
}

QString modelType(const mw_Document& document)
{
    return document.modelOSType();
}

// Lines of a postal address: more than one, a number among them.
bool looksLikeAddress(const QString& text)
{
    return text.trimmed().contains(QLatin1Char('\n')) &&
           text.contains(QRegularExpression(QStringLiteral("\\d")));
}

// The words a clip-art piece belongs with, as the template maker's table gives them.
std::map<QString, QStringList> occasionTable()
{
    // Maps a piece's path to its words, from lines of two tab-separated fields. If the file cannot
    // be opened the table stays empty, which the test refuses before it looks at any design.
    std::map<QString, QStringList> table;
    QFile file(QStringLiteral(PW_TEST_FIXTURES_DIR "/../../scripts/clipart/occasions.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Also drops the empty piece after the last newline, which has only one field.
        if (line.startsWith('#') || fields.size() != 2)
            continue;
        table[QString::fromUtf8(fields[0])] =
            QString::fromUtf8(fields[1]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return table;
}

// Cuts the path down to what follows "Graphics/" (nine characters), the form used by the occasion
// table and by the "Frames/" and "Basic Shapes/" prefixes. A path without that folder is returned
// whole, and a site of another kind gives an empty string.
QString pieceOf(SSite& site)
{
    if (site.Kind() != SSite::kGraphicKind)
        return {};
    QString path = site.MiscGraphicPath();
    const int at = path.indexOf(QLatin1String("Graphics/"));
    return at >= 0 ? path.mid(at + 9) : path;
}

// A photo as a camera writes it, wider than deep, and its negative: where the drawings with each differ,
// the photo shows.
class Photos
{
public:
    Photos()
    {
        QImage photo(1800, 1200, QImage::Format_RGB32);
        // A fixed seed makes the grain, and so the measured shares, the same on every run.
        QRandomGenerator random(7);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                // The upper half is sky and the lower half ground. Blue is 220 above and 50 below,
                // so inverting gives 35 and 205: a change of 185 or 155 from that channel alone,
                // well over the 90 that shownShare asks for.
                const int sky = y < photo.height() / 2;
                const int grain = int(random.bounded(24));
                photo.setPixel(
                    x, y, sky ? qRgb(90 + grain, 150 + y / 12, 220) : qRgb(60 + grain, 120 + x / 30, 50));
            }
        mPhoto = mDir.filePath(QStringLiteral("photo.jpg"));
        mNegative = mDir.filePath(QStringLiteral("negative.jpg"));
        photo.save(mPhoto, "JPEG", 90);
        photo.invertPixels();
        photo.save(mNegative, "JPEG", 90);
    }

    // The share of the panel where a photo placed in every frame shows; the frames keep the photo.
    double shownShare(const HORef<SPanel>& panel) const
    {
        // Puts one photo into every frame of the panel and draws it; everything else stays the
        // same between the two calls.
        const auto drawn = [&](const QString& path) {
            for (const HORef<SSite>& site : panel->GetSiteList())
                if (auto* frame = dynamic_cast<SSitePhotoFrame*>(site.get()))
                    frame->SetPhotoPath(path);
            return draw(panel, Qt::white);
        };
        // The negative goes first so that the frames are left holding the photo, which the
        // caller's later drawings of this panel then show.
        const QImage b = drawn(mNegative);
        const QImage a = drawn(mPhoto);
        qint64 shown = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                // The comparison yields 0 or 1, so this counts pixels. The limit of 90 keeps JPEG
                // noise and faint blends from passing as photo.
                shown += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                             std::abs(qBlue(p) - qBlue(q)) >
                         90;
            }
        return double(shown) / (double(a.width()) * a.height());
    }

private:
    // Deletes both pictures when it is destroyed, so this object has to outlive every drawing of a
    // panel whose frames point at them.
    QTemporaryDir mDir;
    QString mPhoto;
    QString mNegative;
};

} // namespace

// Readability, art over words, photo share, certificates and occasions: every designed template.
TEST(TemplateDesignTest, EveryDesignReadsAndBelongsToItsOccasion)
{
    const QStringList names = designNames();
    // Guards against a missing or nearly empty template folder, with which the loop below would
    // pass without judging much.
    ASSERT_GT(names.size(), 150);
    const std::map<QString, QStringList> occasions = occasionTable();
    ASSERT_FALSE(occasions.empty());
    std::map<QString, std::map<QString, QString>> verses; // set -> verse -> design
    std::vector<std::pair<QString, QImage>> sheet;
    const Photos photos;
    std::map<QString, QString> certificateLayouts; // layout -> design
    std::map<QString, int> orientations;           // of the certificates

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<mw_Document> document = open(name);
        if (!document)
            continue;
        const QString type = modelType(*document);
        // The design's own search words say what occasion it is for; the clip art is matched
        // against them as whole words, case included.
        const QString search =
            document->mwModel()->GetExProperty(QLatin1String(dm_MWModel::kSearchTextKey)).get().toString();
        const QStringList searchWords = search.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool label = type == QLatin1String("MWLB");
        int panelIndex = 0;
        for (const auto& panelObject : document->panels()) {
            const HORef<SPanel> panel = panelObject->panelRef(pwtest::ModelWriteAccess::key());
            // Photo projects are judged with a photo in their frames, as they print.
            if (panelIndex == 0 && (type == QLatin1String("MWPD") || type == QLatin1String("MWSB"))) {
                EXPECT_GE(photos.shownShare(panel), 0.5) << "of the first panel is photo";
            }
            // Drawn after the photo check, so the first panel of a photo project shows its photo
            // here and on the contact sheet, and its text is judged against it.
            const QImage whole = draw(panel, Qt::white);
            if (panelIndex == 0)
                sheet.emplace_back(name.section(u'/', -1), whole);
            for (const HORef<SSite>& site : panel->GetSiteList()) {
                if (site->IsHidden())
                    continue;
                const QString piece = pieceOf(*site);
                // Frames and basic shapes suit any occasion and need no entry in the table.
                if (!piece.isEmpty() && !piece.startsWith(QLatin1String("Frames/")) &&
                    !piece.startsWith(QLatin1String("Basic Shapes/"))) {
                    const auto words = occasions.find(piece);
                    // Has to stop the test, because the words are read through this iterator right
                    // below.
                    ASSERT_NE(words, occasions.end()) << piece.toStdString() << " has no occasion";
                    // One word in common is enough.
                    const bool belongs =
                        std::any_of(words->second.begin(), words->second.end(),
                                    [&](const QString& w) { return searchWords.contains(w); });
                    EXPECT_TRUE(belongs) << piece.toStdString() << " is not of " << search.toStdString();
                }
                if (!dynamic_cast<const SSiteBodyText*>(site.get()) || textOf(*site).trimmed().isEmpty())
                    continue;
                const double points = inkOf(*dynamic_cast<const SSiteBodyText*>(site.get())).smallestPoints;
                // Only an address on a label has to reach 8 points; other text may go down to 7.
                EXPECT_GE(points, label && looksLikeAddress(textOf(*site)) ? 8.0 : 7.0)
                    << "panel " << panelIndex << " \"" << textOf(*site).toStdString() << "\"";
                const Reading reading = readText(panel, site, whole);
                // Allows the same twentieth that worstRatio skips, so the ratio in the message is
                // the one the limit turns on.
                EXPECT_LE(reading.shortShare, 0.05)
                    << "panel " << panelIndex << " \"" << textOf(*site).toStdString()
                    << "\": 95 % of its ink at " << reading.worstRatio << ":1 or better";
                EXPECT_EQ(reading.coveredPixels, 0)
                    << "panel " << panelIndex << " \"" << textOf(*site).toStdString() << "\": art over "
                    << reading.coveredPixels << " of " << reading.inkPixels << " ink pixels";
            }
            // The inside left (verse) and right (message) faces of a folded card are its own.
            if ((panelIndex == 1 || panelIndex == 2) &&
                (type == QLatin1String("MWGC") || type == QLatin1String("MWIN"))) {
                for (const HORef<SSite>& site : panel->GetSiteList())
                    if (const QString verse = textOf(*site); !verse.isEmpty()) {
                        // The key is the design's folder plus the panel number, so
                        // "Cards/Birthday/One" on panel 1 gives "Cards/Birthday1". The same words
                        // may thus appear in another set or on the other inside face.
                        const QString set = name.section(u'/', 0, -2) + QString::number(panelIndex);
                        EXPECT_FALSE(verses[set].contains(verse))
                            << "the verse of " << verses[set][verse].toStdString();
                        // Remembered after the check, so a later design with this verse is
                        // reported with the name of this one.
                        verses[set][verse] = name;
                    }
            }
            ++panelIndex;
        }
        if (type == QLatin1String("MWCT")) {
            const HORef<SPanel> panel = document->panels().front()->panelRef(pwtest::ModelWriteAccess::key());
            const SPanel::PanelStruct& record = panel->GetPanelStruct();
            bool wording = false;
            int rules = 0;
            QStringList labels;
            for (const HORef<SSite>& site : panel->GetSiteList()) {
                const QRect box = boxOf(*site);
                // A rule is a fill at most 6 units high and at least 384 wide; thicker bars and
                // short dashes are not counted.
                if (site->Kind() == SSite::kFillKind && box.height() <= 6 &&
                    box.width() >= kUnitsPerInch * 1.5)
                    ++rules;
                const auto* text = dynamic_cast<const SSiteBodyText*>(site.get());
                if (!text)
                    continue;
                labels.append(text->GetText());
                // Looks for the sentence that certifies, such as "This certifies that", and passes
                // over a heading that begins with "Certificate".
                if (text->GetText().contains(QLatin1String("certif"), Qt::CaseInsensitive) &&
                    !text->GetText().startsWith(QLatin1String("Certificate"))) {
                    wording = true;
                    EXPECT_GE(inkOf(*text).smallestPoints, 14.0);
                    // Positions are measured from the middle of the panel, so a centred text has
                    // its centre near 0. On a panel 2816 units wide it may be off by about 84.
                    EXPECT_LE(std::abs(box.center().x()), record.layoutWidth * 0.03);
                }
            }
            EXPECT_TRUE(wording) << labels.join(u'|').toStdString();
            // The layout: the page's orientation and where its grounds, rules and words lie.
            QStringList layout;
            for (const HORef<SSite>& site : panel->GetSiteList()) {
                if (site->Kind() != SSite::kFillKind && !dynamic_cast<const SSiteBodyText*>(site.get()))
                    continue;
                const QRect box = boxOf(*site);
                // Turns a position into twentieths of the panel, so small shifts do not make a new
                // layout: 300 of 2816 gives 6000 / 2816 = 2. Division rounds toward zero, so
                // positions just left and right of the middle both give 0.
                const auto step = [](int at, int16_t whole) { return QString::number(at * 20 / whole); };
                layout.append(step(box.left(), record.layoutWidth) + u',' +
                              step(box.top(), record.layoutHeight) + u',' +
                              step(box.right(), record.layoutWidth) + u',' +
                              step(box.bottom(), record.layoutHeight));
            }
            // Sorting makes the key independent of drawing order. The orientation goes in front
            // only afterwards, because the count below reads it from the first entry.
            layout.sort();
            layout.prepend(record.layoutWidth > record.layoutHeight ? QStringLiteral("wide")
                                                                    : QStringLiteral("upright"));
            const QString key = layout.join(u' ');
            // The lookup in the message runs only on failure, when the key is already present, so
            // it adds no empty entry.
            EXPECT_FALSE(certificateLayouts.contains(key))
                << "laid out as " << certificateLayouts[key].toStdString();
            certificateLayouts[key] = name;
            ++orientations[layout.front()];
            EXPECT_GE(rules, 3) << "lines for the name, the signature and the date";
            const QString all = labels.join(u'\n');
            EXPECT_TRUE(all.contains(QLatin1String("Signature")) && all.contains(QLatin1String("Date")));
        }
    }

    // Only two orientation keys can occur, so a size of 2 means that each was seen at least once.
    EXPECT_EQ(orientations.size(), 2u) << "certificates wide and upright";

    // The contact sheet, first panels fitted into cells.
    constexpr int kCell = 260;
    constexpr int kColumns = 10;
    // Rounds up so that a part-filled last row gets its place: 153 designs give 162 / 10 = 16
    // rows.
    const int rows = int(sheet.size() + kColumns - 1) / kColumns;
    QImage contact(kColumns * kCell, rows * (kCell + 24), QImage::Format_RGB32);
    contact.fill(QColor(90, 90, 96));
    QPainter painter(&contact);
    painter.setPen(Qt::white);
    for (std::size_t n = 0; n < sheet.size(); ++n) {
        // Cells fill from left to right and then down; each row is 24 pixels taller than its cell
        // to hold the caption.
        const QPoint at(int(n % kColumns) * kCell, int(n / kColumns) * (kCell + 24));
        const QImage image =
            sheet[n].second.scaled(kCell - 12, kCell - 12, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The image was fitted into 248 pixels, so centring it leaves at least 6 on every side.
        painter.drawImage(at + QPoint((kCell - image.width()) / 2, (kCell - image.height()) / 2), image);
        painter.drawText(QRect(at.x(), at.y() + kCell, kCell, 24), Qt::AlignHCenter, sheet[n].first);
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    EXPECT_TRUE(contact.save(pwtest::outputPath(QStringLiteral("printing/template-designs.png"))));
}
