#pragma once

#include <memory>

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>

#include "collections/cp_CardComposition.h"

class QPushButton;
class cp_BrowseItem;
class cp_BrowseView;
class cp_ChooseProjectsController;

// The look at a ready-made template before opening it: over the chooser's thumbnails (blurred
// meanwhile) a window shows the template's panels, a greeting card as a folding card whose pages turn,
// anything else as a single page. The person turns pages (buttons, keys, scroll wheel), opens the
// template or closes the preview, and turns the card by dragging it. The drawing is a scene with named
// inputs (cp_CardComposition); the controller sets them. The preview deletes itself when closed. Main
// thread only.
class cp_PreviewController : public QWidget
{
    Q_OBJECT

public:
    static constexpr const auto& kQCFrontFaceImage = cp_CardComposition::kFrontFaceImage;
    static constexpr const auto& kQCInsideFrontFaceImage = cp_CardComposition::kInsideFrontFaceImage;
    static constexpr const auto& kQCInsideBackFaceImage = cp_CardComposition::kInsideBackFaceImage;
    static constexpr const auto& kQCBackFaceImage = cp_CardComposition::kBackFaceImage;
    static constexpr const auto& kQCEnableDebug = cp_CardComposition::kEnableDebug;
    static constexpr const auto& kQCPageIndex = cp_CardComposition::kPageIndex;
    static constexpr const auto& kQCIsTopFoldCard = cp_CardComposition::kIsTopFoldCard;
    static constexpr const auto& kQCPageWidth = cp_CardComposition::kPageWidth;
    static constexpr const auto& kQCPageHeight = cp_CardComposition::kPageHeight;
    static constexpr const auto& kQCAspectRatio = cp_CardComposition::kAspectRatio;
    static constexpr const auto& kQCPercentFill = cp_CardComposition::kPercentFill;
    static constexpr const auto& kQCRotationX = cp_CardComposition::kRotationX;
    static constexpr const auto& kQCRotationY = cp_CardComposition::kRotationY;
    static constexpr const auto& kQCRotationZ = cp_CardComposition::kRotationZ;
    static constexpr const auto& kQCScaleX = cp_CardComposition::kScaleX;
    static constexpr const auto& kQCScaleY = cp_CardComposition::kScaleY;
    static constexpr const auto& kQCScaleZ = cp_CardComposition::kScaleZ;
    static constexpr const auto& kQCCardCompositionName106 = cp_CardComposition::kCardName;
    static constexpr const auto& kQCSinglePageCompositionName106 = cp_CardComposition::kSinglePageName;
    static constexpr double kLayerSpeed = 0.8;
    static constexpr double kFocusRadius = 2.0;
    static constexpr int kAnimationMs = 500;
    static constexpr qint64 kScrollPageIntervalMs = 800;

    // Opens a preview of the item over the chooser's grid.
    static cp_PreviewController* showForBrowseItem(std::shared_ptr<cp_BrowseItem> item, cp_BrowseView& view,
                                                   cp_ChooseProjectsController* chooser);

    cp_PreviewController(std::shared_ptr<cp_BrowseItem> item, cp_BrowseView& view,
                         cp_ChooseProjectsController* chooser);
    ~cp_PreviewController() override;

    [[nodiscard]] const std::shared_ptr<cp_BrowseItem>& browseItem() const { return mItem; }
    [[nodiscard]] bool isGreetingCard() const;

    [[nodiscard]] unsigned pageCount() const;
    [[nodiscard]] unsigned pageIndex() const { return mPageIndex; }
    void setPageIndex(long index);
    [[nodiscard]] bool canNavigateNext() const { return mPageIndex + 1 < pageCount(); }
    [[nodiscard]] bool canNavigatePrev() const { return mPageIndex != 0; }
    void navigateNext();
    void navigatePrev();
    // One page per scroll gesture, at most one each 0.8 seconds.
    void scrollBy(double verticalDelta, qint64 timestampMs);
    void swipe(double deltaX, double deltaY);

    [[nodiscard]] QSizeF pageSize() const { return mPageSize; }
    void setPageSize(QSizeF size);
    [[nodiscard]] double aspectRatio() const;
    [[nodiscard]] bool isTopFoldCard() const { return mIsTopFoldCard; }
    void setIsTopFoldCard(bool topFold);
    [[nodiscard]] double percentFill() const { return mPercentFill; }
    void setPercentFill(double fill);

    // The camera the card is seen through; each setter also sets the input of its name.
    [[nodiscard]] float rotationX() const { return mCamera.rotationX; }
    [[nodiscard]] float rotationY() const { return mCamera.rotationY; }
    [[nodiscard]] float rotationZ() const { return mCamera.rotationZ; }
    [[nodiscard]] float scaleX() const { return mCamera.scaleX; }
    [[nodiscard]] float scaleY() const { return mCamera.scaleY; }
    [[nodiscard]] float scaleZ() const { return mCamera.scaleZ; }
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    void setRotationZ(float degrees);
    void setScaleX(float scale);
    void setScaleY(float scale);
    void setScaleZ(float scale);

    // The drawing's inputs: false (reported) for a missing value, and for a key it does not publish.
    bool setCompositionValue(const QString& key, const QVariant& value);
    [[nodiscard]] QVariant compositionValue(const QString& key) const;
    // The card or single-page scene by the template's kind; null when it could not be made.
    [[nodiscard]] QString compositionName() const;
    [[nodiscard]] cp_CardComposition* composition() const { return mComposition.get(); }
    [[nodiscard]] QSet<QString> compositionInputKeys() const { return mCompositionInputKeys; }
    void setCompositionInputKeys(const QSet<QString>& keys) { mCompositionInputKeys = keys; }
    // Where the scene is drawn in the window.
    [[nodiscard]] QRectF sceneRect() const;

    // The panel thumbnail "0" to "3" at 512 pixels, made once; null (reported) when missing.
    [[nodiscard]] QImage fetchThumbnailWithId(const QString& identifier);

    // Opens the template through the chooser and closes the preview.
    void openSelection();
    void showPreview();
    // Fades out and closes (once).
    void defocusAnimate();
    [[nodiscard]] bool isDefocusing() const { return mIsDefocusing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void initCardComposition();
    void initSinglePageComposition();
    void updateNavigation();
    void loadComposition();
    void setFocusRadius(double radius);
    void focusAnimationDidStop();
    void setCamera(float cp_Camera::*field, const char* key, float value);
    void resetCamera();

    std::shared_ptr<cp_BrowseItem> mItem;
    QPointer<cp_BrowseView> mView;
    QPointer<cp_ChooseProjectsController> mChooser;
    QPushButton* mNextButton;
    QPushButton* mPrevButton;
    std::unique_ptr<cp_CardComposition> mComposition;
    QSet<QString> mCompositionInputKeys;
    QHash<QString, QImage> mPreviewImages;
    cp_Camera mCamera;
    QVariantAnimation mFocusAnimation;
    double mFocusValue = 0.0;
    QPointF mDragOrigin;
    cp_Camera mDragCamera;
    unsigned mPageIndex = 0;
    QSizeF mPageSize{1.0, 1.0};
    double mPercentFill = 0.75;
    bool mIsTopFoldCard = false;
    bool mIsDefocusing = false;
    bool mShouldOpenSelection = false;
    bool mClosing = false;
    qint64 mLastScrollEventTime = -kScrollPageIntervalMs - 1;
};
