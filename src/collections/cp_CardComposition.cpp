#include "collections/cp_CardComposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QMatrix4x4>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>
#include <QVector3D>

namespace {

// The card is seen a little from its side and from above, so that it reads as a card and not as a
// picture; the view swings further round while the card is part open, to show the fold.
constexpr double kRestYaw = -20.0;
constexpr double kOpeningYaw = -16.0;
constexpr double kRestPitch = -10.0;
constexpr double kSinglePageYaw = -14.0;
// Gap between the leaves, as a share of a panel's width: the cover lies in front of the back leaf.
constexpr double kThickness = 0.004;
// The viewer's distance from the card's middle, in page sizes.
constexpr double kViewDistance = 2.6;
// Share of the view the page fills at a fill of 1, leaving room for the cover as it swings out.
constexpr double kFit = 0.88;
const QColor kPaper(252, 252, 250);

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// A sheet in the scene: its corners in the order of its front picture (top left, top right, bottom
// right, bottom left), the inputs seen on its two sides, and which way the back picture is mirrored.
struct Leaf
{
    std::array<QVector3D, 4> corners;
    const char* front;
    const char* back;
    bool backMirroredVertically;
};

double SignedArea(const QPolygonF& quad)
{
    double area = 0;
    for (int i = 0; i < quad.size(); ++i) {
        const QPointF& a = quad[i];
        const QPointF& b = quad[(i + 1) % quad.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

} // namespace

std::unique_ptr<cp_CardComposition> cp_CardComposition::load(const QString& name)
{
    if (name == Key(kCardName) || name == Key(kCardName105))
        return std::unique_ptr<cp_CardComposition>(new cp_CardComposition(name, true));
    if (name == Key(kSinglePageName) || name == Key(kSinglePageName105))
        return std::unique_ptr<cp_CardComposition>(new cp_CardComposition(name, false));
    return nullptr;
}

cp_CardComposition::cp_CardComposition(QString name, bool card) : mName(std::move(name)), mIsCard(card)
{
    for (const char* key :
         {kFrontFaceImage, kEnableDebug, kPageIndex, kIsTopFoldCard, kPageWidth, kPageHeight, kAspectRatio,
          kPercentFill, kRotationX, kRotationY, kRotationZ, kScaleX, kScaleY, kScaleZ})
        mInputKeys.insert(Key(key));
    if (card)
        for (const char* key : {kInsideFrontFaceImage, kInsideBackFaceImage, kBackFaceImage})
            mInputKeys.insert(Key(key));
    mFold.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&mFold, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        mFoldAngle = angle.toDouble();
        emit changed();
    });
}

bool cp_CardComposition::setValue(const QString& key, const QVariant& value)
{
    if (!mInputKeys.contains(key))
        return false;
    mInputs.insert(key, value);
    if (key == Key(kPageIndex) && mIsCard)
        foldTo(value.toInt() > 0 ? kOpenAngle : 0.0);
    emit changed();
    return true;
}

void cp_CardComposition::foldTo(double angle)
{
    const double from = mFoldAngle;
    if (mFold.state() == QAbstractAnimation::Running && mFold.endValue().toDouble() == angle)
        return;
    mFold.stop();
    if (from == angle)
        return;
    // A part-way turn takes its share of the whole turn's time.
    mFold.setDuration(std::max(1, int(std::lround(kFoldMs * std::abs(angle - from) / kOpenAngle / mSpeed))));
    mFold.setStartValue(from);
    mFold.setEndValue(angle);
    mFold.start();
}

cp_Camera cp_CardComposition::camera() const
{
    const auto input = [this](const char* key, float fallback) {
        return mInputs.value(Key(key), fallback).toFloat();
    };
    return {input(kRotationX, 0), input(kRotationY, 0), input(kRotationZ, 0),
            input(kScaleX, 1),    input(kScaleY, 1),    input(kScaleZ, 1)};
}

QList<cp_CardComposition::Face> cp_CardComposition::faces(const QRectF& bounds) const
{
    const double pageWidth = mInputs.value(Key(kPageWidth)).toDouble();
    const double aspect = mInputs.value(Key(kAspectRatio), 1.0).toDouble();
    const double pageHeight = pageWidth * aspect;
    if (pageWidth <= 0 || pageHeight <= 0 || bounds.isEmpty())
        return {};
    const bool topFold = mIsCard && mInputs.value(Key(kIsTopFoldCard)).toBool();
    // One panel: half the open page across the fold.
    const double w = mIsCard && !topFold ? pageWidth / 2 : pageWidth;
    const double h = mIsCard && topFold ? pageHeight / 2 : pageHeight;

    const double theta = qDegreesToRadians(mFoldAngle);
    const double closedShare = (1 + std::cos(theta)) / 2;
    std::vector<Leaf> leaves;
    QVector3D middle(float(w / 2), float(h / 2), 0);
    double restYaw = kSinglePageYaw;
    double restPitch = 0;
    if (mIsCard) {
        const auto t = float(kThickness * w);
        const auto c = float(std::cos(theta));
        const auto s = float(std::sin(theta));
        const Leaf back{{QVector3D(0, 0, 0), QVector3D(float(w), 0, 0), QVector3D(float(w), float(h), 0),
                         QVector3D(0, float(h), 0)},
                        kInsideBackFaceImage,
                        kBackFaceImage,
                        false};
        // The cover turns about the fold (the left edge of a side fold, the top of a top fold) towards the
        // viewer; its inside shows once it has turned past a quarter.
        const Leaf cover =
            topFold ? Leaf{{QVector3D(0, 0, t), QVector3D(float(w), 0, t),
                            QVector3D(float(w), float(h) * c, float(h) * s + t),
                            QVector3D(0, float(h) * c, float(h) * s + t)},
                           kFrontFaceImage,
                           kInsideFrontFaceImage,
                           true}
                    : Leaf{{QVector3D(0, 0, t), QVector3D(float(w) * c, 0, float(w) * s + t),
                            QVector3D(float(w) * c, float(h), float(w) * s + t), QVector3D(0, float(h), t)},
                           kFrontFaceImage,
                           kInsideFrontFaceImage,
                           false};
        leaves = {back, cover};
        // The card slides so that what is seen stays in the middle: the cover closed, the fold open.
        if (topFold)
            middle.setY(float(h / 2 * closedShare));
        else
            middle.setX(float(w / 2 * closedShare));
        restYaw = kRestYaw * closedShare + kOpeningYaw * std::sin(theta);
        restPitch = kRestPitch;
    } else {
        leaves = {Leaf{{QVector3D(0, 0, 0), QVector3D(float(w), 0, 0), QVector3D(float(w), float(h), 0),
                        QVector3D(0, float(h), 0)},
                       kFrontFaceImage,
                       nullptr,
                       false}};
    }

    const cp_Camera eye = camera();
    QMatrix4x4 view;
    view.rotate(eye.rotationZ, 0, 0, 1);
    view.rotate(float(eye.rotationY + restYaw), 0, 1, 0);
    view.rotate(float(eye.rotationX + restPitch), 1, 0, 0);
    view.scale(eye.scaleX, eye.scaleY, eye.scaleZ);

    const double fill = mInputs.value(Key(kPercentFill), 1.0).toDouble();
    const double scale = std::min(bounds.width() / pageWidth, bounds.height() / pageHeight) * fill * kFit;
    const double distance = kViewDistance * std::max(pageWidth, pageHeight);
    const QPointF centre = bounds.center();

    QList<Face> result;
    for (const Leaf& leaf : leaves) {
        QPolygonF quad;
        std::array<QVector3D, 4> seen;
        double depth = 0;
        for (size_t i = 0; i < 4; ++i) {
            seen[i] = view.map(leaf.corners[i] - middle);
            depth += seen[i].z() / 4;
            // Perspective divide: nearer points spread out from the middle of the view.
            const double divide = distance / std::max(distance - seen[i].z(), distance * 0.1);
            quad << centre + QPointF(seen[i].x(), seen[i].y()) * divide * scale;
        }
        const QVector3D normal = QVector3D::crossProduct(seen[1] - seen[0], seen[3] - seen[0]).normalized();
        Face face{QString(), quad, depth, std::abs(double(normal.z()))};
        if (SignedArea(quad) >= 0) {
            face.input = Key(leaf.front);
        } else {
            // Seen from behind: the back picture's corners are the front's mirrored across the leaf.
            face.input = leaf.back ? Key(leaf.back) : QString();
            face.quad = leaf.backMirroredVertically ? QPolygonF{quad[3], quad[2], quad[1], quad[0]}
                                                    : QPolygonF{quad[1], quad[0], quad[3], quad[2]};
        }
        result << face;
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Face& a, const Face& b) { return a.depth < b.depth; });
    return result;
}

void cp_CardComposition::paint(QPainter& painter, const QRectF& bounds) const
{
    const QList<Face> seen = faces(bounds);
    if (seen.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // A soft shadow below the card, stacked from a few faint offset copies.
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    for (const Face& face : seen)
        outline.addPolygon(face.quad);
    painter.setPen(Qt::NoPen);
    const double reach = std::max(2.0, bounds.height() / 80);
    for (int step = 1; step <= 6; ++step)
        painter.fillPath(outline.translated(reach * step / 4, reach * step / 2), QColor(0, 0, 0, 14));

    const QTransform base = painter.transform();
    for (const Face& face : seen) {
        const QImage picture = mInputs.value(face.input).value<QImage>();
        QTransform toQuad;
        const QRectF source = picture.isNull() ? QRectF(0, 0, 1, 1) : QRectF(picture.rect());
        const QPolygonF corners{source.topLeft(), source.topRight(), source.bottomRight(),
                                source.bottomLeft()};
        if (!QTransform::quadToQuad(corners, face.quad, toQuad))
            continue; // edge-on
        painter.setTransform(toQuad * base);
        if (picture.isNull())
            painter.fillRect(source, kPaper);
        else
            painter.drawImage(source, picture);
        painter.setTransform(base);
        // Light falls from the viewer: a leaf turned away darkens.
        painter.setBrush(QColor(0, 0, 0, int(std::lround((1 - face.facing) * 110))));
        painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
        painter.drawPolygon(face.quad);
    }
    painter.restore();
}
