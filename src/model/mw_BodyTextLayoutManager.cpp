#include "model/mw_BodyTextLayoutManager.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "model/mw_BodyTextContainer.h"
#include "platform/TextAttributes.h"
#include "platform/TextLayoutBasis.h"

namespace {

// Measures that agree within this much (points) are the same.
constexpr double kTolerance = 1e-3;
// Widths beyond this are "unlimited": the layout then does not wrap.
constexpr double kUnlimitedWidth = 1e7;

double LineHeight(const QTextLine& line, const QTextBlockFormat& format)
{
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return line.height() * format.lineHeight() / 100;
    case QTextBlockFormat::FixedHeight:
        return format.lineHeight();
    case QTextBlockFormat::MinimumHeight:
        return std::max(line.height(), format.lineHeight());
    case QTextBlockFormat::LineDistanceHeight:
        return line.height() + format.lineHeight();
    default:
        return line.height();
    }
}

QTextOption::WrapMode WrapModeFor(pf::TextAttributes::LineBreakMode mode)
{
    switch (mode) {
    case pf::TextAttributes::LineBreakMode::CharWrapping:
        return QTextOption::WrapAnywhere;
    case pf::TextAttributes::LineBreakMode::WordWrapping:
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    default:
        return QTextOption::NoWrap;
    }
}

bool HasStroke(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (pf::TextAttributes::hasStroke(it.fragment().charFormat()))
                return true;
        }
    }
    return false;
}

bool HasFrameNotLaidOut(const QTextDocument& document)
{
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* frame = it.currentFrame(); frame && !frame->layoutData())
            return true;
    }
    return false;
}

// Qt rounds each column of a table to a whole point, so seven columns sharing a width evenly may run
// up to three and a half points past it. A table that spans a share of the width with nothing of its
// own around or between its columns (no border, margin, padding or spacing) gets columns of whole
// points that add up to no more than its share: the few points over a whole number go one each to
// the first columns.
void FitColumnsToWholePoints(QTextDocument& document, double width)
{
    if (width <= 0)
        return;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        const QTextLength share = format.width();
        if (share.type() != QTextLength::PercentageLength || share.rawValue() <= 0 || format.border() != 0 ||
            format.leftMargin() != 0 || format.rightMargin() != 0 || format.padding() != 0 ||
            format.cellSpacing() != 0 || format.borderCollapse())
            continue;
        const double available = width * share.rawValue() / 100;
        const int columns = table->columns();
        const int points = int(std::floor(available + kTolerance));
        if (columns <= 0 || points < columns)
            continue;
        QList<QTextLength> constraints;
        for (int column = 0; column < columns; ++column) {
            const int whole = points / columns + (column < points % columns ? 1 : 0);
            constraints.append(QTextLength(QTextLength::PercentageLength, 100.0 * whole / available));
        }
        if (format.columnWidthConstraints() == constraints)
            continue;
        format.setColumnWidthConstraints(constraints);
        table->setFormat(format);
    }
}

} // namespace

mw_BodyTextLayoutManager::mw_BodyTextLayoutManager() = default;

mw_BodyTextLayoutManager::~mw_BodyTextLayoutManager()
{
    QObject::disconnect(mChanges);
}

void mw_BodyTextLayoutManager::SetTextStorage(QTextDocument* storage)
{
    QObject::disconnect(mChanges);
    mStorage = storage;
    if (mStorage) {
        mChanges = QObject::connect(mStorage, &QTextDocument::contentsChange, [this](int, int, int) {
            mValid = false;
            mDrawingValid = false;
        });
        // A page of no size keeps Qt's document layout from laying the text out at each edit (a document
        // being read is edited many times); the first fit sets the container's width and lays it out once.
        mStorage->setPageSize(QSizeF(0, 0));
    }
    Invalidate();
}

void mw_BodyTextLayoutManager::SetTextContainer(mw_BodyTextContainer* container)
{
    mContainer = container;
    Invalidate();
}

void mw_BodyTextLayoutManager::Invalidate()
{
    mValid = false;
    mDrawingValid = false;
}

bool mw_BodyTextLayoutManager::AllTextFits()
{
    EnsureLayout();
    return mComplete;
}

QRectF mw_BodyTextLayoutManager::UsedRect()
{
    EnsureLayout();
    return mUsedRect;
}

double mw_BodyTextLayoutManager::FittedHeight()
{
    EnsureLayout();
    return mFittedHeight;
}

const std::vector<mw_BodyTextLayoutManager::Line>& mw_BodyTextLayoutManager::ArcLines()
{
    EnsureLayout();
    return mArcLines;
}

void mw_BodyTextLayoutManager::EnsureLayout()
{
    if (!mStorage || !mContainer) {
        mComplete = true;
        mUsedRect = {};
        mFittedHeight = 0;
        mArcLines.clear();
        mArcLayouts.clear();
        return;
    }
    if (mValid && mLaidOutSize == mContainer->containerSize() &&
        mLaidOutDWDH == mContainer->deltaWidthOverDeltaHeight())
        return;
    mArcLines.clear();
    mArcLayouts.clear();
    // The stroked copy is laid out as the storage was: laid out anew, it is made again.
    mDrawingValid = false;
    const QSizeF size = mContainer->containerSize();
    if (mContainer->isSimpleRectangularTextContainer()) {
        PrepareRectangleLayout(size.width());
        const RectangleFit fit = FitRectangle(size.height());
        mComplete = fit.complete;
        mUsedRect = QRectF(0, 0, fit.width, fit.bottom);
        mFittedHeight = fit.bottom;
    } else {
        LayOutArc();
    }
    mLaidOutSize = size;
    mLaidOutDWDH = mContainer->deltaWidthOverDeltaHeight();
    mValid = true;
}

void mw_BodyTextLayoutManager::PrepareRectangleLayout(double width)
{
    // Qt wraps a whole document one way: by characters when every paragraph asks for it, by words
    // (or anywhere in a word longer than the line) otherwise.
    bool byCharacters = true;
    for (QTextBlock block = mStorage->begin(); block.isValid() && byCharacters; block = block.next())
        byCharacters = pf::TextAttributes::lineBreakMode(block.blockFormat()) ==
                       pf::TextAttributes::LineBreakMode::CharWrapping;
    QTextOption option = mStorage->defaultTextOption();
    const auto wrap = byCharacters ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (option.wrapMode() != wrap) {
        option.setWrapMode(wrap);
        mStorage->setDefaultTextOption(option);
    }
    const double textWidth = width >= kUnlimitedWidth || width < 0 ? -1 : std::max(0.0, width);
    if (mStorage->pageSize().isNull() || mStorage->textWidth() != textWidth)
        mStorage->setTextWidth(textWidth);
    FitColumnsToWholePoints(*mStorage, textWidth);
    // A table put in after the text's last layout (a mini month filled anew) has no layout of its
    // own until its part of the document is laid out again; measuring it before that reads nothing.
    if (HasFrameNotLaidOut(*mStorage))
        mStorage->markContentsDirty(0, mStorage->characterCount());
    // Lays the whole document out now (the document layout may otherwise finish later).
    (void)mStorage->idealWidth();
}

mw_BodyTextLayoutManager::RectangleFit mw_BodyTextLayoutManager::FitRectangle(double height) const
{
    RectangleFit fit;
    QAbstractTextDocumentLayout* layout = mStorage->documentLayout();
    for (QTextFrame::iterator it = mStorage->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            const QRectF bounds = layout->frameBoundingRect(frame);
            if (bounds.bottom() > height + kTolerance) {
                fit.complete = false;
                return fit;
            }
            fit.bottom = std::max(fit.bottom, bounds.bottom());
            // A table's rectangle starts at its first cell's text, inside the cell's edges; the table
            // itself starts at the text's left edge.
            fit.width = std::max(fit.width, bounds.width());
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Asking for the block's place lays it out: the document's size alone may not.
        (void)layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        const QPointF origin = lines->position();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double bottom = origin.y() + line.y() + line.height();
            if (bottom > height + kTolerance) {
                fit.complete = false;
                return fit;
            }
            fit.bottom = std::max(fit.bottom, bottom);
            fit.width = std::max(fit.width, origin.x() + line.x() + line.naturalTextWidth());
        }
    }
    return fit;
}

void mw_BodyTextLayoutManager::LayOutArc()
{
    const QSizeF size = mContainer->containerSize();
    mComplete = true;
    mUsedRect = {};
    mFittedHeight = 0;
    double y = 0;
    double previousHeight = -1;
    for (QTextBlock block = mStorage->begin(); block.isValid() && mComplete; block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        y += format.topMargin();
        const QFont blockFont = block.charFormat().font().resolve(mStorage->defaultFont());
        auto layout = std::make_unique<QTextLayout>(
            block.text(), block.text().isEmpty() ? blockFont : mStorage->defaultFont(),
            pf::TextLayoutBasis::device());
        QTextOption option = mStorage->defaultTextOption();
        option.setAlignment(format.alignment());
        option.setTextDirection(format.layoutDirection());
        option.setWrapMode(WrapModeFor(pf::TextAttributes::lineBreakMode(format)));
        if (format.nonBreakableLines())
            option.setWrapMode(QTextOption::ManualWrap);
        option.setTabs(format.tabPositions());
        layout->setTextOption(option);
        layout->setFormats(block.textFormats());
        layout->setCacheEnabled(true);

        double estimate = previousHeight;
        if (estimate < 0) {
            const QFont first =
                block.textFormats().isEmpty()
                    ? blockFont
                    : block.textFormats().first().format.font().resolve(mStorage->defaultFont());
            estimate = QFontMetricsF(first, pf::TextLayoutBasis::device()).height();
        }
        layout->beginLayout();
        for (bool firstLine = true;; firstLine = false) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            const double left = format.leftMargin() + (firstLine ? format.textIndent() : 0);
            const double right = format.rightMargin();
            QRectF fragment = mContainer->lineFragmentRectForProposedRect(
                QRectF(0, y, size.width(), estimate), mw_BodyTextContainer::kLineSweepRight,
                mw_BodyTextContainer::kLineMovesDown, nullptr);
            if (!fragment.isEmpty()) {
                line.setLineWidth(std::max(0.0, fragment.width() - left - right));
                const double height = LineHeight(line, format);
                if (std::abs(height - estimate) > kTolerance) {
                    fragment = mContainer->lineFragmentRectForProposedRect(
                        QRectF(0, y, size.width(), height), mw_BodyTextContainer::kLineSweepRight,
                        mw_BodyTextContainer::kLineMovesDown, nullptr);
                    if (!fragment.isEmpty())
                        line.setLineWidth(std::max(0.0, fragment.width() - left - right));
                }
            }
            const double height = LineHeight(line, format);
            if (fragment.isEmpty() || y + height > size.height() + kTolerance) {
                mComplete = false;
                break;
            }
            line.setPosition(QPointF(left, y));
            mArcLines.push_back({layout.get(), line.lineNumber()});
            mUsedRect |= QRectF(left, y, line.naturalTextWidth(), height);
            y += height;
            mFittedHeight = y;
            previousHeight = height;
            estimate = height;
        }
        layout->endLayout();
        y += format.bottomMargin();
        mArcLayouts.push_back(std::move(layout));
    }
}

QSizeF mw_BodyTextLayoutManager::MeasureRectangle(double width, double height)
{
    if (!mStorage)
        return {};
    const QSizeF savedPage = mStorage->pageSize();
    PrepareRectangleLayout(width);
    const RectangleFit fit = FitRectangle(height);
    if (mStorage->pageSize() != savedPage)
        mStorage->setPageSize(savedPage);
    Invalidate();
    return QSizeF(fit.width, fit.bottom);
}

const QTextDocument* mw_BodyTextLayoutManager::DrawingDocument()
{
    if (!mStorage)
        return nullptr;
    EnsureLayout();
    if (mDrawingValid)
        return mDrawing ? mDrawing.get() : mStorage;
    mDrawingValid = true;
    if (!HasStroke(*mStorage)) {
        mDrawing.reset();
        return mStorage;
    }
    // A copy whose strokes are Qt's text outlines, laid out as the storage is.
    mDrawing.reset(mStorage->clone());
    pf::TextLayoutBasis::prepare(*mDrawing);
    mDrawing->setDefaultFont(mStorage->defaultFont());
    mDrawing->setDefaultTextOption(mStorage->defaultTextOption());
    struct Stroked
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    std::vector<Stroked> stroked;
    for (QTextBlock block = mDrawing->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (pf::TextAttributes::hasStroke(fragment.charFormat()))
                stroked.push_back(
                    {fragment.position(), fragment.position() + fragment.length(), fragment.charFormat()});
        }
    }
    QTextCursor cursor(mDrawing.get());
    for (const Stroked& run : stroked) {
        const double size = run.format.font().resolve(mStorage->defaultFont()).pointSizeF();
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(pf::TextAttributes::drawingFormat(run.format, size));
    }
    mDrawing->setPageSize(mStorage->pageSize());
    return mDrawing.get();
}
