/*
 * Measures the contrast of each visible text on a drawn panel and changes what falls short. Each
 * text is drawn alone to find its pixels, and the rest of the panel is drawn to find the colours
 * behind them. A text that fails gets the first palette colour that reads there or, if none does,
 * a plate beneath it and a dark ink. Since a plate can end up behind other texts as well, the
 * texts are measured again, in up to three passes. The panel's site list is changed in place and
 * keeps its texts at the end, so plates go in just before them.
 */
#include "template-readability.h"

#include <algorithm>

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "engine/device/SCDraw.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "platform/AttributedString.h"
#include "platform/TextAttributes.h"
#include "template-reading.h"
#include "template-sites.h"

namespace templatereadability {

namespace {

using templatereading::contrast;
using templatereading::drawOnly;
using templatereading::kDotsPerInch;
using templatereading::kMaskGround;
using templatereading::luminance;

constexpr double kUnitsPerInch = 256.0;
// The least contrast of every text.
constexpr double kTextContrast = 4.5;
// Every ink is chosen with a little to spare over the least contrast it needs.
constexpr double kSpare = 1.1;
// The ink of last resort on a plate.
const QColor kNearBlack(28, 28, 32);

// The sorting of the sites and the place where plates are inserted both rest on this test, so they
// agree on where the texts begin.
bool isText(const HORef<SSite>& site)
{
    return dynamic_cast<const SSiteBodyText*>(site.get()) != nullptr;
}

// The letters of one text and the luminance of what lies behind each of their pixels.
struct Letters
{
    // One entry for each pixel the text marks; empty when it draws nothing inside the panel.
    std::vector<double> behind;
    QRect pixels; // their extent
    templatereading::TextInk ink;
};

// Both drawings have the same size, so a pixel of one can be looked up in the other. The second
// holds every visible site but this text, even those above it, on white where nothing covers the
// ground. The site must be a body text, because the cast at the end does not check.
Letters lettersOf(const HORef<SPanel>& panel, const HORef<SSite>& text)
{
    Letters letters;
    const QImage alone =
        drawOnly(panel, kMaskGround, [&](const HORef<SSite>& s) { return s.get() == text.get(); });
    const QImage behind =
        drawOnly(panel, Qt::white, [&](const HORef<SSite>& s) { return s.get() != text.get(); });
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixel(x, y) != kMaskGround.rgb()) {
                // Any pixel that differs from the mask colour counts, so the soft edges of the
                // letters are included.
                letters.behind.push_back(luminance(behind.pixel(x, y)));
                letters.pixels |= QRect(x, y, 1, 1);
            }
    letters.ink = templatereading::inkOf(static_cast<const SSiteBodyText&>(*text));
    return letters;
}


// The contrast that 95 % of the letters' pixels reach in the ink.
double reach(const Letters& letters, const QColor& ink)
{
    std::vector<double> ratios;
    ratios.reserve(letters.behind.size());
    const double l = luminance(ink.rgb());
    for (const double behind : letters.behind)
        ratios.push_back(contrast(l, behind));
    // With 200 pixels this takes the ratio at index 10, so the ten worst may fall short; below 20
    // pixels it is the very worst. There must be at least one pixel, which makeReadable checks
    // first.
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 20), ratios.end());
    return ratios[ratios.size() / 20];
}

// Every run of the text in the ink, without the outline it may have had: the ink alone now reads.
void recolour(SSiteBodyText& text, const QColor& ink)
{
    pf::AttributedString words = text.GetAttributedText();
    QTextDocument& document = words.edit();
    struct Run
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    // The runs are collected before any is changed, because setting a format can merge or split
    // the fragments being walked. Their positions stay valid, as the characters themselves do not
    // change.
    std::vector<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back(
                {fragment.position(), fragment.position() + fragment.length(), fragment.charFormat()});
        }
    for (Run& run : runs) {
        // setCharFormat replaces the whole format, so each run starts from its own and keeps its
        // font and size.
        run.format.setForeground(ink);
        pf::TextAttributes::setStrokeWidth(run.format, 0);
        QTextCursor cursor(&document);
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    text.SetAttributedText(words);
}

// Plates edged in the accent behind letters that read on nothing, under every text and over the art:
// of the paper where the ink reads on it, else white. Plates that would touch become one.
class Plates
{
public:
    // The theme is kept by reference and has to outlive this object.
    Plates(const HORef<SPanel>& panel, const templatethemes::Theme& theme) : mPanel(panel), mTheme(theme) {}

    [[nodiscard]] QColor colour() const
    {
        return contrast(mTheme.paper, mTheme.ink) >= kTextContrast * kSpare ? mTheme.paper
                                                                            : QColor(Qt::white);
    }

    void add(const QRect& letters)
    {
        // A third of the letters' height on each side, but at least 2 pixels: letters 30 pixels
        // high get 10.
        const int pad = std::max(2, letters.height() / 3);
        QRect area = letters.adjusted(-pad, -pad, pad, pad);
        auto& sites = mPanel->GetSiteList();
        for (auto plate = mPlates.begin(); plate != mPlates.end();) {
            // The extra pixel makes plates that lie side by side count as touching. The older
            // plate's two sites leave the panel, and its area is taken into the new one.
            if (plate->area.intersects(area.adjusted(-1, -1, 1, 1))) {
                area |= plate->area;
                sites.remove_if([&](const HORef<SSite>& site) {
                    return site.get() == plate->edge.get() || site.get() == plate->inside.get();
                });
                plate = mPlates.erase(plate);
            } else {
                ++plate;
            }
        }
        const double unitsPerPixel = kUnitsPerInch / kDotsPerInch;
        const SPanel::PanelStruct& record = mPanel->GetPanelStruct();
        const int width = int(area.width() * unitsPerPixel);
        const int height = int(area.height() * unitsPerPixel);
        // Turns the centre from pixels, counted from the top left, into units counted from the
        // middle of the panel. On a panel 1280 units wide, an area from pixel 100 and 200 wide has
        // its centre at pixel 200, which gives 568 - 640 = -72.
        const int x = int((area.left() + area.width() / 2.0) * unitsPerPixel) - record.layoutWidth / 2;
        const int y = int((area.top() + area.height() / 2.0) * unitsPerPixel) - record.layoutHeight / 2;
        const int edge = std::max(3, int(pad * unitsPerPixel / 4));
        const auto solid = [&](int inset, const QColor& colour) {
            // A gradient with the same colour at both ends gives a plain fill. The inset is taken
            // off both sides, which leaves the accent showing as a border.
            return templatesites::fill(x, y, width - 2 * inset, height - 2 * inset, kFillStyleLinearGradient,
                                       templatesites::rgb(colour), templatesites::rgb(colour), 0);
        };
        Plate plate{area, solid(0, mTheme.accent), solid(edge, colour())};
        const auto firstText = std::find_if(sites.begin(), sites.end(), isText);
        // Both go in before the same text, the edge first, so the inside is drawn over it.
        sites.insert(firstText, plate.edge);
        sites.insert(firstText, plate.inside);
        mPlates.push_back(std::move(plate));
    }

private:
    struct Plate
    {
        QRect area; // pixels
        HORef<SSite> edge;
        HORef<SSite> inside;
    };

    HORef<SPanel> mPanel;
    const templatethemes::Theme& mTheme;
    std::vector<Plate> mPlates;
};

} // namespace

// Both pointers must be set, as they are used without a test. `why` is written only on failure,
// and a text changed in several passes is added to `recoloured` each time.
bool makeReadable(const HORef<SPanel>& panel, const templatethemes::Theme& theme, QString* why,
                  std::vector<HORef<SSite>>* recoloured)
{
    auto& sites = panel->GetSiteList();
    std::stable_partition(sites.begin(), sites.end(), [](const HORef<SSite>& site) { return !isText(site); });
    // The order is the order of preference, so the theme's own ink wins wherever it reads.
    const std::vector<QColor> palette{theme.ink,    theme.paper, theme.accent,     theme.accent2,
                                      theme.ground, kNearBlack,  QColor(Qt::white)};
    // A separate list, so the loop is not disturbed when plates add sites to the panel or take
    // them away.
    const std::vector<HORef<SSite>> texts(std::find_if(sites.begin(), sites.end(), isText), sites.end());
    Plates plates(panel, theme);
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        for (const HORef<SSite>& site : texts) {
            auto& text = static_cast<SSiteBodyText&>(*site);
            if (site->IsHidden() || text.GetText().trimmed().isEmpty())
                continue;
            const Letters letters = lettersOf(panel, site);
            if (letters.behind.empty())
                continue;
            // An existing ink passes at 4.5, while a new one must reach 4.5 * 1.1 = 4.95. Each
            // colour is measured against all the letters, not just its own run.
            const bool reads =
                std::all_of(letters.ink.colours.begin(), letters.ink.colours.end(),
                            [&](const QColor& ink) { return reach(letters, ink) >= kTextContrast; });
            if (reads)
                continue;
            const auto ink = std::find_if(palette.begin(), palette.end(), [&](const QColor& colour) {
                return reach(letters, colour) >= kTextContrast * kSpare;
            });
            if (ink != palette.end()) {
                recolour(text, *ink);
            } else if (pass < 2) {
                // The new ink is chosen against the plate's flat colour; the next pass measures it
                // as drawn. That is why the last pass adds no plates.
                plates.add(letters.pixels);
                const bool inkReads = contrast(plates.colour(), theme.ink) >= kTextContrast * kSpare;
                recolour(text, inkReads ? theme.ink : kNearBlack);
            } else {
                *why = QStringLiteral("\"%1\" stands out from nothing behind it").arg(text.GetText());
                return false;
            }
            changed = true;
            recoloured->push_back(site);
        }
        if (!changed)
            return true;
    }
    // Reached when the third pass still changed a text, which then took a palette ink that
    // measured well enough in that pass.
    return true;
}

} // namespace templatereadability
