/*
 * Checks a card view and the item that drives it: where the picture lands, which frame hover and
 * selection show, and how a title and thumbnail travel from an mw_Panel through
 * ui_NavCollectionItem to the view. Mouse input is faked with events sent straight to the widget,
 * so its effect can be checked on the next line without an event loop. Item and view are joined by
 * plain pointers, which makes the lifetimes of the locals matter. The last test puts the pieces
 * together in a grid and saves a picture of it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QMouseEvent>

#include "document/mw_Panel.h"
#include "editors/ui_NavCollectionItem.h"
#include "editors/ui_NavCollectionItemView.h"
#include "foundation/ErrorLogCapture.h"
#include "model/dm_MWModel.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

namespace {

QImage imageOf(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// sendEvent runs the handlers before it returns, and the view need not be shown or lie under the
// real cursor.
void enter(QWidget& view)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&view, &event);
}

void leave(QWidget& view)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &event);
}

TEST(NavCollectionItemView, FitsTheThumbnailAboveTheTitle)
{
    const QRectF bounds(0, 0, 120, 120);
    const QRectF box = ui_NavCollectionItemView::imageBoxForBounds(bounds);
    // The box keeps 9 free at the left, top and right (9 + 102 + 9 = 120), and its bottom lies at
    // 9 + 90 = 99.
    EXPECT_EQ(box, QRectF(9, 9, 102, 90));
    EXPECT_EQ(bounds.bottom() - box.bottom(), 21) << "room for the title below";

    ErrorLogCapture log;
    struct Case
    {
        QSizeF image;
        QRectF expected;
        size_t reported;
    };
    // The first two pictures are scaled by the smaller of 102 / width and 90 / height and centred
    // in the box: 200 by 100 takes 0.51, which gives 102 by 51 with (90 - 51) / 2 = 19.5 above it,
    // so y is 28.5. A size with a zero side has no usable scale; the whole box comes back and one
    // error is logged.
    const Case cases[] = {
        {{200, 100}, {9, 28.5, 102, 51}, 0},
        {{100, 300}, {45, 9, 30, 90}, 0},
        {{200, 0}, box, 1},
        {{0, 50}, box, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui_NavCollectionItemView::imageFrameForBounds(bounds, c.image), c.expected)
            << c.image.width();
        // take() counts from the previous call, which is why the second zero-sided case again
        // expects 1 and not 2.
        EXPECT_EQ(log.take(), c.reported) << c.image.width();
    }

    ui_NavCollectionItemView view;
    view.resize(120, 120);
    view.setImage(imageOf(200, 100, Qt::red));
    EXPECT_EQ(view.imageFrame(), QRectF(9, 28.5, 102, 51));
}

TEST(NavCollectionItemView, HoverShowsThePulsingRedFrameOverTheBlueOne)
{
    ui_NavCollectionItemView view;
    view.resize(120, 120);
    view.setImage(imageOf(100, 100, Qt::green));

    enter(view);
    EXPECT_TRUE(view.isRolloverShown());
    EXPECT_FALSE(view.isSelectedFrameShown());
    EXPECT_TRUE(view.isPulsing());
    leave(view);
    EXPECT_FALSE(view.isRolloverShown());
    EXPECT_FALSE(view.isPulsing());
    EXPECT_FALSE(view.isSelectedFrameShown());

    // Selection lasts through the hover: the blue frame gives way while the mouse is inside and
    // needs no second setSelected to return.
    view.setSelected(true);
    EXPECT_TRUE(view.isSelectedFrameShown());
    enter(view);
    EXPECT_FALSE(view.isSelectedFrameShown()) << "hidden while the mouse is over the card";
    EXPECT_TRUE(view.isRolloverShown());
    leave(view);
    EXPECT_TRUE(view.isSelectedFrameShown()) << "the blue frame comes back";

    view.setPulseAnimation(nullptr);
    enter(view);
    EXPECT_TRUE(view.isRolloverShown());
    EXPECT_FALSE(view.isPulsing());
}

TEST(NavCollectionItem, FollowsItsRepresentedObjectOnly)
{
    mw_Panel first;
    first.setLocalizedName(QStringLiteral("Front"));
    first.setThumbnail(imageOf(40, 20, Qt::blue));
    mw_Panel second;
    second.setLocalizedName(QStringLiteral("Back"));

    ui_NavCollectionItemView view;
    view.resize(120, 120);
    // Held by pointer so that the item can be destroyed ahead of the view further down.
    auto item = std::make_unique<ui_NavCollectionItem>();
    item->setView(&view);
    EXPECT_EQ(item->itemView(), &view);
    EXPECT_EQ(view.delegate(), item.get());
    item->setRepresentedObject(&first);
    EXPECT_EQ(view.title(), "Front");
    EXPECT_EQ(view.image().size(), QSize(40, 20));

    first.setLocalizedName(QStringLiteral("Cover"));
    EXPECT_EQ(view.title(), "Cover") << "at once";
    first.setThumbnail(imageOf(10, 30, Qt::blue));
    EXPECT_EQ(view.image().size(), QSize(10, 30));

    item->setRepresentedObject(&second);
    EXPECT_EQ(view.title(), "Back");
    first.setLocalizedName(QStringLiteral("Old"));
    EXPECT_EQ(view.title(), "Back") << "the previous object is no longer followed";

    // A press on the card selects the item.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 60), QPointF(60, 60), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(view.selected());

    // The view outlives its item here, so the item has to clear the view's delegate and stop
    // following the panel as it goes.
    item.reset();
    EXPECT_EQ(view.delegate(), nullptr);
    second.setLocalizedName(QStringLiteral("After"));
    EXPECT_EQ(view.title(), "Back") << "a freed item follows nothing";
}

TEST(NavCollectionItemView, CopyKeepsFrameDelegateAndSelectionButNoPicture)
{
    // Declared before the view and the copy, so it is destroyed after both of them, which have it
    // as their delegate.
    ui_NavCollectionItem item;
    ui_NavCollectionItemView view;
    view.setGeometry(10, 20, 120, 110);
    item.setView(&view);
    item.setSelected(true);
    view.setImage(imageOf(30, 30, Qt::red));
    view.setTitle(QStringLiteral("Front"));

    const std::unique_ptr<ui_NavCollectionItemView> copy = view.copy();
    EXPECT_EQ(copy->geometry(), QRect(10, 20, 120, 110));
    EXPECT_EQ(copy->delegate(), &item);
    EXPECT_TRUE(copy->selected());
    EXPECT_TRUE(copy->image().isNull());
    EXPECT_TRUE(copy->title().isEmpty());
}

// The panels of a sample project as a grid of cards: one selected, one under the mouse.
TEST(NavCollectionItem, GridOfPanels)
{
    const std::unique_ptr<dm_MWModel> model = pwtest::makeSampleProject(4, 3);
    QWidget grid;
    auto* layout = new QGridLayout(&grid);
    layout->setSpacing(4);
    std::vector<std::shared_ptr<mw_Panel>> panels;
    // Locals go in reverse order: the items are destroyed while their panels and views still
    // exist, and the grid, which became the views' parent through the layout, deletes the views
    // afterwards.
    std::vector<std::unique_ptr<ui_NavCollectionItem>> items;
    std::vector<ui_NavCollectionItemView*> views;
    for (uint32_t i = 0; i < model->GetPanelCount(); ++i) {
        panels.push_back(mw_Panel::create(model->GetPanel(i)));
        panels.back()->setLocalizedName(QStringLiteral("Page %1").arg(i + 1));
        auto* view = new ui_NavCollectionItemView;
        view->setFixedSize(140, 140);
        // Two cards to a row: index 3 goes to row 1, column 1.
        layout->addWidget(view, int(i / 2), int(i % 2));
        items.push_back(std::make_unique<ui_NavCollectionItem>());
        items.back()->setView(view);
        items.back()->setRepresentedObject(panels.back().get());
        views.push_back(view);
    }
    // An assertion rather than an expectation, because the lines below index the vectors and a
    // shorter one must end the test here.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_FALSE(views[0]->image().isNull()) << "the panel's thumbnail";
    items[1]->setSelected(true);
    // Without a pulse the red frame stands still, so the saved picture does not depend on the
    // moment it is grabbed.
    views[2]->setPulseAnimation(nullptr);
    enter(*views[2]);
    grid.show();
    EXPECT_TRUE(grid.grab().save(pwtest::outputPath("editors/nav-items.png")));
}

} // namespace
