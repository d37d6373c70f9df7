/*
 * Draws what the chooser adds to a grid cell: the selection frame and the preview button. The
 * button's place comes from previewButtonFrame, which the view also uses to test clicks, so the
 * drawn button and the clickable area agree. Its picture, opacity and corner come from the shared
 * defaults.
 */
#include "collections/cp_BrowseItemCell.h"

#include <QPainter>
#include <QPainterPath>

#include "collections/cp_BrowseItemCellDefaults.h"
#include "collections/cp_BrowseView.h"
#include "collections/ik_BrowseModel.h"

namespace {

const QColor kSelectionFill = QColor::fromRgbF(0.5f, 0.0f, 1.0f, 0.3f);
const QColor kSelectionBorder = QColor::fromRgbF(0.5f, 0.0f, 1.0f, 1.0f);
constexpr int kButtonInset = 6;

} // namespace

cp_BrowseItemCell::cp_BrowseItemCell(cp_BrowseView* view) : ik_BrowseCell(view), mBrowseView(view) {}

bool cp_BrowseItemCell::shouldCreatePreviewButton(const QModelIndex& index) const
{
    return index.data(ik_BrowseModel::AccessoryRole).toBool();
}

QRect cp_BrowseItemCell::previewButtonFrame(const QRect& cell, const QModelIndex& index) const
{
    // The empty rectangle contains no point, so a cell without a button, or one whose picture is
    // still to come, neither paints one nor takes a click on it.
    if (!shouldCreatePreviewButton(index) || !index.data(ik_BrowseModel::ImageReadyRole).toBool())
        return {};
    const cp_BrowseItemCellDefaults& defaults = cp_BrowseItemCellDefaults::GetInstance();
    const QRect container =
        imageContainerFrame(cell).adjusted(kButtonInset, kButtonInset, -kButtonInset, -kButtonInset);
    return cp_BrowseItemCellDefaults::placeButton(defaults.buttonImage().size(), container,
                                                  defaults.buttonLocation());
}

void cp_BrowseItemCell::paintSelection(QPainter& painter, const QRect& cell) const
{
    QPainterPath path;
    // The pen is 2 wide and centred on the path, so it reaches 1 beyond it; the inset of 2 keeps
    // the stroke within the cell.
    path.addRoundedRect(QRectF(cell).adjusted(2, 2, -2, -2), 5, 5);
    painter.fillPath(path, kSelectionFill);
    painter.setPen(QPen(kSelectionBorder, 2.0));
    painter.drawPath(path);
}

void cp_BrowseItemCell::paintForeground(QPainter& painter, const QRect& cell, const QModelIndex& index) const
{
    // A tracked row of -1 matches no cell, so no button shows then.
    if (mBrowseView->trackedRow() != index.row())
        return;
    const QRect button = previewButtonFrame(cell, index);
    if (button.isEmpty())
        return;
    const cp_BrowseItemCellDefaults& defaults = cp_BrowseItemCellDefaults::GetInstance();
    painter.setOpacity(defaults.buttonOpacity());
    painter.drawImage(button, defaults.buttonImage());
    // Opacity is painter state and would otherwise carry over to whatever is drawn next.
    painter.setOpacity(1.0);
}
