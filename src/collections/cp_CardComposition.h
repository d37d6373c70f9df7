#pragma once

#include <memory>

#include <QImage>
#include <QObject>
#include <QPolygonF>
#include <QSet>
#include <QVariantAnimation>
#include <QVariantMap>

#include "collections/cp_Camera.h"

class QPainter;

// The scene the card preview shows, by name: "k3DCard" (and its older "k3DCard105") is a greeting card
// of two leaves that opens along its fold, "kSinglePage" (and "kSinglePage105") one sheet. Like a
// composition it takes named inputs: the four face pictures, the page index that opens or closes the
// card, the fold side, the page size, the share of the view it fills and the camera. Each leaf is drawn
// through a projective transform of its picture (a turn about the fold with a perspective divide),
// farthest first. Opening and closing run as an animation at the display's pace; changed() asks for a
// new frame. Main thread only.
class cp_CardComposition : public QObject
{
    Q_OBJECT

public:
    static constexpr char kFrontFaceImage[] = "Front";
    static constexpr char kInsideFrontFaceImage[] = "Inside_Front";
    static constexpr char kInsideBackFaceImage[] = "Inside_Back";
    static constexpr char kBackFaceImage[] = "Back";
    static constexpr char kEnableDebug[] = "Enable_Debug";
    static constexpr char kPageIndex[] = "pageIndex";
    static constexpr char kIsTopFoldCard[] = "isTopFoldCard";
    static constexpr char kPageWidth[] = "Page_Width";
    static constexpr char kPageHeight[] = "Page_Height";
    static constexpr char kAspectRatio[] = "Aspect_Ratio";
    static constexpr char kPercentFill[] = "Percent_Fill";
    static constexpr char kRotationX[] = "rotationX";
    static constexpr char kRotationY[] = "rotationY";
    static constexpr char kRotationZ[] = "rotationZ";
    static constexpr char kScaleX[] = "scaleX";
    static constexpr char kScaleY[] = "scaleY";
    static constexpr char kScaleZ[] = "scaleZ";
    static constexpr char kCardName[] = "k3DCard";
    static constexpr char kCardName105[] = "k3DCard105";
    static constexpr char kSinglePageName[] = "kSinglePage";
    static constexpr char kSinglePageName105[] = "kSinglePage105";

    static constexpr double kOpenAngle = 172.0;
    static constexpr int kFoldMs = 700;

    // One face as it reaches the screen: the input whose picture it shows, its corners (the picture's
    // top left, top right, bottom right, bottom left), its depth and how squarely it faces the viewer.
    struct Face
    {
        QString input;
        QPolygonF quad;
        double depth = 0.0;
        double facing = 1.0;
    };

    // The composition of that name; null for a name there is none of.
    static std::unique_ptr<cp_CardComposition> load(const QString& name);

    [[nodiscard]] const QString& name() const { return mName; }
    [[nodiscard]] bool isCard() const { return mIsCard; }
    [[nodiscard]] const QSet<QString>& inputKeys() const { return mInputKeys; }

    // False for a key the composition does not publish.
    bool setValue(const QString& key, const QVariant& value);
    [[nodiscard]] QVariant value(const QString& key) const { return mInputs.value(key); }
    [[nodiscard]] cp_Camera camera() const;

    // Playback rate of the fold animation (1 is its own pace).
    void setSpeed(double speed) { mSpeed = speed > 0 ? speed : 1.0; }
    [[nodiscard]] double speed() const { return mSpeed; }
    // 0 closed, kOpenAngle open.
    [[nodiscard]] double foldAngle() const { return mFoldAngle; }
    [[nodiscard]] QVariantAnimation& foldAnimation() { return mFold; }

    // The faces seen in the rectangle, farthest first.
    [[nodiscard]] QList<Face> faces(const QRectF& bounds) const;
    void paint(QPainter& painter, const QRectF& bounds) const;

signals:
    void changed();

private:
    cp_CardComposition(QString name, bool card);
    void foldTo(double angle);

    QString mName;
    bool mIsCard;
    QSet<QString> mInputKeys;
    QVariantMap mInputs;
    double mSpeed = 1.0;
    double mFoldAngle = 0.0;
    QVariantAnimation mFold;
};
