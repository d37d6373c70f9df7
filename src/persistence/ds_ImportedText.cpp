/*
 * Fits imported text to its frame and turns measured doubles into the integers a placement holds.
 * The two fitting functions work by trial: each changes the site itself, asks it whether the text
 * still overflows, and then keeps the change or puts back an earlier state. Neither touches a site
 * whose text already fits.
 */
#include "persistence/ds_ImportedText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/mat_Geometry.h"
#include "model/SSiteBodyText.h"
#include "platform/AttributedString.h"
#include "platform/Fonts.h"
#include "platform/TextAttributes.h"

namespace ds_ImportedText {

std::optional<QFont> ConstructFont(const QString& family, qreal pointSize, bool bold, bool italic)
{
    QFont font;
    const bool known = !family.isEmpty() &&
                       (QFontDatabase::hasFamily(family) || !pf::Fonts::fallbackFamily(family).isEmpty());
    // An empty family counts as unknown and takes the same road as a missing font.
    if (known) {
        font.setFamily(family);
    } else {
        CReportError::ReportError(
            QStringLiteral("No font for family \"%1\" at %2 points").arg(family).arg(pointSize), __FILE__,
            __LINE__);
        if (PreferencesDefaultsKeysCPP::GetDesignerMode())
            return std::nullopt;
        font = pf::Fonts::userFont(pointSize);
    }
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

Placement FitFrameToText(SSiteBodyText& site)
{
    const Placement original = site.GetSiteStruct().placement;
    if (!site.IsOverflow())
        return original;
    // Measured while the original placement is still set; the tries then change only the sides
    // they name.
    const uint16_t width = PlacementLength(site.MinWidthToFit());
    const uint16_t height = PlacementLength(site.MinHeightToFit());
    const Placement tries[] = {
        [&] {
            Placement p = original;
            p.length = width;
            return p;
        }(),
        [&] {
            Placement p = original;
            p.breadth = height;
            return p;
        }(),
        [&] {
            Placement p = original;
            p.length = width;
            p.breadth = height;
            return p;
        }(),
    };
    for (const Placement& attempt : tries) {
        site.SetPlacement(attempt);
        // The site keeps the attempt that worked, while the caller gets the former placement.
        if (!site.IsOverflow())
            return original;
        site.SetPlacement(original);
    }
    CReportError::ReportError("Overflow condition not addressed", __FILE__, __LINE__);
    return original;
}

void ShrinkFontToFit(SSiteBodyText& site)
{
    constexpr int kSmallestSize = 8;
    if (!site.IsOverflow())
        return;
    const pf::AttributedString original = site.GetAttributedText();
    if (original.isNull() || original.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // A first block without text has no fragment, so the block's own character format stands in.
    QTextCharFormat first = original.document()->begin().charFormat();
    const QTextBlock::iterator run = original.document()->begin().begin();
    if (!run.atEnd())
        first = run.fragment().charFormat();
    const qreal size =
        first.fontPointSize() > 0 ? first.fontPointSize() : pf::TextAttributes::kDefaultPointSize;
    int low = kSmallestSize;
    int high = int(size);
    // The search halves the range between low and high. With size 12 the range is 4, so two steps
    // are allowed: 10 is tried, then 11 if it fitted or 9 if not. A size below 8 makes the range
    // negative; the absolute value keeps the root defined and the loop does not run.
    const int allowed = int(std::ceil(std::sqrt(std::abs(double(high - low)))));
    pf::AttributedString best = original;
    for (int step = 0; high - low > 1 && step < allowed; ++step) {
        const int middle = int(std::floor((high + low) * 0.5));
        QTextCharFormat format = first;
        format.setFontPointSize(middle);
        pf::AttributedString trial = original;
        QTextCursor cursor(&trial.edit());
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(format);
        site.SetAttributedText(trial);
        if (!site.IsOverflow()) {
            best = trial;
            low = middle;
        } else {
            high = middle;
        }
    }
    // The last trial may be one that overflowed, so the largest size that fitted goes back; when
    // none did, best is still the original text.
    if (site.IsOverflow())
        site.SetAttributedText(best);
    if (site.IsOverflow())
        CReportError::ReportError("Overflow condition not addressed", __FILE__, __LINE__);
}

APoint ShiftedPivot(const Placement& placement, APoint pivot, double dx, double dy)
{
    const double angle = mat_Geometry::FixedPointAngleToRadians(uint32_t(placement.baselineAngle));
    const double a = std::cos(angle);
    const double b = std::sin(angle);
    const double c = -b;
    const double d = a;
    const auto coordinate = [](double value) {
        constexpr double kLeast = std::numeric_limits<int16_t>::min();
        constexpr double kMost = std::numeric_limits<int16_t>::max();
        // NaN is caught first because clamp would let it through, and converting it to an integer
        // is undefined.
        return std::isnan(value) ? int16_t(0) : int16_t(std::clamp(std::ceil(value), kLeast, kMost));
    };
    // Rotation by the baseline angle: at a quarter turn, pivot (100, 100) moved by (10, 5) becomes
    // (95, 110).
    return APoint{coordinate(pivot.x + a * dx + c * dy), coordinate(pivot.y + b * dx + d * dy)};
}

uint16_t PlacementLength(double length)
{
    constexpr double kMost = std::numeric_limits<uint16_t>::max();
    // 12.2 gives 13, -3 gives 0 and 70000 gives 65535.
    return std::isnan(length) ? uint16_t(0) : uint16_t(std::clamp(std::ceil(length), 0.0, kMost));
}

} // namespace ds_ImportedText
