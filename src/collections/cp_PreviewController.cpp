#include "collections/cp_PreviewController.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "collections/brw_Shadow.h"
#include "collections/col_ParameterKey.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"

namespace {

// The greeting-card project model's type codes (folded cards and their invitation form).
const QStringList kGreetingCardModelTypes{QStringLiteral("MWGC"), QStringLiteral("MWIN")};
constexpr int kBarHeight = 44;

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// The inputs each drawing publishes.
QStringList PublishedInputs(bool card)
{
    QStringList keys{Key(cp_PreviewController::kQCFrontFaceImage),
                     Key(cp_PreviewController::kQCEnableDebug),
                     Key(cp_PreviewController::kQCPageIndex),
                     Key(cp_PreviewController::kQCIsTopFoldCard),
                     Key(cp_PreviewController::kQCPageWidth),
                     Key(cp_PreviewController::kQCPageHeight),
                     Key(cp_PreviewController::kQCAspectRatio),
                     Key(cp_PreviewController::kQCPercentFill),
                     QStringLiteral("rotationX"),
                     QStringLiteral("rotationY"),
                     QStringLiteral("rotationZ"),
                     QStringLiteral("scaleX"),
                     QStringLiteral("scaleY"),
                     QStringLiteral("scaleZ")};
    if (card)
        keys << Key(cp_PreviewController::kQCInsideFrontFaceImage)
             << Key(cp_PreviewController::kQCInsideBackFaceImage)
             << Key(cp_PreviewController::kQCBackFaceImage);
    return keys;
}

} // namespace

cp_PreviewController* cp_PreviewController::showForBrowseItem(std::shared_ptr<cp_BrowseItem> item,
                                                              cp_BrowseView& view,
                                                              cp_ChooseProjectsController* chooser)
{
    auto* preview = new cp_PreviewController(std::move(item), view, chooser);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->showPreview();
    return preview;
}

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

    if (isGreetingCard())
        initCardComposition();
    else
        initSinglePageComposition();
}

cp_PreviewController::~cp_PreviewController() = default;

bool cp_PreviewController::isGreetingCard() const
{
    return mItem && kGreetingCardModelTypes.contains(mItem->modelType());
}

unsigned cp_PreviewController::pageCount() const
{
    return mItem ? unsigned(std::max(0, mItem->panelCount()) / 2) : 0u;
}

void cp_PreviewController::setPageIndex(long index)
{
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
    if (timestampMs - mLastScrollEventTime <= kScrollPageIntervalMs || std::abs(verticalDelta) < 1.0)
        return;
    setPageIndex(long(mPageIndex) + (verticalDelta > 0 ? 1 : -1));
    mLastScrollEventTime = timestampMs;
}

void cp_PreviewController::swipe(double deltaX, double deltaY)
{
    const double delta = std::abs(deltaX) > std::abs(deltaY) ? deltaX : deltaY;
    setPageIndex(long(mPageIndex) + (delta < 0 ? -1 : 1));
}

void cp_PreviewController::setPageSize(QSizeF size)
{
    mPageSize = size;
    setCompositionValue(Key(kQCPageWidth), size.width());
    setCompositionValue(Key(kQCPageHeight), size.height());
    setCompositionValue(Key(kQCAspectRatio), aspectRatio());
}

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

bool cp_PreviewController::setCompositionValue(const QString& key, const QVariant& value)
{
    if (key.isEmpty() || !value.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (!PublishedInputs(isGreetingCard()).contains(key))
        return false;
    mInputs.insert(key, value);
    update();
    return true;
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
        CF_FAIL_IF(image.isNull());
        mPreviewImages.insert(identifier, image);
        return image;
    });
}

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
    setIsTopFoldCard(largest.width() > largest.height());
    setPageSize(mIsTopFoldCard ? QSizeF(largest.width(), 2 * largest.height())
                               : QSizeF(2 * largest.width(), largest.height()));
    for (const char* rotation : {"rotationX", "rotationY", "rotationZ"})
        setCompositionValue(Key(rotation), 0.0);
    for (const char* scale : {"scaleX", "scaleY", "scaleZ"})
        setCompositionValue(Key(scale), 1.0);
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
    for (const char* rotation : {"rotationX", "rotationY", "rotationZ"})
        setCompositionValue(Key(rotation), 0.0);
    for (const char* scale : {"scaleX", "scaleY", "scaleZ"})
        setCompositionValue(Key(scale), 1.0);
    setPageIndex(0);
    mNextButton->hide();
    mPrevButton->hide();
}

void cp_PreviewController::showPreview()
{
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
    if (mChooser)
        mChooser->setDepthOfField(radius);
    else
        CReportError::ReportError(__FILE__, __LINE__);
}

void cp_PreviewController::defocusAnimate()
{
    if (mIsDefocusing)
        return;
    mIsDefocusing = true;
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kAnimationMs);
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        mClosing = true;
        close();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void cp_PreviewController::openSelection()
{
    mShouldOpenSelection = true;
    defocusAnimate();
    if (mChooser)
        mChooser->openSelection();
}

void cp_PreviewController::closeEvent(QCloseEvent* event)
{
    if (!mClosing) {
        // The close button fades out first.
        event->ignore();
        defocusAnimate();
        return;
    }
    setFocusRadius(0.0);
    if (mChooser && !mShouldOpenSelection) {
        mChooser->raise();
        mChooser->activateWindow();
    }
    QWidget::closeEvent(event);
}

void cp_PreviewController::wheelEvent(QWheelEvent* event)
{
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

void cp_PreviewController::paintFace(QPainter& painter, const QImage& face, const QRectF& where) const
{
    if (face.isNull()) {
        painter.fillRect(where, QColor(250, 250, 250));
        return;
    }
    painter.drawImage(where, face);
}

void cp_PreviewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QColor(70, 72, 80));
    backdrop.setColorAt(1, QColor(30, 31, 36));
    painter.fillRect(rect(), backdrop);

    const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16 - kBarHeight);
    if (mPageSize.isEmpty() || area.isEmpty())
        return;
    const double fill = mInputs.value(Key(kQCPercentFill), mPercentFill).toDouble();
    const QSizeF page = mPageSize.scaled(area.size() * fill, Qt::KeepAspectRatio);
    const QRectF spread(area.center() - QPointF(page.width(), page.height()) / 2, page);

    // The turn the inputs ask for, about the page's middle.
    QTransform turn;
    turn.translate(spread.center().x(), spread.center().y());
    turn.rotate(mInputs.value(QStringLiteral("rotationX")).toDouble(), Qt::XAxis);
    turn.rotate(mInputs.value(QStringLiteral("rotationY")).toDouble(), Qt::YAxis);
    turn.rotate(mInputs.value(QStringLiteral("rotationZ")).toDouble(), Qt::ZAxis);
    turn.scale(mInputs.value(QStringLiteral("scaleX"), 1.0).toDouble(),
               mInputs.value(QStringLiteral("scaleY"), 1.0).toDouble());
    turn.translate(-spread.center().x(), -spread.center().y());
    painter.setTransform(turn);

    const auto image = [this](const char* key) { return mInputs.value(Key(key)).value<QImage>(); };
    if (!isGreetingCard()) {
        const QImage front = image(kQCFrontFaceImage);
        brw_Shadow::GetInstance().paint(painter, front, spread);
        paintFace(painter, front, spread);
        return;
    }
    // Outside (back and front) on the first page, the inside on the second; halves meet at the fold.
    const bool inside = mPageIndex % 2 == 1;
    const QImage first = inside ? image(kQCInsideFrontFaceImage) : image(kQCBackFaceImage);
    const QImage second = inside ? image(kQCInsideBackFaceImage) : image(kQCFrontFaceImage);
    const QRectF firstHalf = mIsTopFoldCard
                                 ? QRectF(spread.topLeft(), QSizeF(spread.width(), spread.height() / 2))
                                 : QRectF(spread.topLeft(), QSizeF(spread.width() / 2, spread.height()));
    const QRectF secondHalf = mIsTopFoldCard ? firstHalf.translated(0, firstHalf.height())
                                             : firstHalf.translated(firstHalf.width(), 0);
    painter.fillRect(spread.translated(3, 4), QColor(0, 0, 0, 90));
    paintFace(painter, first, firstHalf);
    paintFace(painter, second, secondHalf);
    // The fold: a soft shade on both sides of the crease.
    const QPointF from = mIsTopFoldCard ? secondHalf.topLeft() : secondHalf.topLeft();
    const QPointF to = mIsTopFoldCard ? secondHalf.topRight() : secondHalf.bottomLeft();
    QLinearGradient crease(
        mIsTopFoldCard ? QPointF(from.x(), from.y() - 12) : QPointF(from.x() - 12, from.y()),
        mIsTopFoldCard ? QPointF(from.x(), from.y() + 12) : QPointF(from.x() + 12, from.y()));
    crease.setColorAt(0, QColor(0, 0, 0, 0));
    crease.setColorAt(0.5, QColor(0, 0, 0, 60));
    crease.setColorAt(1, QColor(0, 0, 0, 0));
    const QRectF band =
        mIsTopFoldCard
            ? QRectF(QPointF(spread.left(), from.y() - 12), QPointF(spread.right(), from.y() + 12))
            : QRectF(QPointF(from.x() - 12, spread.top()), QPointF(from.x() + 12, spread.bottom()));
    painter.fillRect(band, crease);
    painter.setPen(QPen(QColor(0, 0, 0, 80), 1));
    painter.drawLine(from, to);
}
