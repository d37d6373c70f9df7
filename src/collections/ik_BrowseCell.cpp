/*
 * Lays out and paints one grid cell from sizes the view works out from its zoom and style mask.
 * The frame functions split the cell into a picture square and a caption line, and paint() draws
 * in layers: highlight, shadow and picture, caption, then the subclass's foreground. Reading the
 * picture from the model is also what starts its load, so painting a cell is what fills the grid.
 */
#include "collections/ik_BrowseCell.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/brw_Shadow.h"
#include "collections/ik_BrowseView.h"

namespace {

// Must agree with kCellPadding in ik_BrowseView.cpp, which reserves the same 10 pixels on each
// side of the picture.
constexpr int kPadding = 10;

QFont CaptionFont(const QWidget* view)
{
    // The view measures the caption with the same choice of font, so the height it reserves fits
    // this one.
    const auto attributes = brw_DescriptiveTextAttributes::getInstance();
    return attributes ? attributes->getAttributes().font : view->font();
}

} // namespace

ik_BrowseCell::ik_BrowseCell(ik_BrowseView* view) : QStyledItemDelegate(view), mView(view) {}

QSize ik_BrowseCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return mView->cellSize();
}

QRect ik_BrowseCell::imageContainerFrame(const QRect& cell) const
{
    const int side = mView->pictureSide();
    return {cell.left() + (cell.width() - side) / 2, cell.top() + kPadding, side, side};
}

QRect ik_BrowseCell::titleFrame(const QRect& cell) const
{
    if (!mView->showsTitles())
        return {};
    const QRect container = imageContainerFrame(cell);
    const int height = QFontMetrics(CaptionFont(mView)).height();
    // QRect::bottom() is the last row inside, hence the + 1. With a picture side of 160 the title
    // starts 175 below the cell's top; the cell is 184 plus the line height, which leaves 9 pixels
    // under the title.
    return {cell.left() + 4, container.bottom() + 1 + kPadding / 2, cell.width() - 8, height};
}

QRect ik_BrowseCell::imageFrame(const QRect& cell, QSize picture) const
{
    const QRect container = imageContainerFrame(cell);
    if (picture.isEmpty())
        return container;
    // Small pictures are enlarged too: both 400 x 200 and 100 x 50 become 160 x 80 in a square of
    // 160, placed 40 pixels below its top.
    const QSize fitted = picture.scaled(container.size(), Qt::KeepAspectRatio);
    return {container.left() + (container.width() - fitted.width()) / 2,
            container.top() + (container.height() - fitted.height()) / 2, fitted.width(), fitted.height()};
}

void ik_BrowseCell::paintSelection(QPainter& painter, const QRect& cell) const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(cell).adjusted(2, 2, -2, -2), 6, 6);
    QColor highlight = mView->palette().color(QPalette::Highlight);
    highlight.setAlphaF(0.35f);
    painter.fillPath(path, highlight);
}

void ik_BrowseCell::paintForeground(QPainter&, const QRect&, const QModelIndex&) const {}

void ik_BrowseCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const QRect cell = option.rect;
    // Hints, pen, brush and font are changed below, so every path must reach restore() or the next
    // cell inherits them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (option.state & QStyle::State_Selected)
        paintSelection(*painter, cell);
    // Null until the load ends; the model's dataChanged then has the cell painted again.
    const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
    if (!picture.isNull()) {
        const QRect frame = imageFrame(cell, picture.size());
        brw_Shadow::GetInstance().paint(*painter, picture, frame);
        painter->drawImage(frame, picture);
    } else {
        // Until the picture arrives, a quiet placeholder keeps the grid's rhythm.
        painter->setPen(Qt::NoPen);
        painter->setBrush(mView->palette().color(QPalette::Midlight));
        painter->drawRoundedRect(imageContainerFrame(cell).adjusted(8, 8, -8, -8), 4, 4);
    }
    if (const QRect title = titleFrame(cell); !title.isEmpty()) {
        const auto attributes = brw_DescriptiveTextAttributes::getInstance();
        painter->setFont(CaptionFont(mView));
        painter->setPen(attributes ? attributes->getAttributes().foreground
                                   : mView->palette().color(QPalette::Text));
        // Measured only after setFont() above, so that the elided width matches the font drawn.
        const QString text =
            QFontMetrics(painter->font())
                .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, title.width());
        painter->drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    paintForeground(*painter, cell, index);
    painter->restore();
}
