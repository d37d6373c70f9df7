/*
 * Lays a frameless window over the thumbnail grid and passes a template's panel images to a
 * cp_CardComposition scene, which does the drawing. The constructor loads the scene, records the
 * input names it publishes, then fills in images, page size, camera and page index; later page
 * turns and drags go through the same setCompositionValue gate. Closing takes two passes:
 * defocusAnimate starts the fade, and the end of mFocusAnimation sets mClosing and calls close
 * again, which closeEvent then lets through. That animation also drives the chooser's blur, so its
 * finished signal serves both opening and closing.
 */
#include "collections/cp_PreviewController.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "collections/col_ParameterKey.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"

namespace {

// The greeting-card project model's type codes (folded cards and their invitation form).
const QStringList kGreetingCardModelTypes{QStringLiteral("MWGC"), QStringLiteral("MWIN")};
// Strip at the bottom of the window that sceneRect leaves free for the buttons.
constexpr int kBarHeight = 44;

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

// The window deletes itself once a close is accepted, so the returned pointer must not be kept
// past that. Constructing the class directly does not set this attribute.
cp_PreviewController* cp_PreviewController::showForBrowseItem(std::shared_ptr<cp_BrowseItem> item,
                                                              cp_BrowseView& view,
                                                              cp_ChooseProjectsController* chooser)
{
    auto* preview = new cp_PreviewController(std::move(item), view, chooser);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->showPreview();
    return preview;
}

// The page buttons must exist before the scene is set up, because setPageIndex shows or hides
// them. Without a scene the window still works, with just the backdrop and its buttons.
cp_PreviewController::cp_PreviewController(std::shared_ptr<cp_BrowseItem> item, cp_BrowseView& view,
                                           cp_ChooseProjectsController* chooser)
    : QWidget(chooser, Qt::Tool | Qt::FramelessWindowHint), mItem(std::move(item)), mView(&view),
      mChooser(chooser), mNextButton(new QPushButton(QStringLiteral("›"))),
      mPrevButton(new QPushButton(QStringLiteral("‹")))
{
    setWindowTitle(tr("Preview"));
    setFocusPolicy(Qt::StrongFocus);
    // The preview covers the chooser's thumbnails.
    const QRect grid(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
    setGeometry(grid);

    auto* open = new QPushButton(tr("Open"));
    auto* close = new QPushButton(tr("Close"));
    open->setDefault(true);
    connect(open, &QPushButton::clicked, this, &cp_PreviewController::openSelection);
    connect(close, &QPushButton::clicked, this, &cp_PreviewController::defocusAnimate);
    connect(mNextButton, &QPushButton::clicked, this, &cp_PreviewController::navigateNext);
    connect(mPrevButton, &QPushButton::clicked, this, &cp_PreviewController::navigatePrev);
    for (QPushButton* button : {mPrevButton, mNextButton})
        button->setFixedWidth(36);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(mPrevButton);
    bar->addWidget(mNextButton);
    bar->addStretch();
    bar->addWidget(close);
    bar->addWidget(open);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(bar);

    mFocusAnimation.setDuration(kAnimationMs);
    // Each animation step passes its radius to the chooser's thumbnails. mChooser is a QPointer,
    // so it reads null once the chooser is destroyed.
    connect(&mFocusAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& radius) {
        if (mChooser)
            mChooser->setDepthOfField(radius.toDouble());
    });
    connect(&mFocusAnimation, &QVariantAnimation::finished, this,
            &cp_PreviewController::focusAnimationDidStop);

    loadComposition();
    if (!mComposition)
        return;
    if (mComposition->isCard())
        initCardComposition();
    else
        initSinglePageComposition();
}

cp_PreviewController::~cp_PreviewController() = default;

bool cp_PreviewController::isGreetingCard() const
{
    return mItem && kGreetingCardModelTypes.contains(mItem->modelType());
}

// Two panels make one page, and an odd one left over does not count: 4 panels give 2 pages, 3 give
// 1, and a negative count gives 0.
unsigned cp_PreviewController::pageCount() const
{
    return mItem ? unsigned(std::max(0, mItem->panelCount()) / 2) : 0u;
}

void cp_PreviewController::setPageIndex(long index)
{
    // Converting to long before subtracting keeps an empty template at -1 instead of wrapping
    // round. The inner max then raises the upper bound to 0, since clamp needs its bounds in
    // order. With 2 pages, index 5 becomes 1 and -1 becomes 0.
    const long last = long(pageCount()) - 1;
    mPageIndex = unsigned(std::clamp(index, 0L, std::max(0L, last)));
    setCompositionValue(Key(kQCPageIndex), int(mPageIndex));
    updateNavigation();
    update();
}

void cp_PreviewController::updateNavigation()
{
    mNextButton->setVisible(canNavigateNext());
    mPrevButton->setVisible(canNavigatePrev());
}

void cp_PreviewController::navigateNext()
{
    if (canNavigateNext())
        setPageIndex(long(mPageIndex) + 1);
}

void cp_PreviewController::navigatePrev()
{
    if (canNavigatePrev())
        setPageIndex(long(mPageIndex) - 1);
}

void cp_PreviewController::scrollBy(double verticalDelta, qint64 timestampMs)
{
    // Ignored events leave the time stamp alone, so a steady scroll still turns a page once the
    // interval has passed: after a turn at 1000 ms, an event at 1800 is dropped and one at 1801
    // counts. The field starts at -801 so that even a time stamp of 0 passes.
    if (timestampMs - mLastScrollEventTime <= kScrollPageIntervalMs || std::abs(verticalDelta) < 1.0)
        return;
    setPageIndex(long(mPageIndex) + (verticalDelta > 0 ? 1 : -1));
    mLastScrollEventTime = timestampMs;
}

void cp_PreviewController::swipe(double deltaX, double deltaY)
{
    // The axis with the larger movement decides, the vertical one on a tie: (-30, 10) goes back a
    // page. setPageIndex stops the index at both ends.
    const double delta = std::abs(deltaX) > std::abs(deltaY) ? deltaX : deltaY;
    setPageIndex(long(mPageIndex) + (delta < 0 ? -1 : 1));
}

void cp_PreviewController::setPageSize(QSizeF size)
{
    // The size is stored first because aspectRatio reads it back for the last input.
    mPageSize = size;
    setCompositionValue(Key(kQCPageWidth), size.width());
    setCompositionValue(Key(kQCPageHeight), size.height());
    setCompositionValue(Key(kQCAspectRatio), aspectRatio());
}

// Height over width, so 800 by 600 gives 0.75. A zero width, as left by a single page without an
// image, gives 1.0 instead of a division by zero.
double cp_PreviewController::aspectRatio() const
{
    return mPageSize.width() == 0 ? 1.0 : mPageSize.height() / mPageSize.width();
}

void cp_PreviewController::setIsTopFoldCard(bool topFold)
{
    mIsTopFoldCard = topFold;
    setCompositionValue(Key(kQCIsTopFoldCard), topFold);
}

void cp_PreviewController::setPercentFill(double fill)
{
    mPercentFill = std::clamp(fill, 0.25, 1.0);
    setCompositionValue(Key(kQCPercentFill), mPercentFill);
}

QString cp_PreviewController::compositionName() const
{
    return Key(isGreetingCard() ? kQCCardCompositionName106 : kQCSinglePageCompositionName106);
}

void cp_PreviewController::loadComposition()
{
    mComposition = cp_CardComposition::load(compositionName());
    if (!mComposition) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The names must be in place before the card or page setup runs, because setCompositionValue
    // refuses a key that is not in this set.
    setCompositionInputKeys(mComposition->inputKeys());
    mComposition->setSpeed(kLayerSpeed);
    connect(mComposition.get(), &cp_CardComposition::changed, this, qOverload<>(&QWidget::update));
}

// An empty key or invalid value is a caller's mistake and is reported. A key the loaded scene does
// not publish is refused quietly, so both kinds of scene can share the same setters.
bool cp_PreviewController::setCompositionValue(const QString& key, const QVariant& value)
{
    if (key.isEmpty() || !value.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (!mComposition || !mCompositionInputKeys.contains(key))
        return false;
    return mComposition->setValue(key, value);
}

QVariant cp_PreviewController::compositionValue(const QString& key) const
{
    return mComposition ? mComposition->value(key) : QVariant();
}

// The value is kept in mCamera even if the scene refuses the input; dragging starts from mCamera,
// not from the scene.
void cp_PreviewController::setCamera(float cp_Camera::*field, const char* key, float value)
{
    mCamera.*field = value;
    setCompositionValue(Key(key), value);
}

void cp_PreviewController::setRotationX(float degrees)
{
    setCamera(&cp_Camera::rotationX, kQCRotationX, degrees);
}

void cp_PreviewController::setRotationY(float degrees)
{
    setCamera(&cp_Camera::rotationY, kQCRotationY, degrees);
}

void cp_PreviewController::setRotationZ(float degrees)
{
    setCamera(&cp_Camera::rotationZ, kQCRotationZ, degrees);
}

void cp_PreviewController::setScaleX(float scale)
{
    setCamera(&cp_Camera::scaleX, kQCScaleX, scale);
}

void cp_PreviewController::setScaleY(float scale)
{
    setCamera(&cp_Camera::scaleY, kQCScaleY, scale);
}

void cp_PreviewController::setScaleZ(float scale)
{
    setCamera(&cp_Camera::scaleZ, kQCScaleZ, scale);
}

void cp_PreviewController::resetCamera()
{
    setRotationX(0);
    setRotationY(0);
    setRotationZ(0);
    setScaleX(1);
    setScaleY(1);
    setScaleZ(1);
}

QImage cp_PreviewController::fetchThumbnailWithId(const QString& identifier)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(identifier.isEmpty() || !mItem);
        if (const auto cached = mPreviewImages.constFind(identifier); cached != mPreviewImages.constEnd())
            return *cached;
        const QImage image = mItem->imageRepresentationWithParameters(
            {{Key(col_ParameterKey::kThumbnailId), identifier},
             {Key(col_ParameterKey::kImageId), QStringLiteral("512")},
             {Key(col_ParameterKey::kShouldAutogenerateThumbnailImageFlag), true}});
        // Failing before the insert keeps null images out of the cache, so a later call asks the
        // item again.
        CF_FAIL_IF(image.isNull());
        mPreviewImages.insert(identifier, image);
        return image;
    });
}

// A face that is missing or refused is reported and skipped, and the others are still set. The
// page size comes from the largest width and height found among the faces.
void cp_PreviewController::initCardComposition()
{
    setCompositionValue(Key(kQCEnableDebug), false);
    const std::pair<const char*, const char*> faces[] = {{"0", kQCFrontFaceImage},
                                                         {"2", kQCInsideBackFaceImage},
                                                         {"1", kQCInsideFrontFaceImage},
                                                         {"3", kQCBackFaceImage}};
    QSizeF largest;
    for (const auto& [identifier, input] : faces) {
        const QImage face = fetchThumbnailWithId(QString::fromLatin1(identifier));
        if (face.isNull() || !setCompositionValue(Key(input), face)) {
            CReportError::ReportError(__FILE__, __LINE__);
            continue;
        }
        largest = largest.expandedTo(face.size());
    }
    // A panel wider than it is high folds at the top, so the open card doubles in height: 512 by
    // 366 becomes 512 by 732. Otherwise it doubles in width: 366 by 512 becomes 732 by 512. The
    // fold must be set first, as the size below depends on it.
    setIsTopFoldCard(largest.width() > largest.height());
    setPageSize(mIsTopFoldCard ? QSizeF(largest.width(), 2 * largest.height())
                               : QSizeF(2 * largest.width(), largest.height()));
    resetCamera();
    setPercentFill(1.0);
    setPageIndex(0);
}

void cp_PreviewController::initSinglePageComposition()
{
    setCompositionValue(Key(kQCEnableDebug), false);
    const QImage front = fetchThumbnailWithId(QStringLiteral("0"));
    if (front.isNull() || !setCompositionValue(Key(kQCFrontFaceImage), front))
        CReportError::ReportError(__FILE__, __LINE__);
    setPageSize(front.isNull() ? QSizeF(0, 0) : QSizeF(front.size()));
    resetCamera();
    setPageIndex(0);
    // Hiding comes after setPageIndex, which would show the next button for a template with four
    // or more panels.
    mNextButton->hide();
    mPrevButton->hide();
}

void cp_PreviewController::showPreview()
{
    // Fully transparent before show, so the window does not flash up ahead of the fade.
    setWindowOpacity(0.0);
    show();
    raise();
    activateWindow();
    setFocusRadius(kFocusRadius);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kAnimationMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void cp_PreviewController::setFocusRadius(double radius)
{
    if (!mChooser)
        CReportError::ReportError(__FILE__, __LINE__);
    // Stopping a run midway does not emit finished, so an interrupted opening does not reach
    // focusAnimationDidStop. The new run starts from the previous target: 0 to 2 on opening, 2 to
    // 0 on closing.
    mFocusAnimation.stop();
    mFocusAnimation.setStartValue(mFocusValue);
    mFocusAnimation.setEndValue(radius);
    mFocusValue = radius;
    mFocusAnimation.start();
}

// Runs at the end of both directions, and mIsDefocusing tells them apart. mClosing must be set
// before close, or closeEvent would ignore the request again.
void cp_PreviewController::focusAnimationDidStop()
{
    if (mIsDefocusing) {
        mClosing = true;
        close();
        return;
    }
    raise();
    activateWindow();
}

void cp_PreviewController::defocusAnimate()
{
    if (mIsDefocusing)
        return;
    // Set before setFocusRadius, whose finished handler reads it to decide whether to close.
    mIsDefocusing = true;
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kAnimationMs);
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    setFocusRadius(0.0);
}

void cp_PreviewController::openSelection()
{
    // Set before the fade so that closeEvent does not bring the chooser back to the front while
    // the template opens. The chooser opens its own current selection, not mItem.
    mShouldOpenSelection = true;
    defocusAnimate();
    if (mChooser)
        mChooser->openSelection();
}

void cp_PreviewController::closeEvent(QCloseEvent* event)
{
    // Further close requests during the fade are ignored too, since defocusAnimate returns at once
    // when already running.
    if (!mClosing) {
        // The close button fades out first.
        event->ignore();
        defocusAnimate();
        return;
    }
    mFocusAnimation.stop();
    if (mChooser)
        mChooser->setDepthOfField(0.0);
    if (mChooser && !mShouldOpenSelection) {
        mChooser->raise();
        mChooser->activateWindow();
    }
    QWidget::closeEvent(event);
}

void cp_PreviewController::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a common wheel, so a notch becomes 1. The sign is turned
    // round so that scrolling down, which Qt reports as negative, moves to the next page.
    scrollBy(-event->angleDelta().y() / 120.0, qint64(event->timestamp()));
    event->accept();
}

void cp_PreviewController::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        navigatePrev();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        navigateNext();
        break;
    case Qt::Key_Escape:
        defocusAnimate();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool cp_PreviewController::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::SwipeNativeGesture) {
            swipe(gesture->delta().x(), gesture->delta().y());
            return true;
        }
    }
    return QWidget::event(event);
}

void cp_PreviewController::mousePressEvent(QMouseEvent* event)
{
    // The start position and camera are saved together; each move is worked out from them, so
    // rounding does not build up over a drag.
    mDragOrigin = event->position();
    mDragCamera = mCamera;
    event->accept();
}

void cp_PreviewController::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Dragging across turns the card about its upright axis, dragging up and down tips it.
    const QPointF moved = event->position() - mDragOrigin;
    // Half a degree per pixel across and 0.3 up or down: 40 pixels right and 100 up add 20 to
    // rotationY and 30 to rotationX. The tilt stops at 60 degrees either way, while the turn has
    // no limit.
    setRotationY(mDragCamera.rotationY + float(moved.x() * 0.5));
    setRotationX(std::clamp(mDragCamera.rotationX - float(moved.y() * 0.3), -60.0f, 60.0f));
    event->accept();
}

// A margin of 16 on each side, plus the button bar below: a window of 600 by 500 leaves 568 by
// 424.
QRectF cp_PreviewController::sceneRect() const
{
    return QRectF(rect()).adjusted(16, 16, -16, -16 - kBarHeight);
}

void cp_PreviewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QColor(70, 72, 80));
    backdrop.setColorAt(1, QColor(30, 31, 36));
    painter.fillRect(rect(), backdrop);
    if (mComposition)
        mComposition->paint(painter, sceneRect());
}
