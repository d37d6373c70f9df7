#pragma once

#include <memory>

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <QWidget>

class QPushButton;
class cp_BrowseItem;
class cp_BrowseView;
class cp_ChooseProjectsController;

// The look at a ready-made template before opening it: over the chooser's thumbnails (blurred
// meanwhile) a window shows the template's panels, a greeting card as a folding card whose pages turn,
// anything else as a single page. The person turns pages (buttons, keys, scroll wheel), opens the
// template or closes the preview. Its drawing takes the named inputs a card animation publishes; the
// controller sets them. The preview deletes itself when closed. Main thread only.
class cp_PreviewController : public QWidget
{
    Q_OBJECT

public:
    static constexpr char kQCFrontFaceImage[] = "Front";
    static constexpr char kQCInsideFrontFaceImage[] = "Inside_Front";
    static constexpr char kQCInsideBackFaceImage[] = "Inside_Back";
    static constexpr char kQCBackFaceImage[] = "Back";
    static constexpr char kQCEnableDebug[] = "Enable_Debug";
    static constexpr char kQCPageIndex[] = "pageIndex";
    static constexpr char kQCIsTopFoldCard[] = "isTopFoldCard";
    static constexpr char kQCPageWidth[] = "Page_Width";
    static constexpr char kQCPageHeight[] = "Page_Height";
    static constexpr char kQCAspectRatio[] = "Aspect_Ratio";
    static constexpr char kQCPercentFill[] = "Percent_Fill";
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

    // The drawing's inputs: false (reported) for a missing value, and for a key it does not publish.
    bool setCompositionValue(const QString& key, const QVariant& value);
    [[nodiscard]] QVariant compositionValue(const QString& key) const { return mInputs.value(key); }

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
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void initCardComposition();
    void initSinglePageComposition();
    void updateNavigation();
    void setFocusRadius(double radius);
    void paintFace(QPainter& painter, const QImage& face, const QRectF& where) const;

    std::shared_ptr<cp_BrowseItem> mItem;
    QPointer<cp_BrowseView> mView;
    QPointer<cp_ChooseProjectsController> mChooser;
    QPushButton* mNextButton;
    QPushButton* mPrevButton;
    QVariantMap mInputs;
    QHash<QString, QImage> mPreviewImages;
    unsigned mPageIndex = 0;
    QSizeF mPageSize{1.0, 1.0};
    double mPercentFill = 0.75;
    bool mIsTopFoldCard = false;
    bool mIsDefocusing = false;
    bool mShouldOpenSelection = false;
    bool mClosing = false;
    qint64 mLastScrollEventTime = -kScrollPageIntervalMs - 1;
};
