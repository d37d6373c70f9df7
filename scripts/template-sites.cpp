#include "template-sites.h"

#include <QTextCharFormat>

#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"

namespace templatesites {

HORef<SSite> fill(int x, int y, int width, int height, int16_t style, const RGBColor& start,
                  const RGBColor& end, int16_t angle)
{
    auto* site = new SSiteGraphic(SSite::kFillKind, 0, APoint{int16_t(x), int16_t(y)}, uint16_t(width),
                                  uint16_t(height), 0, nullptr);
    HORef<SSite> handle(site);
    site->GetSiteStruct().alignment = 0x54;
    site->SetGradientStyle(style);
    site->SetGradientStart(start);
    site->SetGradientEnd(end);
    site->SetGradientAngle(angle);
    return handle;
}

HORef<SSite> text(const pf::AttributedString& words, int x, int y, int width, int height)
{
    auto* site = new SSiteBodyText();
    HORef<SSite> handle(site);
    Placement placement;
    placement.type = Placement::kRectangle;
    placement.length = uint16_t(width);
    placement.breadth = uint16_t(height);
    placement.pivot = {int16_t(x), int16_t(y)};
    site->SetPlacement(placement);
    site->SetAttributedText(words);
    return handle;
}

HORef<SSite> text(const QString& words, int x, int y, int width, int height, const QColor& ink, double points)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Serif")});
    format.setFontPointSize(points);
    format.setFontWeight(QFont::Bold);
    format.setForeground(ink);
    return text(pf::AttributedString(words, format), x, y, width, height);
}

} // namespace templatesites
