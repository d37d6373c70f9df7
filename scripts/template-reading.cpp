/*
 * Draws panels and measures the colours in them. drawOnly hides sites for the length of one draw,
 * inkOf collects the fills of a text, and luminance and contrast turn colours into ratios that can
 * be compared.
 */
#include "template-reading.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <utility>
#include <vector>

#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/SSiteBodyText.h"
#include "platform/TextAttributes.h"
#include "model/dm_EnginePanelRenderer.h"

namespace templatereading {

// A panel 1280 units wide is 360 points. The result is RGB32, whose pixels are opaque, so they can
// be compared directly with QColor::rgb().
QImage draw(const HORef<SPanel>& panel, const QColor& ground)
{
    constexpr double kPointsPerUnit = 72.0 / 256.0;
    const SPanel::PanelStruct& record = panel->GetPanelStruct();
    return dm_EnginePanelRenderer::Instance()
        .DrawPanel(panel, int(record.layoutWidth * kPointsPerUnit), int(record.layoutHeight * kPointsPerUnit),
                   ground, float(kDotsPerInch), false)
        .convertToFormat(QImage::Format_RGB32);
}

// Works on the live sites, so the flags must go back after the drawing. A site that was already
// hidden stays hidden whatever `shown` says.
QImage drawOnly(const HORef<SPanel>& panel, const QColor& ground,
                const std::function<bool(const HORef<SSite>&)>& shown)
{
    std::vector<std::pair<HORef<SSite>, bool>> saved;
    for (const HORef<SSite>& site : panel->GetSiteList()) {
        saved.emplace_back(site, site->IsHidden());
        site->SetHidden(site->IsHidden() || !shown(site));
    }
    QImage image = draw(panel, ground);
    for (auto& [site, hidden] : saved)
        site->SetHidden(hidden);
    return image;
}

TextInk inkOf(const SSiteBodyText& text)
{
    TextInk ink;
    // Stays at this value when no run shows characters.
    ink.smallestPoints = 1e9;
    const QTextDocument* document = text.GetTextStorage();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor colour = format.foreground().color();
            if (std::find(ink.colours.begin(), ink.colours.end(), colour) == ink.colours.end())
                ink.colours.push_back(colour);
            ink.smallestPoints = std::min(ink.smallestPoints, format.fontPointSize());
            ink.outlined = ink.outlined || pf::TextAttributes::hasStroke(format);
        }
    return ink;
}

// Undoes the sRGB curve of each channel before weighting it; black gives 0 and white 1.
double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

// The order of the two does not matter. Results run from 1 to 21: white on black is 1.05 / 0.05.
double contrast(double luminanceA, double luminanceB)
{
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

// Alpha is ignored.
double contrast(const QColor& a, const QColor& b)
{
    return contrast(luminance(a.rgb()), luminance(b.rgb()));
}

} // namespace templatereading
