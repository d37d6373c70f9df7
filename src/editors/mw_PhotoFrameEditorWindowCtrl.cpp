/*
 * Builds a row of captioned buttons from a table, places that panel beside a site's rectangle and
 * zooms it in and out, handing each click to the editor. Ordering in picks a pivot and keeps it in
 * mPivot, whose direction the later shrinking reads. Both directions share animate(), which swaps
 * the real buttons for a snapshot until the run finishes and then calls the caller's closing step.
 * While mAnimation is set, updateWindowForRect leaves the geometry alone; while mAnimatingImage is
 * set, paintEvent draws only that picture.
 */
#include "editors/mw_PhotoFrameEditorWindowCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>

#include "editors/mw_PhotoFrameEditor.h"
#include "foundation/CReportError.h"

namespace {

struct ButtonEntry
{
    // Becomes the button's object name, the key that button() looks up.
    const char* name;
    const char* glyph;
    const char* tip;
    void (mw_PhotoFrameEditorWindowCtrl::*action)();
};

// The groups of buttons, left to right, each under its caption.
struct ButtonGroup
{
    const char* caption;
    std::vector<ButtonEntry> buttons;
};

// The order here is the order on screen, since buildControls gives out grid columns as it walks
// the table. It is built once, on the first call, and then shared.
const std::vector<ButtonGroup>& groups()
{
    using C = mw_PhotoFrameEditorWindowCtrl;
    static const std::vector<ButtonGroup> table{
        {"Move",
         {{"moveUp", "\u2191", "Move the photo up", &C::onMoveUp},
          {"moveDown", "\u2193", "Move the photo down", &C::onMoveDown},
          {"moveLeft", "\u2190", "Move the photo left", &C::onMoveLeft},
          {"moveRight", "\u2192", "Move the photo right", &C::onMoveRight}}},
        {"Scale",
         {{"scaleLarger", "+", "Make the photo larger", &C::onScaleLarger},
          {"scaleSmaller", "\u2212", "Make the photo smaller", &C::onScaleSmaller}}},
        {"Rotate",
         {{"rotateCCW", "\u21ba", "Rotate the photo left by 10\u00b0", &C::onRotateCCW},
          {"rotateCW", "\u21bb", "Rotate the photo right by 10\u00b0", &C::onRotateCW}}},
        {"Fine Rotate",
         {{"fineRotateCCW", "\u21b6", "Rotate the photo left by 1\u00b0", &C::onFineRotateCCW},
          {"fineRotateCW", "\u21b7", "Rotate the photo right by 1\u00b0", &C::onFineRotateCW}}},
    };
    return table;
}

} // namespace

mw_PhotoFrameEditorWindowCtrl::mw_PhotoFrameEditorWindowCtrl(mw_PhotoFrameEditor* editor, QWidget* window)
    : QFrame(window), mEditor(editor)
{
    setObjectName(QStringLiteral("photoFrameEditorControls"));
    setFrameShape(QFrame::StyledPanel);
    // A child widget has no background of its own by default, so the page underneath would show
    // through between the buttons.
    setAutoFillBackground(true);
    resize(kWidth, kHeight);
    buildControls();
    // An explicit hide keeps the panel from appearing together with its parent window; only
    // ordering in shows it.
    hide();
}

mw_PhotoFrameEditorWindowCtrl::~mw_PhotoFrameEditorWindowCtrl()
{
    // Stopping a run midway does not emit finished, so no closing step is called on a panel that
    // is being destroyed.
    if (mAnimation)
        mAnimation->stop();
}

void mw_PhotoFrameEditorWindowCtrl::buildControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 10);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(4);
    int column = 0;
    // Each button takes one column and each group is followed by an empty one as a gap. Move fills
    // columns 0 to 3 with the gap at 4, Scale 5 and 6, Rotate 8 and 9, Fine Rotate 11 and 12,
    // which leaves column 14 for Replace Photo.
    for (const ButtonGroup& group : groups()) {
        auto* caption = new QLabel(tr(group.caption), this);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, column, 1, int(group.buttons.size()));
        for (const ButtonEntry& entry : group.buttons) {
            auto* button = new QToolButton(this);
            button->setObjectName(QString::fromLatin1(entry.name));
            button->setText(QString::fromUtf8(entry.glyph));
            button->setToolTip(tr(entry.tip));
            // A click must not pull the keyboard focus away from whatever holds it while the photo
            // is being edited.
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedSize(28, 28);
            connect(button, &QToolButton::clicked, this, entry.action);
            grid->addWidget(button, 1, column++);
        }
        grid->setColumnMinimumWidth(column, 6);
        ++column;
    }
    auto* replace = new QToolButton(this);
    replace->setObjectName(QStringLiteral("replacePhoto"));
    replace->setText(tr("Replace Photo…"));
    replace->setToolTip(tr("Replace the photo with a picture from the clip art or your Pictures"));
    replace->setFocusPolicy(Qt::NoFocus);
    replace->setFixedHeight(28);
    replace->setMinimumWidth(replace->sizeHint().width());
    connect(replace, &QToolButton::clicked, this, &mw_PhotoFrameEditorWindowCtrl::onReplacePhoto);
    grid->addWidget(replace, 1, column);
}

bool mw_PhotoFrameEditorWindowCtrl::isAnimating() const
{
    // The animation deletes itself through the event loop after it stops, so this is still true
    // inside the closing step that animate() calls.
    return mAnimation != nullptr;
}

QToolButton* mw_PhotoFrameEditorWindowCtrl::button(const QString& name) const
{
    // Null when no button has that name.
    return findChild<QToolButton*>(name);
}

// Geometry

QRectF mw_PhotoFrameEditorWindowCtrl::orderInFrameAtPoint(const QPointF& pivot, bool up)
{
    // With the pivot at (500, 300) the frame starts at (266, 300) below it, or at (266, 204) when
    // `up`.
    return {pivot.x() - kWidth / 2.0, up ? pivot.y() - kHeight : pivot.y(), double(kWidth), double(kHeight)};
}

QRectF mw_PhotoFrameEditorWindowCtrl::orderOutFrameAtPoint(const QPointF& pivot, bool up)
{
    return {pivot.x() - kSmallSize / 2.0, up ? pivot.y() - kSmallSize : pivot.y(), double(kSmallSize),
            double(kSmallSize)};
}

mw_PhotoFrameEditorWindowCtrl::Pivot mw_PhotoFrameEditorWindowCtrl::windowPivotForRect(const QRectF& site,
                                                                                       const QRectF& visible)
{
    const double centre = site.x() + site.width() * 0.5;
    const QPointF below(centre, site.bottom());
    // The whole frame has to fit, so one that sticks out sideways fails just like one that reaches
    // too low. In a visible area 800 by 600 at the origin, a site at (300, 450) sized 200 by 120
    // would put the controls at 570 to 666 below, which fails, so they go above at 354 to 450.
    if (visible.contains(orderInFrameAtPoint(below, false)))
        return {below, false};
    const QPointF above(centre, site.top());
    if (visible.contains(orderInFrameAtPoint(above, true)))
        return {above, true};
    // Neither fits: on the bottom edge of the visible area, centred under the site.
    return {QPointF(centre, visible.bottom() - kHeight), false};
}

QRectF mw_PhotoFrameEditorWindowCtrl::visibleFrame() const
{
    if (!parentWidget())
        return {};
    // mapTo needs the parent window to be an ancestor of the area. If the area has been destroyed,
    // the guarded pointer is null and the whole window is used.
    if (mVisibleArea)
        return QRectF(QRect(mVisibleArea->mapTo(parentWidget(), QPoint(0, 0)), mVisibleArea->size()));
    return QRectF(parentWidget()->rect());
}

// Ordering

void mw_PhotoFrameEditorWindowCtrl::orderInWindowForRect(const QRectF& site, bool animated)
{
    mPivot = windowPivotForRect(site, visibleFrame());
    const QRectF full = orderInFrameAtPoint(mPivot.point, mPivot.up);
    // Runs either at once or after the zoom, when this call has long returned, so it holds its own
    // copy of the target frame.
    const auto didOrderIn = [this, full] {
        setGeometry(full.toRect());
        show();
        raise();
    };
    // Controls already on screen jump to the new place without zooming again.
    if (isVisible() || !animated) {
        didOrderIn();
        return;
    }
    const QRectF small = orderOutFrameAtPoint(mPivot.point, mPivot.up);
    // Shrunk before it is shown, so the zoom starts from the small square.
    setGeometry(small.toRect());
    show();
    raise();
    animate(small, full, didOrderIn);
}

void mw_PhotoFrameEditorWindowCtrl::orderOutWindowAnimated(bool animated, std::function<void()> done)
{
    const auto didOrderOut = [this, done = std::move(done)] {
        hide();
        mPivot = {};
        if (done)
            done();
    };
    if (!isVisible() || !animated) {
        didOrderOut();
        return;
    }
    // Shrinks from where the frame stands now, as updateWindowForRect may have moved it since it
    // was ordered in. From (266, 300, 468, 96) the centre is (500, 348) and the square ends at
    // (490, 348), or at (490, 328) when the controls stood above the site.
    const QRectF current = geometry();
    animate(current, orderOutFrameAtPoint(current.center(), mPivot.up), didOrderOut);
}

void mw_PhotoFrameEditorWindowCtrl::updateWindowForRect(const QRectF& site)
{
    // The running animation sets the geometry on every tick and would overwrite a new position.
    if (isAnimating())
        return;
    const Pivot pivot = windowPivotForRect(site, visibleFrame());
    setGeometry((isVisible() ? orderInFrameAtPoint(pivot.point, pivot.up)
                             : orderOutFrameAtPoint(pivot.point, pivot.up))
                    .toRect());
}

void mw_PhotoFrameEditorWindowCtrl::animate(const QRectF& from, const QRectF& to, std::function<void()> done)
{
    // A run stopped midway never calls its closing step; the new run's step takes its place.
    if (mAnimation)
        mAnimation->stop();
    beginAnimationDrawing();
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    // The geometry property is a QRect, so the end points are rounded to that type.
    animation->setStartValue(from.toRect());
    animation->setEndValue(to.toRect());
    animation->setDuration(kAnimationMs);
    animation->setEasingCurve(QEasingCurve::InQuad);
    // The real buttons come back before the closing step, which may show or hide the whole panel.
    connect(animation, &QPropertyAnimation::finished, this, [this, done = std::move(done)] {
        endAnimationDrawing();
        if (done)
            done();
    });
    mAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Snapshot drawing while zooming

void mw_PhotoFrameEditorWindowCtrl::beginAnimationDrawing()
{
    const QRect frame = geometry();
    // The snapshot is taken at full size, whatever the frame is now, and before the buttons are
    // hidden, or they would be missing from it. When this run interrupts another, the buttons are
    // already hidden and paintEvent supplies the earlier snapshot for the grab.
    resize(kWidth, kHeight);
    mAnimatingImage = grab();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();
    setGeometry(frame);
}

void mw_PhotoFrameEditorWindowCtrl::endAnimationDrawing()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
    // An empty picture switches paintEvent back to normal drawing.
    mAnimatingImage = QPixmap();
}

void mw_PhotoFrameEditorWindowCtrl::paintEvent(QPaintEvent* event)
{
    if (mAnimatingImage.isNull()) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), mAnimatingImage);
}

// Buttons

void mw_PhotoFrameEditorWindowCtrl::onMoveUp()
{
    if (mEditor)
        mEditor->movePhotoBy({0, -mw_PhotoFrameEditor::kMoveStep});
}

void mw_PhotoFrameEditorWindowCtrl::onMoveDown()
{
    if (mEditor)
        mEditor->movePhotoBy({0, mw_PhotoFrameEditor::kMoveStep});
}

void mw_PhotoFrameEditorWindowCtrl::onMoveLeft()
{
    if (mEditor)
        mEditor->movePhotoBy({-mw_PhotoFrameEditor::kMoveStep, 0});
}

void mw_PhotoFrameEditorWindowCtrl::onMoveRight()
{
    if (mEditor)
        mEditor->movePhotoBy({mw_PhotoFrameEditor::kMoveStep, 0});
}

void mw_PhotoFrameEditorWindowCtrl::onScaleLarger()
{
    if (mEditor)
        mEditor->scalePhotoBy(float(mw_PhotoFrameEditor::kScaleStep));
}

void mw_PhotoFrameEditorWindowCtrl::onScaleSmaller()
{
    // Scaling down is the same step with its sign turned.
    if (mEditor)
        mEditor->scalePhotoBy(-float(mw_PhotoFrameEditor::kScaleStep));
}

void mw_PhotoFrameEditorWindowCtrl::onRotateCW()
{
    // The editor's angle grows to the left, so turning right passes a negative step.
    if (mEditor)
        mEditor->rotatePhotoBy(-mw_PhotoFrameEditor::kRotateStep);
}

void mw_PhotoFrameEditorWindowCtrl::onRotateCCW()
{
    if (mEditor)
        mEditor->rotatePhotoBy(mw_PhotoFrameEditor::kRotateStep);
}

void mw_PhotoFrameEditorWindowCtrl::onFineRotateCW()
{
    if (mEditor)
        mEditor->rotatePhotoBy(-mw_PhotoFrameEditor::kFineRotateStep);
}

void mw_PhotoFrameEditorWindowCtrl::onFineRotateCCW()
{
    if (mEditor)
        mEditor->rotatePhotoBy(mw_PhotoFrameEditor::kFineRotateStep);
}

void mw_PhotoFrameEditorWindowCtrl::onReplacePhoto()
{
    if (!mEditor) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The picker is modal and events keep arriving while it is open; replacingPhoto() tells
    // callers so during that time.
    mReplacingPhoto = true;
    mEditor->replacePhoto();
    mReplacingPhoto = false;
}
