/*
 * Keeps a site's rich text in a QTextDocument, lays it out in a container sized from the site's
 * placement, and draws it as lines in a rectangle or glyph by glyph along an arc. InitObjects
 * builds the storage, layout manager and container that the other methods share. Layout works in
 * points: kPointsPerUnit converts placement sizes on the way in, kTransformFactor converts on the
 * way out. Drawing and measuring first call EnsureContainerMatchesPlacement, so that the container
 * agrees with the placement. Merge values go into a temporary copy of the document, leaving the
 * stored text as it is. The overflow answer is cached as an extended property until it is
 * invalidated.
 */
#include "model/SSiteBodyText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "foundation/cf_Failure.h"
#include "foundation/mat_Geometry.h"
#include "model/SDapStruct.h"
#include "model/SMergeInfo.h"
#include "model/SSiteProperty.h"
#include "model/mw_BodyTextContainer.h"
#include "model/mw_BodyTextLayoutManager.h"
#include "platform/Fonts.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TextArchive.h"
#include "platform/TextAttributes.h"
#include "platform/TextLayoutBasis.h"

namespace {

// A copy of the text with every display name of the drawing's merge fields replaced by the value at
// its place; null when there is nothing to replace.
std::unique_ptr<QTextDocument> MergedDocument(const QTextDocument& source, const SMergeValues* values)
{
    const SMergeValues* names = SMergeInfo::DrawingDisplayNames();
    // No values: no merge data yet, so the names show.
    if (!values || values->empty() || !names)
        return nullptr;
    std::vector<std::pair<QString, QString>> replacements;
    const QString plain = source.toRawText();
    // Names and values pair up by index. A name beyond the end of the values is replaced by empty
    // text, so with three names and two values the third name disappears.
    for (std::size_t i = 0; i < names->size(); ++i) {
        const QString name = QString::fromStdString(*(*names)[i]);
        const QString value = i < values->size() ? QString::fromStdString(*(*values)[i]) : QString();
        // Pairs that would change nothing are dropped here, which avoids cloning and laying out a
        // document for no visible difference.
        if (name != value && plain.contains(name))
            replacements.emplace_back(name, value);
    }
    if (replacements.empty())
        return nullptr;
    std::unique_ptr<QTextDocument> merged(source.clone());
    // The source's font, text option and page size are set after prepare, so they are the ones in
    // force and the copy wraps as the source does.
    pf::TextLayoutBasis::prepare(*merged);
    merged->setDefaultFont(source.defaultFont());
    merged->setDefaultTextOption(source.defaultTextOption());
    merged->setPageSize(source.pageSize());
    for (const auto& [name, value] : replacements) {
        QTextCursor found = merged->find(name, 0, QTextDocument::FindCaseSensitively);
        while (!found.isNull()) {
            // Inserting over the selection removes the name, and the value takes the character
            // format of the name's last character.
            found.insertText(value);
            // The search goes on behind the inserted value, so a value that contains its own name
            // does not loop: "A" replaced by "AA" is not matched again.
            found = merged->find(name, found, QTextDocument::FindCaseSensitively);
        }
    }
    return merged;
}

// Sizes that agree within this much (points) are the same.
constexpr double kTolerance = 1e-3;

// Merged text shrinks to fit its frame no further than this share of its designed size, nor below the
// floor in points unless designed smaller.
constexpr double kFitFloorFactor = 0.5;
constexpr double kFitFloorPoints = 6;
// Each step halves the interval. It is at most 0.5 wide at the start, so eight steps leave the
// factor within about 0.002.
constexpr int kFitSteps = 8;

// Every character of `target` at `factor` times its size in `source`, a copy of it.
void ScaleType(QTextDocument& target, const QTextDocument& source, double factor)
{
    // The default font rules text without a size of its own, so it has to scale along with the
    // explicit sizes.
    QFont base = source.defaultFont();
    // The point size is -1 for a font set in pixels; such a font is left alone.
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * factor);
    target.setDefaultFont(base);
    // Reads sizes from the source and writes to the same positions in the target. Repeated calls
    // therefore do not compound the factor, and the loop does not walk fragments that it is
    // changing. Both documents must hold the same characters.
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Zero means that the fragment names no size and follows the default font, which is
            // already scaled.
            const double size = fragment.charFormat().fontPointSize();
            if (!(size > 0))
                continue;
            QTextCursor cursor(&target);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Holding nothing but a size, this format leaves family, weight and colour as they are
            // when merged.
            QTextCharFormat scaled;
            scaled.setFontPointSize(size * factor);
            cursor.mergeCharFormat(scaled);
        }
    }
}

// The smallest designed size of a character of the document, in points.
double SmallestType(const QTextDocument& document)
{
    // The default size counts even if no character uses it. DBL_MAX stands for a document with no
    // size in points, which FitToHeight takes as not shrinkable.
    double smallest = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : DBL_MAX;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const double size = it.fragment().charFormat().fontPointSize(); size > 0)
                smallest = std::min(smallest, size);
    return smallest;
}

// Shrinks the type of `merged` until the text is no taller than `height` (points), down to the floor;
// whether it then fits.
bool FitToHeight(QTextDocument& merged, double height)
{
    const auto fits = [height](QTextDocument& document) {
        return document.documentLayout()->documentSize().height() <= height + kTolerance;
    };
    if (fits(merged))
        return true;
    // Keeps the designed sizes, since the merged document is rescaled on each try.
    const std::unique_ptr<QTextDocument> designed(merged.clone());
    const double smallest = SmallestType(*designed);
    // Type of 24 points may halve (6/24 is below 0.5), type of 8 points may go down to 0.75 to
    // stay at 6, and type of 5 points gives 1 and does not shrink.
    const double floor =
        smallest < DBL_MAX ? std::max(kFitFloorFactor, std::min(1.0, kFitFloorPoints / smallest)) : 1.0;
    // The floor is tried first. If even that is too tall, the document stays at the floor size,
    // and the caller decides how to show it.
    ScaleType(merged, *designed, floor);
    if (!fits(merged))
        return false;
    // The largest factor that fits, between the floor (fits) and 1 (does not).
    double fitting = floor;
    double over = 1;
    for (int step = 0; step < kFitSteps; ++step) {
        // With a floor of 0.5 the first try is 0.75; if that fits the next is 0.875, otherwise
        // 0.625. The lower end is a size known to fit throughout.
        const double middle = (fitting + over) / 2;
        ScaleType(merged, *designed, middle);
        (fits(merged) ? fitting : over) = middle;
    }
    // The last try may have been one that was too tall, so the best fitting factor is applied
    // again.
    ScaleType(merged, *designed, fitting);
    return true;
}

// Points for one placement unit: a length of 512 units is 144 points.
constexpr double kPointsPerUnit = 72.0 / 256.0;
constexpr double kPi = std::numbers::pi;

QString OverflowKey()
{
    return QString::fromLatin1(SSiteProperty::kIsOverflowKey);
}

// The types for which a container and a clip path can be built. Drawing and measuring refuse the
// others before they touch the layout.
bool IsTextPlacementType(uint8_t type)
{
    return type == Placement::kRectangle || type == Placement::kClockwiseArc ||
           type == Placement::kCounterclockwiseArc;
}

// How much a mapping scales (and mirrors) a site's text frame.
QTransform MappingScale(const Placement& own, const Placement& mapped)
{
    double x = 1;
    double y = 1;
    if (own.type == Placement::kRectangle) {
        // A side of zero keeps the scale of 1 instead of dividing by zero. The two sides scale
        // apart: a length mapped from 200 to 400 with an unchanged breadth gives 2 and 1.
        if (own.length > 0)
            x = double(mapped.length) / own.length;
        if (own.breadth > 0)
            y = double(mapped.breadth) / own.breadth;
    } else {
        // An arc takes one factor for both axes, from its outer radius, so that its circles stay
        // circles.
        const double radius = Calclib::ArcPlacementOutsideRadius(own);
        if (radius > 0)
            x = y = Calclib::ArcPlacementOutsideRadius(mapped) / radius;
    }
    // A change of sign in the stretch means that the mapping mirrors the site, so the text is
    // flipped left to right.
    if ((mapped.xStretch < 0) != (own.xStretch < 0))
        x = -x;
    return QTransform::fromScale(x, y);
}

// Feeds a path to the context's current path.
void AddPath(GContext& context, const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            context.moveTo(element.x, element.y);
            break;
        case QPainterPath::LineToElement:
            context.lineTo(element.x, element.y);
            break;
        case QPainterPath::CurveToElement: {
            // QPainterPath stores a cubic curve as three elements: the first control point, then
            // the second control point and the end point as data elements.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            context.curveTo(element.x, element.y, c2.x, c2.y, end.x, end.y);
            // Steps over the two data elements just used; otherwise the loop would visit them as
            // elements of their own.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// The ring segment of an annulus around a centre (angles clockwise as seen; Qt's arcs run the other way).
QPainterPath RingSegment(QPointF center, const mat_SemiAnnulus& annulus)
{
    // The centre angle is the middle of the ring segment, so the segment begins half the range
    // before it.
    const double start = annulus.CenterAngle() - annulus.AngleRange() / 2;
    const double sweep = annulus.AngleRange();
    const double outer = annulus.OuterRadius();
    const double inner = annulus.InnerRadius();
    const auto degrees = [](double radians) { return radians * 180 / kPi; };
    QPainterPath path;
    const QRectF outerRect(center.x() - outer, center.y() - outer, 2 * outer, 2 * outer);
    // Both angles are negated for Qt. A segment centred at -90 degrees with a range of 90 starts
    // at -135, which Qt takes as 135, the upper left, and sweeps by -90 to the upper right.
    path.arcMoveTo(outerRect, -degrees(start));
    path.arcTo(outerRect, -degrees(start), -degrees(sweep));
    if (inner > 0) {
        const QRectF innerRect(center.x() - inner, center.y() - inner, 2 * inner, 2 * inner);
        // The inner arc runs back from the end angle to the start, and arcTo joins it to the outer
        // arc by a line, so the outline is one closed loop.
        path.arcTo(innerRect, -degrees(start + sweep), degrees(sweep));
    } else {
        // Without an inner circle the segment is a wedge that comes to a point at the centre.
        path.lineTo(center);
    }
    path.closeSubpath();
    return path;
}

} // namespace

SSiteBodyText::SSiteBodyText() : SSite(kBodyTextKind)
{
    InitObjects();
}

// The mask clears the bits 0x0FC8 of the given kind word before kBodyTextKind goes in, and keeps
// the rest of the word.
SSiteBodyText::SSiteBodyText(uint16_t kindWord, uint16_t internalStatus, APoint pivot, uint16_t length,
                             uint16_t breadth, int colorVariant, const char* text)
    : SSite(uint16_t((kindWord & 0xF037) | kBodyTextKind), internalStatus, pivot, length, breadth,
            colorVariant, text)
{
    InitObjects();
}

// The copy builds a document, manager and container of its own and then takes over the text, so
// the two sites share no layout. InitObjects has to come first, because SetAttributedText needs
// the storage.
SSiteBodyText::SSiteBodyText(const SSiteBodyText& source) : SSite(source)
{
    InitObjects();
    SetAttributedText(source.GetAttributedText());
}

SSiteBodyText::~SSiteBodyText()
{
    // The manager lets go of the storage and container before they go.
    mLayoutManager.reset();
    mTextContainer.reset();
    mTextStorage.reset();
}

HORef<SSite> SSiteBodyText::Clone() const
{
    return HORef<SSite>(new SSiteBodyText(*this));
}

void SSiteBodyText::InitObjects()
{
    CF_GUARDED_VOID([&] {
        mTextStorage = std::make_unique<QTextDocument>();
        mLayoutManager = std::make_unique<mw_BodyTextLayoutManager>();
        // The manager first: it keeps the storage from being laid out before it is asked for a fit.
        mLayoutManager->SetTextStorage(mTextStorage.get());
        pf::TextLayoutBasis::prepare(*mTextStorage);
        // An empty paragraph has no character to carry a format, so the paragraph's own character
        // format supplies the font for the first text entered.
        QTextCursor(mTextStorage.get()).setBlockCharFormat(DefaultAttributes());
        // The default side is a starting size; the sync below replaces it with the size taken from
        // the placement.
        mTextContainer = std::make_unique<mw_BodyTextContainer>(
            QSizeF(mw_BodyTextContainer::kDefaultSide, mw_BodyTextContainer::kDefaultSide));
        mLayoutManager->SetTextContainer(mTextContainer.get());
        SyncTextGraphWithPlacement();
        SetExPropertyOptions(OverflowKey(), kSavedInDocument);
    });
}

// Null, after a report, when there is no storage. InitObjects makes the storage first, so without
// it there is no text graph to hand out. The manager stays owned by the site.
mw_BodyTextLayoutManager* SSiteBodyText::GetLayoutManager()
{
    if (!mTextStorage) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return mLayoutManager.get();
}

const mw_BodyTextLayoutManager* SSiteBodyText::GetLayoutManager() const
{
    if (!mTextStorage) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return mLayoutManager.get();
}

// Text.

QTextCharFormat SSiteBodyText::DefaultAttributes()
{
    // Only family and size are taken from the user font; whatever else the format leaves unset
    // falls to the document's defaults.
    const QFont font = pf::Fonts::userFont();
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    format.setFontPointSize(font.pointSizeF());
    return format;
}

void SSiteBodyText::SetAttributedText(const pf::AttributedString& text)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mTextStorage);
        // The text is copied into the existing document, not swapped for a new one, because the
        // layout manager holds a pointer to it.
        text.copyInto(*mTextStorage);
        // A null string clears the site. The default format is then put back, so that text entered
        // later starts in the user font.
        if (text.isNull()) {
            QTextCursor(mTextStorage.get()).setBlockCharFormat(DefaultAttributes());
            // Has the layout run again over the whole document, so that the paragraph format set
            // just above takes effect.
            mTextStorage->markContentsDirty(0, mTextStorage->characterCount());
        }
        InvalidateOverflowStatus();
    });
}

bool SSiteBodyText::SetKeyedData(const QByteArray& data)
{
    return CF_GUARDED(false, [&] {
        // Empty data is refused before the storage is touched, so the old text stays. Data that
        // cannot be read, below, clears the text instead.
        CF_FAIL_IF(!mTextStorage || data.isEmpty());
        QString error;
        if (!pf::TextArchive::readInto(data, *mTextStorage, &error)) {
            // The archive is read straight into the storage, so after a failure the site is reset
            // to empty text in the default format, not left with whatever was read.
            SetAttributedText(pf::AttributedString());
            CReportError::ReportError(error, __FILE__, __LINE__);
            return false;
        }
        // As SetAttributedText: a paragraph's character format set after it was laid out is seen.
        mTextStorage->markContentsDirty(0, mTextStorage->characterCount());
        InvalidateOverflowStatus();
        return true;
    });
}

void SSiteBodyText::SetText(const QString& text)
{
    CF_GUARDED_VOID([&] {
        // Null is refused, but an empty string is valid and empties the site. Formatting is not
        // kept: the new text has the default attributes throughout.
        CF_FAIL_IF(text.isNull());
        SetAttributedText(pf::AttributedString(text, DefaultAttributes()));
    });
}

// Unlike SetText, this keeps the look of the old text: everything inserted takes the format found
// at the start of the document.
void SSiteBodyText::ReplaceText(const QString& text)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(text.isNull() || !mTextStorage);
        QTextCursor cursor(mTextStorage.get());
        // At the start of a paragraph with text this is the first character's format.
        const QTextCharFormat format = cursor.charFormat();
        // The format has to be read before this. Selecting the document moves the cursor to its
        // end, where charFormat would give the last character's format.
        cursor.select(QTextCursor::Document);
        cursor.insertText(text, format);
    });
}

pf::AttributedString SSiteBodyText::GetAttributedText() const
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        CF_FAIL_IF(!mTextStorage);
        return pf::AttributedString::fromDocument(*mTextStorage);
    });
}

QString SSiteBodyText::GetText() const
{
    // Without storage the result is empty but not null, so it can still be passed to SetText,
    // which refuses null.
    if (!mTextStorage)
        return QStringLiteral("");
    return pf::AttributedString::plainText(*mTextStorage);
}

QByteArray SSiteBodyText::KeyedDataFromAttributedString(const pf::AttributedString& text)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(text.isNull());
        const QByteArray data = pf::TextArchive::write(text);
        // An empty array counts as a failed write, which matches AttributedStringFromKeyedData,
        // where empty input is refused.
        CF_FAIL_IF(data.isEmpty());
        return data;
    });
}

pf::AttributedString SSiteBodyText::AttributedStringFromKeyedData(const QByteArray& data)
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        CF_FAIL_IF(data.isEmpty());
        QString error;
        pf::AttributedString text = pf::TextArchive::read(data, &error);
        // Null, not emptiness, marks a failed read, so callers can tell an archive of empty text
        // from one that could not be read.
        if (text.isNull()) {
            CReportError::ReportError(error, __FILE__, __LINE__);
            return pf::AttributedString();
        }
        return text;
    });
}

QByteArray SSiteBodyText::RTFDataFromAttributedString(const pf::AttributedString& text)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(text.isNull());
        const QByteArray data = pf::RtfWriter::write(text);
        CF_FAIL_IF(data.isEmpty());
        return data;
    });
}

// Keeps the same contract as AttributedStringFromKeyedData: empty data is refused, and a failed
// read is reported and gives a null string.
pf::AttributedString SSiteBodyText::AttributedStringFromRTFData(const QByteArray& data)
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        CF_FAIL_IF(data.isEmpty());
        QString error;
        pf::AttributedString text = pf::RtfReader::read(data, &error);
        if (text.isNull()) {
            CReportError::ReportError(error, __FILE__, __LINE__);
            return pf::AttributedString();
        }
        return text;
    });
}

void SSiteBodyText::EncodeProperties(QVariantMap& encoding) const
{
    SSite::EncodeProperties(encoding);
    // The attributed string itself goes into the map, not its archived bytes; DecodeProperties
    // accepts either form.
    encoding.insert(QString::fromLatin1(SSiteProperty::kAttributedTextKey),
                    QVariant::fromValue(GetAttributedText()));
}

bool SSiteBodyText::DecodeProperties(const QVariantMap& encoding)
{
    return CF_GUARDED(false, [&] {
        if (!SSite::DecodeProperties(encoding))
            return false;
        const QVariant value = encoding.value(QString::fromLatin1(SSiteProperty::kAttributedTextKey));
        pf::AttributedString text;
        if (value.metaType() == QMetaType::fromType<pf::AttributedString>())
            text = value.value<pf::AttributedString>();
        else if (value.metaType() == QMetaType::fromType<QByteArray>())
            text = AttributedStringFromKeyedData(value.toByteArray());
        // A missing key or a value of another type ends here with the text still null. The base
        // class has already decoded its part by then, while this site's text is still the old one.
        CF_FAIL_IF(text.isNull());
        SetAttributedText(text);
        return true;
    });
}

// Placement and geometry.

void SSiteBodyText::SetPlacement(const Placement& placement)
{
    Placement adjusted = placement;
    // Rectangular body text carries no skew. It is cleared on a copy, so the caller's placement is
    // not changed.
    if (adjusted.type == Placement::kRectangle)
        adjusted.skew = 0;
    // The base class goes first, because the sync reads the placement from mSiteStruct and not
    // from an argument.
    SSite::SetPlacement(adjusted);
    SyncTextGraphWithPlacement();
}

void SSiteBodyText::SetPlacementType(uint8_t type)
{
    SSite::SetPlacementType(type);
    SyncTextGraphWithPlacement();
}

void SSiteBodyText::SyncTextGraphWithPlacement()
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mTextContainer);
        const Placement& placement = mSiteStruct.placement;
        // Remembered first, so a placement of no text shape is reported once, not on every use.
        mSyncedPlacement = placement;
        mSynced = true;
        switch (placement.type) {
        case Placement::kRectangle:
            // An arc range of zero makes the container a plain rectangle. A placement of 512 by
            // 256 units gives 144 by 72 points.
            mTextContainer->setContainerSize(ConstructTextLayoutRectFromPlacement(placement).size(), 0);
            break;
        case Placement::kClockwiseArc:
        case Placement::kCounterclockwiseArc: {
            const mat_SemiAnnulus annulus = ConstructAnnulusFromPlacement(placement);
            const double range = annulus.AngleRange();
            // The sign of the range carries the direction of the arc: positive for
            // counter-clockwise, negative for clockwise.
            mTextContainer->setContainerSize(mw_BodyTextContainer::sizeFromSemiAnnulus(annulus),
                                             placement.type == Placement::kCounterclockwiseArc ? range
                                                                                               : -range);
            break;
        }
        default:
            CF_FAIL();
        }
        // The same text may fit the new size when it did not fit the old one, or the reverse, so
        // the cached answer is dropped.
        InvalidateOverflowStatus();
    });
}

// Catches placements changed in mSiteStruct without going through SetPlacement or
// SetPlacementType, and costs one comparison when nothing has changed.
void SSiteBodyText::EnsureContainerMatchesPlacement()
{
    if (!mSynced || !(mSyncedPlacement == mSiteStruct.placement))
        SyncTextGraphWithPlacement();
}

// The frame in points with its corner at the origin; pivot and rotation are left to
// ConstructTransformFromPlacement.
QRectF SSiteBodyText::ConstructTextLayoutRectFromPlacement(const Placement& placement)
{
    return CF_GUARDED(QRectF(), [&] {
        switch (placement.type) {
        case Placement::kRectangle:
            return QRectF(0, 0, placement.length * kPointsPerUnit, placement.breadth * kPointsPerUnit);
        case Placement::kClockwiseArc:
        case Placement::kCounterclockwiseArc: {
            // The square around the full outer circle, whatever part of it the arc covers, so the
            // centre of the rectangle is the centre of the arc. An outer radius of 256 units gives
            // a side of 144 points.
            const double side = 2 * Calclib::ArcPlacementOutsideRadius(placement) * kPointsPerUnit;
            return QRectF(0, 0, side, side);
        }
        default:
            CF_FAIL();
        }
    });
}

mat_SemiAnnulus SSiteBodyText::ConstructAnnulusFromPlacement(const Placement& placement)
{
    return CF_GUARDED(mat_SemiAnnulus(), [&] {
        CF_FAIL_IF(placement.type != Placement::kClockwiseArc &&
                   placement.type != Placement::kCounterclockwiseArc);
        const double inner = std::abs(Calclib::ArcPlacementInsideRadius(placement) * kPointsPerUnit);
        const double thickness = std::abs(placement.breadth * kPointsPerUnit);
        // With y pointing down, -90 degrees is the top of the circle and 90 the bottom. Clockwise
        // text is thus centred on the top and counter-clockwise text on the bottom, before the
        // baseline angle is added.
        const double center = (placement.type == Placement::kClockwiseArc ? -kPi / 2 : kPi / 2) +
                              mat_Geometry::FixedPointAngleToRadians(placement.baselineAngle);
        return mat_SemiAnnulus(inner, thickness, center,
                               mat_Geometry::FixedPointAngleToRadians(placement.angleRange));
    });
}

mat_SemiAnnulus SSiteBodyText::ConstructTextLayoutAnnulusFromPlacement(const Placement& placement)
{
    // The baseline angle is left out because ConstructTransformFromPlacement already turns the
    // context by it; with both, the text would be rotated twice.
    Placement upright = placement;
    upright.baselineAngle = 0;
    return ConstructAnnulusFromPlacement(upright);
}

QTransform SSiteBodyText::ConstructTransformFromPlacement(const Placement& placement)
{
    QTransform transform;
    // Calls on a QTransform take effect on points in reverse order, so points are rotated about
    // the origin first and then moved to the pivot.
    transform.translate(placement.pivot.x, placement.pivot.y);
    if (placement.baselineAngle != 0)
        transform.rotateRadians(mat_Geometry::FixedPointAngleToRadians(placement.baselineAngle));
    if (placement.type == Placement::kRectangle && placement.skew != 0) {
        // A full turn is 65536, and values above half a turn count backwards: 8192 gives -45
        // degrees and 57344 gives 45.
        const uint32_t skew = placement.skew;
        const double angle =
            skew <= 32768 ? -double(skew) * 2 * kPi / 65536 : double(65536 - skew) * 2 * kPi / 65536;
        // Tilts the y axis and keeps its length: at -45 degrees the point (0, 10) goes to about
        // (-7.07, 7.07). As the left factor it acts before the rotation and the move.
        transform = QTransform(1, 0, std::sin(angle), std::cos(angle), 0, 0) * transform;
    }
    return transform;
}

QTransform SSiteBodyText::ConstructTextTransformFromTextLayoutRect(const QRectF& rect)
{
    const double k = kTransformFactor;
    // Puts the centre of the rectangle on the origin, which becomes the pivot later, and scales
    // points by kTransformFactor. For a rectangle of 144 by 72 the point (72, 36) goes to (0, 0).
    return QTransform(k, 0, 0, k, -rect.center().x() * k, -rect.center().y() * k);
}

void SSiteBodyText::GetBounds(Rect* bounds, const SMergeValues*)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!bounds);
        // The bounds come from the placement alone, so merge values, however long, do not change
        // them.
        Calclib::BoundPlacement(bounds, mSiteStruct.placement);
    });
}

void SSiteBodyText::CalcBoundingRect(const Mapping& mapping, const SMergeValues*)
{
    CF_GUARDED_VOID([&] {
        // The mapping is applied to a copy; the site keeps its own placement and stores just the
        // resulting bounds.
        Placement mapped = mSiteStruct.placement;
        SDapStruct::RotangleMapPlacement(&mapped, mapping.source, mapping.destination);
        Rect bounds;
        Calclib::BoundPlacement(&bounds, mapped);
        // The rectangle grows by one unit on each side: a top of 10 becomes 9 and a bottom of 50
        // becomes 51.
        bounds.top = int16_t(bounds.top - 1);
        bounds.left = int16_t(bounds.left - 1);
        bounds.bottom = int16_t(bounds.bottom + 1);
        bounds.right = int16_t(bounds.right + 1);
        mSiteStruct.bounds = bounds;
    });
}

// Drawing.

void SSiteBodyText::Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values)
{
    // A hidden site does not show its text: it draws the empty frame or, with kNoEmptyFrame,
    // nothing.
    if (IsHidden()) {
        if (!(drawFlags & kNoEmptyFrame))
            DrawEmpty(mapping);
        return;
    }
    if (mTextStorage && !mTextStorage->isEmpty())
        DrawBodyText(mapping, values);
    else
        DrawEmpty(mapping);
}

void SSiteBodyText::DrawBodyText(const Mapping& mapping, const SMergeValues* values)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mTextStorage || !mTextContainer);
        GContext* context = d_Quartz::theContext;
        CF_FAIL_IF(!context);
        const Placement own = mSiteStruct.placement;
        CF_FAIL_IF(!IsTextPlacementType(own.type));
        EnsureContainerMatchesPlacement();
        Placement mapped = own;
        SDapStruct::RotangleMapPlacement(&mapped, mapping.source, mapping.destination);
        // Built from the site's own placement, not the mapped one. The text is laid out at its own
        // size and then scaled as a whole, so line breaks do not depend on the mapping.
        const QRectF layoutRect = ConstructTextLayoutRectFromPlacement(own);
        if (layoutRect.isEmpty())
            return;

        GContext::SavedState state(context);
        // Points of the layout rectangle to layout units around the pivot, scaled as the mapping
        // scales the frame, then placed as the mapped placement lies.
        context->concatTransform(ConstructTextTransformFromTextLayoutRect(layoutRect) *
                                 MappingScale(own, mapped) * ConstructTransformFromPlacement(mapped));
        // The path is given in points of the layout rectangle, so it has to follow the transform
        // above. It clips text that runs past the frame or the ring segment.
        context->beginPath();
        if (own.type == Placement::kRectangle) {
            QPainterPath frame;
            frame.addRect(layoutRect);
            AddPath(*context, frame);
        } else {
            AddPath(*context, RingSegment(layoutRect.center(), ConstructTextLayoutAnnulusFromPlacement(own)));
        }
        context->clip();
        if (own.type == Placement::kRectangle)
            DrawBodyTextQuad(*context, layoutRect, values);
        else
            DrawBodyTextArc(*context, layoutRect, values);
    });
}

void SSiteBodyText::DrawBodyTextQuad(GContext& context, const QRectF&, const SMergeValues* values)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mLayoutManager || !mTextContainer);
        const QTextDocument* document = mLayoutManager->DrawingDocument();
        CF_FAIL_IF(!document);
        // Values can take more lines than the names they replace, so the merged copy is shrunk
        // before it is drawn.
        if (const std::unique_ptr<QTextDocument> merged = MergedDocument(*document, values)) {
            (void)FitToHeight(*merged, mTextContainer->containerSize().height());
            // If the text is still too tall at the floor size, the container's height limits what
            // is drawn; shorter text takes just its own height.
            const double height = std::min(mTextContainer->containerSize().height(),
                                           merged->documentLayout()->documentSize().height());
            context.drawTextDocument(*merged, QRectF(0, 0, mTextContainer->containerSize().width(), height));
            return;
        }
        // Only the lines that fitted show; the ones below belong to no container.
        context.drawTextDocument(
            *document, QRectF(0, 0, mTextContainer->containerSize().width(), mLayoutManager->FittedHeight()));
    });
}

void SSiteBodyText::DrawBodyTextArc(GContext& context, const QRectF& layoutRect, const SMergeValues* values)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mLayoutManager || !mTextContainer || !mTextStorage);
        // Merge values are laid out on the arc afresh, in place of the field names.
        const std::unique_ptr<QTextDocument> merged = MergedDocument(*mTextStorage, values);
        // Declared after the merged document, so it is destroyed before the document it refers to,
        // and outside the block below because the lines point into its layouts.
        mw_BodyTextLayoutManager mergedLayout;
        if (merged) {
            mergedLayout.SetTextStorage(merged.get());
            mergedLayout.SetTextContainer(mTextContainer.get());
        }
        const std::vector<mw_BodyTextLayoutManager::Line>& lines =
            merged ? mergedLayout.ArcLines() : mLayoutManager->ArcLines();
        const Placement& own = mSiteStruct.placement;
        CF_FAIL_IF(own.type != Placement::kClockwiseArc && own.type != Placement::kCounterclockwiseArc);
        GContext::SavedState state(&context);
        // Moves the origin to the centre of the circles, so that glyph positions can be given by
        // angle and radius.
        context.concatTransform(QTransform::fromTranslate(layoutRect.center().x(), layoutRect.center().y()));

        // A clockwise arc starts on its outer circle and moves inward; a counter-clockwise one starts
        // on its inner circle and moves outward. Glyphs advance by arc length along their circle.
        const mat_SemiAnnulus annulus = ConstructTextLayoutAnnulusFromPlacement(own);
        const bool clockwise = own.type == Placement::kClockwiseArc;
        const double direction = clockwise ? -1 : 1;
        const double startRadius = clockwise ? annulus.OuterRadius() : annulus.InnerRadius();
        // With y pointing down, text along the bottom reads from left to right as the angle falls,
        // so a counter-clockwise arc starts at its larger angle.
        const double startAngle = clockwise ? annulus.CenterAngle() - annulus.AngleRange() / 2
                                            : annulus.CenterAngle() + annulus.AngleRange() / 2;

        std::vector<GContext::PlacedGlyph> glyphs;
        for (const mw_BodyTextLayoutManager::Line& laidOut : lines) {
            const QTextLine line = laidOut.layout->lineAt(laidOut.index);
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const QList<QTextLayout::FormatRange> formats = laidOut.layout->formats();
            for (const QTextLayout::FormatRange& range : formats) {
                // Glyphs are drawn per format range, as the paint depends on the format. The range
                // is cut to the line: a line of 10 to 30 and a range of 25 to 40 leave 25 to 30.
                const int from = std::max(lineStart, range.start);
                const int to = std::min(lineEnd, range.start + range.length);
                if (from >= to)
                    continue;
                for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> indexes = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
                    glyphs.clear();
                    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
                        // The height within the layout becomes a distance from the centre: for y
                        // of 20, a clockwise arc with outer radius 100 gives 80, and a
                        // counter-clockwise one with inner radius 60 gives 80 too.
                        const double radius = positions[i].y() * direction + startRadius;
                        // Lines that reach the centre have no circle left to stand on, and the
                        // division by the radius below would break down.
                        if (radius < kTolerance)
                            continue;
                        // Arc length over radius is the angle: x of 40 on a radius of 80 moves on
                        // by 0.5 radians, upwards on a clockwise arc and downwards on the other.
                        const double angle = startAngle - positions[i].x() / radius * direction;
                        const double width = i < advances.size() ? advances[i].x() : 0;
                        QTransform place;
                        place.translate(radius * std::cos(angle), radius * std::sin(angle));
                        // The glyph is turned to the tangent at the middle of its width, not at
                        // its left edge, so it does not lean. A width of 8 on a radius of 80 adds
                        // 0.05 radians. Taking off the centre angle leaves a glyph at the middle
                        // of the arc upright.
                        place.rotateRadians(angle - direction * 0.5 * width / radius - annulus.CenterAngle());
                        glyphs.push_back({indexes[i], place});
                    }
                    const pf::TextAttributes::Paint paint =
                        pf::TextAttributes::paintFor(range.format, font.pixelSize());
                    context.drawGlyphs(font, glyphs, paint.fill, paint.outline);
                    // Outlined text without a fill has no fill colour to use, so its lines take
                    // the outline's colour.
                    DrawDecorations(context, run, glyphs, advances,
                                    paint.fill.style() != Qt::NoBrush ? paint.fill.color()
                                                                      : paint.outline.color());
                }
            }
        }
    });
}

void SSiteBodyText::DrawDecorations(GContext& context, const QGlyphRun& run,
                                    const std::vector<GContext::PlacedGlyph>& glyphs,
                                    const QList<QPointF>& advances, const QColor& color)
{
    if (!run.underline() && !run.strikeOut() && !run.overline())
        return;
    // Each glyph's share of the line, turned with the glyph.
    const QRawFont font = run.rawFont();
    // Half a point is the least thickness, so that a very small font still gets a visible line.
    const double thickness = std::max(font.lineThickness(), 0.5);
    std::vector<double> offsets;
    if (run.underline())
        offsets.push_back(font.underlinePosition());
    // Offsets are measured from the baseline, negative upwards, so this line runs through the
    // middle of the lower-case letters.
    if (run.strikeOut())
        offsets.push_back(-font.xHeight() / 2);
    if (run.overline())
        offsets.push_back(-font.ascent());
    GContext::SavedState state(&context);
    context.setFillColor(color);
    const QList<quint32> indexes = run.glyphIndexes();
    for (const GContext::PlacedGlyph& glyph : glyphs) {
        // Glyphs near the centre may have been skipped, so positions in the two lists need not
        // match. The lookup goes by glyph index; finding an earlier occurrence does no harm, as
        // the advance belongs to the glyph and not to its place.
        const qsizetype i = indexes.indexOf(glyph.index);
        const double advance = i >= 0 && i < advances.size() ? advances[i].x() : 0;
        // Saved for each glyph, because the transforms would otherwise pile up from one glyph to
        // the next.
        GContext::SavedState placed(&context);
        context.concatTransform(glyph.transform);
        for (const double offset : offsets)
            context.fillRect(QRectF(0, offset - thickness / 2, advance, thickness));
    }
}

// Overflow and fitting.

bool SSiteBodyText::IsOverflow()
{
    // Has to come before the cache is read: if the placement has changed, the sync drops the
    // cached answer.
    EnsureContainerMatchesPlacement();
    const cf_AutoRef<QVariant> cached = GetExProperty(OverflowKey());
    // A missing value or one that is not a bool counts as no answer, and the condition is computed
    // again.
    if (cached && cached->metaType() == QMetaType::fromType<bool>())
        return cached->toBool();
    const bool overflow = ComputeOverflowCondition();
    SetExProperty(OverflowKey(), overflow);
    return overflow;
}

void SSiteBodyText::InvalidateOverflowStatus()
{
    RemoveExProperty(OverflowKey());
}

bool SSiteBodyText::ComputeOverflowCondition()
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!mTextStorage || !mTextContainer || !mLayoutManager);
        CF_FAIL_IF(!IsTextPlacementType(mSiteStruct.placement.type));
        if (mTextStorage->isEmpty())
            return false;
        EnsureContainerMatchesPlacement();
        // Text that does not all find room in the container overflows without any measuring.
        if (!mLayoutManager->AllTextFits())
            return true;
        // Even when all text found room, the area used may stick out of the container, so both
        // sides are compared, with the tolerance absorbing rounding.
        const QRectF used = mLayoutManager->UsedRect();
        const QSizeF size = mTextContainer->containerSize();
        return used.width() > size.width() + kTolerance || used.height() > size.height() + kTolerance;
    });
}

bool SSiteBodyText::MergedTextFits(const SMergeInfo& info)
{
    return CF_GUARDED(true, [&] {
        CF_FAIL_IF(!mTextStorage || !mTextContainer || !mLayoutManager);
        // Shrinking applies to rectangles, so arcs count as fitting here, as do hidden and empty
        // sites.
        if (mSiteStruct.placement.type != Placement::kRectangle || IsHidden() || mTextStorage->isEmpty())
            return true;
        EnsureContainerMatchesPlacement();
        const QTextDocument* document = mLayoutManager->DrawingDocument();
        CF_FAIL_IF(!document);
        // Has to be alive while MergedDocument runs, which asks SMergeInfo for the display names
        // of the current drawing.
        const SMergeInfo::DrawingScope scope(&info);
        const std::unique_ptr<QTextDocument> merged = MergedDocument(*document, &info.CurFields());
        // Null means that no name was replaced, which counts as fitting. Otherwise this is the
        // shrinking that DrawBodyTextQuad does, tried on a copy that is then thrown away.
        return !merged || FitToHeight(*merged, mTextContainer->containerSize().height());
    });
}

QSizeF SSiteBodyText::ComputeMinContainerSizeByVaryingDimension(SizeDimension dimension)
{
    return CF_GUARDED(QSizeF(0, 0), [&] {
        CF_FAIL_IF(!mTextContainer || !mLayoutManager || !mTextStorage);
        const Placement& placement = mSiteStruct.placement;
        CF_FAIL_IF(!IsTextPlacementType(placement.type));
        EnsureContainerMatchesPlacement();
        // The dimension being varied is in effect unbounded, while the other one stays at the
        // container's present size.
        double limit = FLT_MAX;
        if (dimension == kHeight && placement.type != Placement::kRectangle) {
            const mat_SemiAnnulus annulus = ConstructTextLayoutAnnulusFromPlacement(placement);
            // Text on an arc cannot grow in height without end. The limit is the radius halfway
            // through the ring: an inner radius of 60 and a thickness of 40 give 80 points.
            limit = annulus.InnerRadius() + annulus.Thickness() / 2;
        }
        const QSizeF size = mTextContainer->containerSize();
        return dimension == kWidth ? mLayoutManager->MeasureRectangle(limit, size.height())
                                   : mLayoutManager->MeasureRectangle(size.width(), limit);
    });
}

QSizeF SSiteBodyText::MinSizeToFitByVaryingDimension(SizeDimension dimension)
{
    // The measured size is in points; the factor turns it into the layout units used around the
    // pivot.
    return ComputeMinContainerSizeByVaryingDimension(dimension) * double(kTransformFactor);
}

float SSiteBodyText::MinWidthToFit()
{
    // Only the varied side is returned here; the height was held at the container's own.
    return float(ComputeMinContainerSizeByVaryingDimension(kWidth).width()) * kTransformFactor;
}

float SSiteBodyText::MinHeightToFit()
{
    return float(ComputeMinContainerSizeByVaryingDimension(kHeight).height()) * kTransformFactor;
}
