/*
 * Lays out a folded card for print from two tables: one turns card type, print format and fold
 * into the card type actually printed, the other gives that type's grid, face order, turns and
 * scale. The format and fold start from the document's card type and change through the setters,
 * and metrics() looks the row up afresh from them on each call. The sheet size, fit factor and
 * bounds are derived from that row and the print margins, and drawRect uses the same values to
 * place each face. Those calculations must agree on rotation and on the halved grid of a
 * double-sided card, or faces leave their cells.
 */
#include "printing/mw_CardPrintView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "foundation/CReportError.h"
#include "printing/prn_PrintDocument.h"
#include "printing/prn_Strings.h"

namespace {

constexpr float kPi = 3.1415927f;

// Indexed by card type + 1.
constexpr int sFoldTypes[] = {-1, 1, 0, 1, 0, 1, 0, 0};
// Only types 4 and 5, the half cards, start as half fold (0).
constexpr int sPrintFormats[] = {-1, 1, 1, 1, 1, 0, 0, 1};
// Indexed by card type * 4 + print format * 2 + fold type + 4.
constexpr int sCardTypeMaps[32] = {
    -1, -1, -1, -1, // -1
    -1, 4,  1,  0,  // 0
    -1, 4,  1,  0,  // 1
    5,  -1, 3,  2,  // 2
    5,  -1, 3,  2,  // 3
    -1, 4,  1,  0,  // 4
    5,  -1, 3,  2,  // 5
    6,  6,  6,  6,  // 6
};

// Row n describes type n - 1. faceOrder and faceRotation run in parallel, one entry per printed
// slot, filled row by row; a half card's first two slots are page 1 and its last two page 2.
const mw_CardPrintView::PrintMetrics sPrintMetrics[] = {
    {-1, "kInvalidCard", 0, 1, 1, {-1, 0, 0, 0}, {1.0, 1.0}, {0, 0, 0, 0}},
    {0, "kTallSideCard", 4, 2, 2, {0, 3, 2, 1}, {0.5, 0.5}, {kPi, kPi, 0, 0}},
    {1, "kTallTopCard", 4, 2, 2, {0, 2, 3, 1}, {0.5, 0.5}, {kPi, 0, 0, 0}},
    {2, "kWideSideCard", 4, 2, 2, {0, 3, 2, 1}, {0.5, 0.5}, {kPi, kPi, 0, 0}},
    {3, "kWideTopCard", 4, 2, 2, {0, 2, 3, 1}, {0.5, 0.5}, {kPi, 0, 0, 0}},
    {4, "kTallHalfCard", 2, 4, 1, {3, 0, 1, 2}, {1.0, 1.0}, {0, 0, kPi, kPi}},
    {5, "kWideHalfCard", 2, 1, 4, {3, 0, 1, 2}, {1.0, 1.0}, {kPi, 0, kPi, kPi}},
    {6, "kFnordCard", 4, 2, 2, {0, 2, 3, 1}, {1.0, 1.0}, {kPi, 0, 0, 0}},
};

bool validCardType(int cardType)
{
    return cardType >= -1 && cardType <= 6;
}

// The larger count spans both pages of a double-sided card.
void halveLargerCount(unsigned& across, unsigned& down)
{
    // A tall half card's 4 x 1 becomes 2 x 1, a wide one's 1 x 4 becomes 1 x 2. The count never
    // falls below 1, since it is used as a divisor.
    if (across >= down)
        across = std::max(1u, across / 2);
    else
        down = std::max(1u, down / 2);
}

// Radians of the table in degrees; the table's pi is a float, so a half turn is snapped to 180.
double degrees(float radians)
{
    const double value = double(radians) * 180.0 / double(kPi);
    const double quarter = std::round(value / 90.0) * 90.0;
    return std::abs(value - quarter) < 1e-3 ? quarter : value;
}

} // namespace

mw_CardPrintView::mw_CardPrintView(prn_PrintDocument* document, QObject* parent)
    : mw_PrintView(document, parent)
{
    // Set directly rather than through the setters, so no change signal is sent. Without a
    // document the type is -1 and both members stay invalid.
    mFoldType = foldTypeForCardType(cardType());
    mPrintFormat = printFormatForCardType(cardType());
}

int mw_CardPrintView::cardType() const
{
    return document() ? document()->cardType() : kInvalidCard;
}

void mw_CardPrintView::setCardFoldType(int foldType)
{
    // Under half fold the argument is ignored; the card type alone decides the fold.
    if (mPrintFormat == kHalfFold)
        foldType = halfFoldTypeForCardType(cardType());
    mFoldType = foldType;
    setNeedsLayout(true);
    emit cardFoldTypeChanged();
}

void mw_CardPrintView::setCardPrintFormat(int printFormat)
{
    // Stored before setCardFoldType runs, because that method reads it to decide whether to
    // override the fold.
    mPrintFormat = printFormat;
    if (printFormat == kHalfFold)
        setCardFoldType(halfFoldTypeForCardType(cardType()));
    setNeedsLayout(true);
    emit cardPrintFormatChanged();
    emit cardFoldTypeChanged();
}

int mw_CardPrintView::foldTypeForCardType(int cardType)
{
    // Type -1 counts as valid here and returns the invalid fold without a report; only types
    // outside the table are reported.
    if (!validCardType(cardType)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return kFoldInvalid;
    }
    return sFoldTypes[cardType + 1];
}

int mw_CardPrintView::halfFoldTypeForCardType(int cardType)
{
    // A card folds in half the way its card type folds, except a wide side-fold card, whose half-fold
    // form is the top fold. A tall top-fold card has no half-fold form: it keeps its fold and prints as
    // itself, on one page.
    if (cardType == kWideSideCard)
        return kTopFold;
    return foldTypeForCardType(cardType);
}

int mw_CardPrintView::printFormatForCardType(int cardType)
{
    if (!validCardType(cardType)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return kFormatInvalid;
    }
    return sPrintFormats[cardType + 1];
}

int mw_CardPrintView::convertedCardType(int cardType, int printFormat, int foldType)
{
    // Each card type owns four entries, in the order half/top, half/side, quad/top, quad/side.
    // Type 2 in half fold with top fold gives 8 + 0 + 0 + 4 = 12, which holds 5, the wide half
    // card; with side fold it gives 13, which holds -1 and is refused.
    const int index = cardType * 4 + printFormat * 2 + foldType + 4;
    // The invalid values need their own test because they can still land on a real entry: type 0,
    // quad fold, fold -1 gives 0 + 2 - 1 + 4 = 5, which holds 4.
    if (printFormat == kFormatInvalid || foldType == kFoldInvalid || index < 0 || index >= 32 ||
        sCardTypeMaps[index] == -1) {
        CReportError::ReportError(__FILE__, __LINE__);
        return cardType;
    }
    return sCardTypeMaps[index];
}

const mw_CardPrintView::PrintMetrics& mw_CardPrintView::printMetricsForCardType(int cardType)
{
    if (!validCardType(cardType)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return sPrintMetrics[0];
    }
    return sPrintMetrics[cardType + 1];
}

const mw_CardPrintView::PrintMetrics& mw_CardPrintView::printMetricsForCardType(int cardType, int printFormat,
                                                                                int foldType)
{
    return printMetricsForCardType(convertedCardType(cardType, printFormat, foldType));
}

const mw_CardPrintView::PrintMetrics& mw_CardPrintView::metrics() const
{
    return printMetricsForCardType(cardType(), mPrintFormat, mFoldType);
}

bool mw_CardPrintView::isDoubleSided() const
{
    // Asks the converted type, not mPrintFormat: a tall top-fold card set to half fold converts to
    // itself and so stays on one page.
    const int printed = convertedCardType(cardType(), mPrintFormat, mFoldType);
    return printed == kTallHalfCard || printed == kWideHalfCard;
}

QString mw_CardPrintView::nothingToPrintReason()
{
    QString reason = mw_PrintView::nothingToPrintReason();
    // The base class's reason wins; the fold is looked at only when it gave none.
    if (reason.isEmpty() && metrics().type == kInvalidCard)
        reason = prn_Text("nothingToPrintNoFold",
                          "This card has no fold yet. Choose how it folds in File > Document Setup… "
                          "before printing.");
    return reason;
}

int mw_CardPrintView::panelForCardFace(int face) const
{
    int index = -1;
    switch (face) {
    case 0:
        index = 0;
        break;
    case 1:
        index = 2;
        break;
    case 2:
        index = 1;
        break;
    case 3:
        // With two panels the back is panel 1. Face 1 still maps to panel 2 there, which is out of
        // range, so it is reported and returned as -1, and drawRect skips that slot.
        index = panelCount() == 2 ? 1 : 3;
        break;
    default:
        break;
    }
    if (index < 0 || index >= panelCount()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return -1;
    }
    return index;
}

QSizeF mw_CardPrintView::faceDimensionsOfFace(int face) const
{
    const int panel = panelForCardFace(face);
    // A missing face gives an invalid QSizeF, whose sides are -1; the non-positive factor this
    // leads to is caught in scaleFactorToFitPage.
    return panel < 0 ? QSizeF() : document()->panelFaceDimensions(panel);
}

QSizeF mw_CardPrintView::documentDimensionNMgn() const
{
    const PrintMetrics& m = metrics();
    const QSizeF face = faceDimensionsOfFace(0);
    // For 400 x 600 faces a quad card (2 x 2 at scale 0.5) makes a 400 x 600 sheet. A tall half
    // card (4 x 1 at scale 1) makes 1600 x 600, halved below to 800 x 600 because each page
    // carries two faces.
    double width = m.facesAcross * face.width() * m.scale.x();
    double height = m.facesDown * face.height() * m.scale.y();
    if (isDoubleSided()) {
        if (m.facesAcross > m.facesDown)
            width *= 0.5;
        else
            height *= 0.5;
    }
    return {width, height};
}

double mw_CardPrintView::topBottomMargin() const
{
    PrintInfo& pi = info();
    // The largest of the four values serves both edges, which keeps the margins symmetric.
    return std::max({pi.topMargin(), pi.minTopMargin(), pi.bottomMargin(), pi.minBottomMargin()});
}

double mw_CardPrintView::leftRightMargin() const
{
    PrintInfo& pi = info();
    return std::max({pi.leftMargin(), pi.minLeftMargin(), pi.rightMargin(), pi.minRightMargin()});
}

QRectF mw_CardPrintView::printRect() const
{
    PrintInfo& pi = info();
    const QSizeF paper = pi.paperSize();
    const double v = topBottomMargin();
    const double m = leftRightMargin();
    double width = paper.width() - 2 * m;
    double height = paper.height() - 2 * v;
    // Written as a negated test so that NaN is caught too; at least 1 point is left when the
    // margins use up the paper.
    if (!(width > 1))
        width = 1;
    if (!(height > 1))
        height = 1;
    return QRectF(m, v, width, height).intersected(pi.imageablePageBounds());
}

bool mw_CardPrintView::shouldRotateToFitPage()
{
    return rotationNeededFor(documentDimensionNMgn());
}

double mw_CardPrintView::scaleFactorToFitPage()
{
    const QSizeF sheet = documentDimensionNMgn();
    QSizeF area = printRect().size();
    double mx = leftRightMargin();
    double my = topBottomMargin();
    // The sheet keeps its own orientation and the paper is turned instead, so the margins have to
    // swap along with the area.
    if (shouldRotateToFitPage()) {
        area.transpose();
        std::swap(mx, my);
    }
    unsigned across = metrics().facesAcross;
    unsigned down = metrics().facesDown;
    if (isDoubleSided())
        halveLargerCount(across, down);
    // Each inner boundary between faces takes two margins, one for either side: 2 across with a
    // margin of 36 gives (4 - 2) * 36 = 72.
    const double gx = std::max(0.0, (2.0 * across - 2) * mx);
    const double gy = std::max(0.0, (2.0 * down - 2) * my);
    const double sx = sheet.width() / (area.width() - gx);
    const double sy = sheet.height() / (area.height() - gy);
    // Layout units per printed point, so the larger ratio is the one that fits both ways. A 400 x
    // 600 sheet in an unrotated 540 x 720 area with 72-point gaps gives 400 / 468 = 0.855 and 600
    // / 648 = 0.926; 0.926 is used.
    const double factor = std::max(sx, sy);
    if (!(factor > 0) || !std::isfinite(factor)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 1;
    }
    return factor;
}

QRectF mw_CardPrintView::documentBounds()
{
    const QSizeF sheet = documentDimensionNMgn();
    if (!shouldScaleToFitPage()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {QPointF(0, 0), sheet};
    }
    // The print rectangle in layout units; the output is placed from the paper's corner.
    const QRectF print = printRect();
    QPointF origin = print.topLeft();
    QSizeF size = print.size();
    if (shouldRotateToFitPage()) {
        origin = QPointF(origin.y(), origin.x());
        size.transpose();
    }
    // Multiplying by the factor turns points into layout units: at 0.926 a 540 x 720 area becomes
    // about 500 x 667.
    const double s = scaleFactorToFitPage();
    return {origin * s, size * s};
}

bool mw_CardPrintView::knowsPageRange(int& first, int& last)
{
    // The layout is refreshed before the page count is given.
    refreshLayout();
    first = 1;
    last = isDoubleSided() ? 2 : 1;
    return true;
}

QRectF mw_CardPrintView::rectForPage(int)
{
    // Both pages share one rectangle; drawRect picks the faces by the current page.
    return bounds();
}

QPointF mw_CardPrintView::locationOfPrintRect(const QSizeF& size)
{
    // A sheet printed at its own size (no scaling to fit) lies in the middle of the print rectangle.
    return centredIn(printRect(), size);
}

void mw_CardPrintView::drawRect(QPainter& painter, const QRectF&)
{
    const PrintMetrics& m = metrics();
    if (!document() || m.type == kInvalidCard)
        return;
    painter.save();
    const QRectF r = documentBounds();
    const bool rotated = applyRotationAndMirroring(painter, r);
    // From here on the painter works in face units, so lengths measured in layout units are
    // divided by this scale before use as padding.
    painter.scale(m.scale.x(), m.scale.y());

    const double s = scaleFactorToFitPage();
    const double gapX = 2 * s * (rotated ? topBottomMargin() : leftRightMargin());
    const double gapY = 2 * s * (rotated ? leftRightMargin() : topBottomMargin());
    unsigned across = m.facesAcross;
    unsigned down = m.facesDown;
    if (isDoubleSided())
        halveLargerCount(across, down);
    // One gap is added to the width because the last cell has none inside the bounds. With a width
    // of 500, a gap of 66.7 and 2 across, a cell is 283.3 wide; a 400-unit face at scale 0.5 fills
    // 200, leaving a padX of 83.3 / 0.5 = 166.7 face units.
    const double cellW = across ? (gapX + r.width()) / across : r.width();
    const double cellH = down ? (gapY + r.height()) / down : r.height();
    const double scaleX = m.scale.x() == 0 ? 1 : m.scale.x();
    const double scaleY = m.scale.y() == 0 ? 1 : m.scale.y();
    double padX = 0;
    double padY = 0;
    if (panelForCardFace(0) >= 0) {
        const QSizeF face0 = faceDimensionsOfFace(0);
        padX = (cellW - face0.width() * scaleX) / scaleX;
        padY = (cellH - face0.height() * scaleY) / scaleY;
    }
    double shiftX = 0;
    double shiftY = 0;
    // Half fold is never shifted; other formats are shifted only along an axis that has a gap.
    if (mPrintFormat != kHalfFold) {
        shiftX = gapX != 0 ? 30.0 : 0;
        shiftY = gapY != 0 ? 20.0 : 0;
    }
    const double ox = padX / 2 - gapX / 2 + r.x() - shiftX;
    const double oy = padY / 2 - gapY / 2 + r.y() - shiftY;

    // A current page below 1 is drawn as page 1.
    const int page = std::max(currentPage(), 1);
    for (unsigned i = 0; i < m.facesPerPage; ++i) {
        // On page 2 of a half card the slots are 2 and 3, which hold faces 1 and 2. A quad card
        // has only slots 0 to 3, so a second page would stop at once.
        const unsigned slot = (page - 1) * m.facesPerPage + i;
        if (slot >= m.faceOrder.size())
            break;
        const int panel = panelForCardFace(m.faceOrder[slot]);
        if (panel < 0)
            continue;
        const unsigned row = i / m.facesAcross;
        const unsigned column = i % m.facesAcross;
        const QSizeF face = document()->panelFaceDimensions(panel);
        const double x = ox + column * (padX + face.width());
        const double y = oy + row * (padY + face.height());
        painter.save();
        // The face turns about its own centre: the origin moves there, rotates, then moves back to
        // the face's corner.
        painter.translate(x + face.width() / 2, y + face.height() / 2);
        painter.rotate(degrees(m.faceRotation[slot]));
        painter.translate(-face.width() / 2, -face.height() / 2);
        const QRectF placement = document()->panelPlacement(panel);
        // Set after the turn, so the clip turns with the face, and before the shift below, so it
        // starts at the face's corner. Intersecting keeps whatever clip the painter already had.
        painter.setClipRect(QRectF(QPointF(0, 0), placement.size()), Qt::IntersectClip);
        painter.translate(-placement.topLeft());
        drawPanel(panel, painter);
        painter.restore();
    }
    painter.restore();
}
