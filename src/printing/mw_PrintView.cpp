#include "printing/mw_PrintView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTransform>

#include "foundation/CReportError.h"
#include "printing/prn_PrintDocument.h"
#include "printing/prn_Strings.h"

namespace {

constexpr double kTileSlack = 1e-6;
// What a page at its own size overruns the sheets it takes by, along a side, as a fraction of a sheet,
// below which the overrun takes no sheet of its own: it is shrunk onto those sheets or cut at their edges.
constexpr double kSmallOverrun = 0.1;

// Sheets of `tile` that `length` takes, a small overrun left out.
int SheetsFor(double length, double tile)
{
    if (!(tile > 0))
        return 1;
    const double sheets = length / tile;
    const double whole = std::floor(sheets + kTileSlack);
    return std::max(1, int(sheets - whole < kSmallOverrun ? whole : std::ceil(sheets - kTileSlack)));
}

bool isLayoutKey(const QString& key)
{
    static const char* const keys[] = {
        PrintInfo::kScaleToFitPage, PrintInfo::kAutorotateToFitPage,
        PrintInfo::kMirrored,       PrintInfo::kUseCustomRange,
        PrintInfo::kOverlap,        PrintInfo::kRowRange,
        PrintInfo::kColumnRange,    PrintInfo::kTopMargin,
        PrintInfo::kBottomMargin,   PrintInfo::kLeftMargin,
        PrintInfo::kRightMargin,    PrintInfo::kPaperName,
        PrintInfo::kOrientation,    PrintInfo::kFillToEndOfPage,
        PrintInfo::kSettingsKey,
    };
    return std::any_of(std::begin(keys), std::end(keys),
                       [&](const char* k) { return key == QLatin1String(k); });
}

} // namespace

mw_PrintView::mw_PrintView(prn_PrintDocument* document, QObject* parent) : QObject(parent)
{
    setDocument(document);
}

mw_PrintView::~mw_PrintView() = default;

void mw_PrintView::setDocument(prn_PrintDocument* document)
{
    mDocument = document;
    setMergeRecordIndex(0);
    setNeedsLayout(true);
}

void mw_PrintView::setPrintInfo(PrintInfo* printInfo)
{
    disconnect(mPrintInfoConnection);
    mPrintInfo = printInfo;
    if (printInfo)
        mPrintInfoConnection = connect(printInfo, &PrintInfo::changed, this, &mw_PrintView::printInfoChanged);
    setNeedsLayout(true);
}

void mw_PrintView::printInfoChanged(const QString& key)
{
    if (key == QLatin1String(PrintInfo::kScaleToFitPage)) {
        const bool fit = mPrintInfo->scaleToFitPage();
        mPrintInfo->setFitPagination(fit);
        mPrintInfo->setCentered(fit, fit);
    }
    if (isLayoutKey(key))
        setNeedsLayout(true);
}

PrintInfo& mw_PrintView::info() const
{
    static PrintInfo fallback;
    return mPrintInfo ? *mPrintInfo : fallback;
}

// Merge records

int mw_PrintView::mergeRecordCount() const
{
    if (!mDocument) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    return mDocument->mergeRecordCount();
}

void mw_PrintView::setMergeRecordIndex(uint32_t index)
{
    mMergeRecordIndex = index;
    if (mDocument && mDocument->supportsMerge())
        mDocument->loadMergeRecord(int(index));
}

int mw_PrintView::panelCount() const
{
    return mDocument ? mDocument->panelCount() : 0;
}

QString mw_PrintView::nothingToPrintReason()
{
    if (panelCount() > 0)
        return {};
    return prn_Text("nothingToPrintNoPages", "This project has no pages to print.");
}

// Settings turned into layout

bool mw_PrintView::isDoubleSided() const
{
    return mDocument && mDocument->isDoubleSided();
}

bool mw_PrintView::shouldMirror() const
{
    return info().mirrored();
}

bool mw_PrintView::shouldScaleToFitPage() const
{
    return info().scaleToFitPage();
}

bool mw_PrintView::rotationNeededFor(const QSizeF& content) const
{
    PrintInfo& pi = info();
    if (!pi.autorotateToFitPage())
        return false;
    const QSizeF paper = pi.paperSize();
    const double ph = paper.height() - (pi.topMargin() + pi.bottomMargin());
    const double pw = paper.width() - (pi.leftMargin() + pi.rightMargin());
    if (!(ph > 0))
        return false;
    const bool pageWide = pw / ph > 1;
    const bool contentWide = content.height() != 0 && content.width() / content.height() > 1;
    return pageWide != contentWide;
}

bool mw_PrintView::shouldRotateToFitPage()
{
    return rotationNeededFor(documentBounds().size());
}

bool mw_PrintView::requiresBacksidePrintPass() const
{
    if (!mPrintInfo) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    PrintInfo& pi = *mPrintInfo;
    const int pages = pi.lastPage() - pi.firstPage() + 1;
    const bool rangeHoldsBack = pi.printAllPages() || pages > 2 || (pages == 2 && pi.firstPage() % 2 == 1);
    return isDoubleSided() && pi.jobDisposition() == PrintInfo::JobDisposition::Spool &&
           pi.duplexMode() == PrintInfo::kDuplexNone && rangeHoldsBack;
}

bool mw_PrintView::requiresMergePrintPass() const
{
    if (!mPrintInfo || !mDocument) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // A saved job carries every record too (the coordinator appends them to the same file).
    return mDocument->supportsMerge() && mDocument->mergeRecordCount() > 0;
}

QRectF mw_PrintView::documentBounds()
{
    QRectF bounds;
    for (int i = 0; i < panelCount(); ++i) {
        const QRectF placement = mDocument->panelPlacement(i);
        bounds = bounds.isNull() ? placement : bounds.united(placement);
    }
    return bounds;
}

QRectF mw_PrintView::computeBounds()
{
    QRectF bounds = documentBounds();
    if (shouldRotateToFitPage())
        bounds.setSize(bounds.size().transposed());
    return bounds;
}

QRectF mw_PrintView::computeFrame()
{
    const QRectF bounds = computeBounds();
    if (shouldScaleToFitPage()) {
        const QRectF print = printRect();
        double scale = 1;
        if (bounds.width() > 0 && bounds.height() > 0)
            scale = std::min(print.width() / bounds.width(), print.height() / bounds.height());
        return {QPointF(0, 0), bounds.size() * scale};
    }
    const QSizeF own = bounds.size() * (kPointsPerInch / kLayoutUnitsPerInch);
    return {QPointF(0, 0), own * ownSizeScale(own)};
}

double mw_PrintView::ownSizeScale(const QSizeF& own) const
{
    return shrinksSmallOverrun() ? smallOverrunScale(own) : 1.0;
}

bool mw_PrintView::shrinksSmallOverrun() const
{
    return !mDocument || !printsAtItsOwnSize(mDocument->projectMask());
}

double mw_PrintView::smallOverrunScale(const QSizeF& own) const
{
    const QSizeF print = printRect().size();
    double scale = 1;
    const auto shrinkAlong = [&scale](double length, double tile) {
        const int sheets = SheetsFor(length, tile);
        if (length > sheets * tile)
            scale = std::min(scale, sheets * tile / length);
    };
    shrinkAlong(own.width(), print.width());
    shrinkAlong(own.height(), print.height());
    return scale;
}

mw_PrintView::Fit mw_PrintView::fitAtOwnSize()
{
    const QSizeF own = computeBounds().size() * (kPointsPerInch / kLayoutUnitsPerInch);
    const QSizeF print = printRect().size();
    Fit fit;
    fit.scale = ownSizeScale(own);
    const QSizeF printed = own * fit.scale;
    fit.across = SheetsFor(printed.width(), print.width());
    fit.down = SheetsFor(printed.height(), print.height());
    fit.cut = printed.width() > fit.across * print.width() * (1 + kTileSlack) ||
              printed.height() > fit.down * print.height() * (1 + kTileSlack);
    return fit;
}

double mw_PrintView::printingScale()
{
    const double own = mBounds.width() * (kPointsPerInch / kLayoutUnitsPerInch);
    return own > 0 ? mFrame.width() / own : 1;
}

QRectF mw_PrintView::printRect() const
{
    PrintInfo& pi = info();
    const QSizeF paper = pi.paperSize();
    double width = paper.width() - pi.leftMargin() - pi.rightMargin();
    double height = paper.height() - pi.topMargin() - pi.bottomMargin();
    if (!(width > 1))
        width = 1;
    if (!(height > 1))
        height = 1;
    return QRectF(pi.leftMargin(), pi.topMargin(), width, height).intersected(pi.imageablePageBounds());
}

void mw_PrintView::setBoundsAndFrame(const QRectF& bounds, const QRectF& frame)
{
    mFrame = frame;
    mBounds = bounds;
}

void mw_PrintView::refreshLayout()
{
    const QRectF bounds = computeBounds();
    const QRectF frame = computeFrame();
    setBoundsAndFrame(bounds, frame);
    if (mPrintInfo) {
        if (requiresBacksidePrintPass()) {
            if (mPrintInfo->pageSet() == PrintInfo::kAllPages)
                mPrintInfo->setPageSet(PrintInfo::kOddPages);
        } else {
            mPrintInfo->setPageSet(PrintInfo::kAllPages);
        }
    }
    setNeedsLayout(false);
}

void mw_PrintView::setNeedsLayout(bool needs)
{
    if (needs == mNeedsLayout)
        return;
    mNeedsLayout = needs;
    emit needsLayoutChanged();
}

// Pages

bool mw_PrintView::knowsPageRange(int&, int&)
{
    refreshLayout();
    return false;
}

void mw_PrintView::pageRange(int& first, int& last)
{
    if (knowsPageRange(first, last))
        return;
    first = 1;
    last = mBounds.isEmpty() ? 0 : tilesAcross() * tilesDown();
}

QSizeF mw_PrintView::tileSize()
{
    // The printable area in bounds units.
    const QRectF print = printRect();
    const double perPointX = mFrame.width() > 0 ? mBounds.width() / mFrame.width() : 0;
    const double perPointY = mFrame.height() > 0 ? mBounds.height() / mFrame.height() : 0;
    return {print.width() * perPointX, print.height() * perPointY};
}

int mw_PrintView::tilesAcross()
{
    return SheetsFor(mBounds.width(), tileSize().width());
}

int mw_PrintView::tilesDown()
{
    return SheetsFor(mBounds.height(), tileSize().height());
}

QRectF mw_PrintView::rectForPage(int page)
{
    const int across = tilesAcross();
    const int down = tilesDown();
    if (across * down == 1)
        return mBounds;
    // A small overrun the sheets leave out is cut evenly off both edges.
    const QSizeF tile = tileSize();
    const QPointF cut(std::max(0.0, mBounds.width() - across * tile.width()) / 2,
                      std::max(0.0, mBounds.height() - down * tile.height()) / 2);
    const int index = std::max(page - 1, 0);
    const QPointF origin(mBounds.x() + cut.x() + (index % across) * tile.width(),
                         mBounds.y() + cut.y() + (index / across) * tile.height());
    return QRectF(origin, tile).intersected(mBounds);
}

QPointF mw_PrintView::locationOfPrintRect(const QSizeF& size)
{
    // Centred only when the whole view is on one page; one a little larger than the printable area is
    // centred over it, so that its edges are cut evenly.
    if (tilesAcross() * tilesDown() != 1)
        return printRect().topLeft();
    const QRectF print = printRect();
    QPointF location = centredIn(print, size);
    if (size.width() > print.width())
        location.rx() = print.x() + (print.width() - size.width()) / 2;
    if (size.height() > print.height())
        location.ry() = print.y() + (print.height() - size.height()) / 2;
    return location;
}

QPointF mw_PrintView::centredIn(const QRectF& area, const QSizeF& size) const
{
    QPointF location = area.topLeft();
    if (info().isHorizontallyCentered())
        location.rx() += std::max(0.0, (area.width() - size.width()) * 0.5);
    if (info().isVerticallyCentered())
        location.ry() += std::max(0.0, (area.height() - size.height()) * 0.5);
    return location;
}

void mw_PrintView::beginPage(QPainter&) {}

void mw_PrintView::drawRect(QPainter& painter, const QRectF&)
{
    if (!mDocument)
        return;
    painter.save();
    applyRotationAndMirroring(painter, documentBounds());
    for (int i = 0; i < panelCount(); ++i)
        drawPanel(i, painter);
    painter.restore();
}

void mw_PrintView::drawPanel(int index, QPainter& painter)
{
    mDocument->drawPanel(index, painter, info());
}

bool mw_PrintView::applyRotationAndMirroring(QPainter& painter, const QRectF& rect)
{
    const bool rotated = shouldRotateToFitPage();
    if (rotated)
        applyRotateToFitPage(painter, rect);
    if (shouldMirror())
        applyMirror(painter, rect);
    return rotated;
}

void mw_PrintView::applyRotateToFitPage(QPainter& painter, const QRectF& rect)
{
    QTransform transform;
    transform.translate(rect.y() + rect.height(), 0);
    transform.rotate(90);
    painter.setTransform(transform, true);
}

void mw_PrintView::applyMirror(QPainter& painter, const QRectF& rect)
{
    QTransform transform;
    transform.translate(rect.x() + rect.width(), 0);
    transform.scale(-1, 1);
    painter.setTransform(transform, true);
}

QRectF mw_PrintView::pointsToLayout(const QRectF& rect)
{
    const double k = kLayoutUnitsPerInch / kPointsPerInch;
    return {rect.x() * k, rect.y() * k, rect.width() * k, rect.height() * k};
}

QRectF mw_PrintView::layoutToPoints(const QRectF& rect)
{
    const double k = kPointsPerInch / kLayoutUnitsPerInch;
    return {rect.x() * k, rect.y() * k, rect.width() * k, rect.height() * k};
}
