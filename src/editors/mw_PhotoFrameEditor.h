#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include "editors/mw_InPlaceEditor.h"
#include "platform/Services.h"
#include "workspace/mw_EditorHost.h"

class QWidget;
class col_Collection;
class mw_PhotoFrameEditorWindowCtrl;
class mw_SitePhotoFrame;

// Edits the placement of the photo inside a photo frame in place: the person drags the photo inside
// the frame, and the floating controls next to the site move it by steps, scale it, rotate it and
// replace the picture. It has no view of its own: the panel keeps drawing the site while the editor
// changes it. Every change is written with undo registration off; the end of the session leaves one
// step, "Edit Photo" ("Replace Graphics" when only the picture changed), and none when nothing changed.
//
// The session ends when the selection changes, another page is shown, the site's editing flag is
// turned off elsewhere, another in-place edit starts, or the window closes.
class mw_PhotoFrameEditor : public mw_InPlaceEditor
{
    Q_OBJECT

public:
    static constexpr double kMoveStep = 32.0;
    static constexpr double kScaleStep = 0.05;
    static constexpr double kRotateStep = 0.17453292519943295;
    static constexpr double kFineRotateStep = 0.017453292519943295;

    // The modal graphic picker Replace Photo runs over the collection: the chosen file's URL, or
    // nothing when the person cancels. The collections' graphic picker unless replaced (tests).
    struct PhotoPicker : pf::ServiceOf<std::function<std::optional<QUrl>(
                             const std::shared_ptr<col_Collection>& collection, QWidget* parent)>>
    {
        static constexpr char kName[] = "mw_PhotoFrameEditor::PhotoPicker";
        static Type initial();
    };
    // Whether the program runs in designer mode (then Replace Photo offers only the clip art); the
    // application installs it, off until then.
    PF_FUNCTION_SERVICE(mw_PhotoFrameEditor, DesignerModeQuery, bool());
    [[nodiscard]] static bool isDesignerMode();
    // What Replace Photo offers: the Pictures folder, then the clip art; only the clip art in designer
    // mode. A collection the registry cannot give is left out.
    [[nodiscard]] static std::shared_ptr<col_Collection> graphicCollectionGraphics();

    mw_PhotoFrameEditor(mw_Document* document, std::shared_ptr<mw_SitePhotoFrame> site,
                        QObject* parent = nullptr);
    ~mw_PhotoFrameEditor() override;

    // Starts editing in the window: the controls zoom in next to the site, the session opens and the
    // site is flagged as edited. False (reported) without a window, a site or its panel shown.
    bool activateInView(mw_EditorHost* window);
    // Ends the session, puts the controls away and finishes the editor.
    void deactivate() override;
    void beginEditSession() override;
    void endEditSession() override;

    [[nodiscard]] mw_SitePhotoFrame* photoFrame() const;
    [[nodiscard]] mw_EditorHost* window() const { return mWindow; }
    [[nodiscard]] mw_PhotoFrameEditorWindowCtrl* controlPanel() const;
    [[nodiscard]] const QVariantMap& photoInitState() const { return mPhotoInitState; }
    [[nodiscard]] bool isTracking() const { return mIsTracking; }

    // The photo's placement, written with undo registration off. Rotation in radians; the scale
    // 1.0 is the natural size; the delta in layout units.
    [[nodiscard]] QPointF photoDelta() const;
    void setPhotoDelta(const QPointF& delta);
    [[nodiscard]] float photoRotate() const;
    void setPhotoRotate(float radians);
    // The rotation in degrees, modulo 360 keeping the sign.
    [[nodiscard]] float photoRotateInDegree() const;
    [[nodiscard]] float photoScale() const;
    void setPhotoScale(float scale);
    [[nodiscard]] QVariantMap cacheResourceInfo() const;

    // The controls' steps; each writes one value of the placement.
    void movePhotoBy(const QPointF& step);
    void scalePhotoBy(float step);
    void rotatePhotoBy(double radians);
    // Runs the picker and takes the chosen file as the photo; false when cancelled or it failed.
    bool replacePhoto();

    // The site's rectangle in the document window's coordinates; empty (reported) when its panel is
    // not the one shown.
    [[nodiscard]] QRectF siteRectInWindow() const;

    // The drag of the photo, points in the panel's legacy coordinates (those of the site's bounds).
    void beginDragging(const QPointF& point);
    void dragPhotoToPoint(const QPointF& point);
    void commitDragging();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopEditing(bool animated);
    void followSite();
    [[nodiscard]] QPointF viewportToPanel(const QPointF& point) const;

    // Cleared as soon as the window starts to go away (its selection is destroyed).
    mw_EditorHost* mWindow = nullptr;
    QPointer<QWidget> mViewport;
    QPointer<mw_PhotoFrameEditorWindowCtrl> mControlPanel;
    QVariantMap mPhotoInitState;
    bool mIsTracking = false;
    QPointF mLastDraggingPoint;
    QPointF mDragOrigin;
    QPointF mDragStartDelta;
    bool mStopping = false;
};
