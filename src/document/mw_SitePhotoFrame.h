#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QImage>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "document/mw_SiteGraphic.h"
#include "model/PhotoPlacement.h"

class SSitePhotoFrame;

Q_DECLARE_METATYPE(PhotoPlacement)

// A photo frame (site type 6): a frame graphic, handled as a graphic site, holding a photo. The photo
// is a user picture copied into the embedded-graphic cache and sits in the frame at its own placement
// (offset, rotation, scale). Each change of the placement or of the photo registers its inverse
// unnamed; the in-place editor makes a whole edit session one named step with setUndoPhotoState().
// Parameters beside the graphic site's: "photoPath" (a file to take as the photo) and
// "photoPlacementValue" (a PhotoPlacement).
class mw_SitePhotoFrame : public mw_SiteGraphic
{
    Q_OBJECT
    Q_PROPERTY(PhotoPlacement photoPlacement READ photoPlacement WRITE setPhotoPlacement NOTIFY
                   photoPlacementChanged)
    Q_PROPERTY(QVariant photoPlacementValue READ photoPlacementValue WRITE setPhotoPlacementValue NOTIFY
                   photoPlacementChanged)
    Q_PROPERTY(QPointF photoDelta READ photoDelta WRITE setPhotoDelta NOTIFY photoPlacementChanged)
    Q_PROPERTY(float photoRotate READ photoRotate WRITE setPhotoRotate NOTIFY photoPlacementChanged)
    Q_PROPERTY(float photoScale READ photoScale WRITE setPhotoScale NOTIFY photoPlacementChanged)
    Q_PROPERTY(QString photoPath READ photoPath WRITE setPhotoPath)
    Q_PROPERTY(QString photoOriginalPath READ photoOriginalPath WRITE setPhotoOriginalPath)
    Q_PROPERTY(QString photoUUID READ photoUUID WRITE setPhotoUUID)
    Q_PROPERTY(quint32 photoCRC READ photoCRC WRITE setPhotoCRC)
    Q_PROPERTY(QVariantMap cacheResourceInfo READ cacheResourceInfo WRITE setCacheResourceInfo)
    Q_PROPERTY(QVariantMap photoState READ photoState WRITE setPhotoState)
    Q_PROPERTY(QVariantMap undoPhotoState READ undoPhotoState WRITE setUndoPhotoState)
    Q_PROPERTY(bool isEditing READ isEditing WRITE setIsEditing NOTIFY isEditingChanged)
    Q_PROPERTY(bool isEditingKVB READ isEditing WRITE setIsEditing NOTIFY isEditingChanged)

public:
    static constexpr uint16_t kDefaultInternalStatus = 1024;
    static constexpr char kDefaultFrameName[] = "Photo Frame";

    explicit mw_SitePhotoFrame(const HORef<SSite>& site);
    ~mw_SitePhotoFrame() override;

    // The frame graphic's model site for parameters of type 6, with the photo and its placement when
    // given; empty (reported) for another type or a frame the graphic site refuses. A photo file the
    // cache cannot take is reported and leaves the frame empty.
    [[nodiscard]] static HORef<SSite> createSSiteWithParameters(const mw_SiteParameters& parameters);
    // A new frame: the collection's default frame in the large default placement, status 1024,
    // alignment 255 and the neutral photo placement.
    [[nodiscard]] static mw_SiteParameters defaultPhotoframeParameters();
    // Null (reported) for parameters the photo frame cannot be made from.
    [[nodiscard]] static std::shared_ptr<mw_SitePhotoFrame>
    photoframeWithParameters(const mw_SiteParameters& parameters);
    // Null (reported) for an empty handle or a model site that is no photo frame.
    [[nodiscard]] static std::shared_ptr<mw_SitePhotoFrame> photoframeWithSSiteRef(const HORef<SSite>& site);
    // Where the default frame graphic lies in the collection; installed by the collections layer.
    PF_FUNCTION_SERVICE(mw_SitePhotoFrame, DefaultFramePath, QString());

    // The photo placement; neutral (reported) when the model site is no photo frame.
    [[nodiscard]] PhotoPlacement photoPlacement() const;
    void setPhotoPlacement(const PhotoPlacement& placement);
    // The placement boxed; the one writer of the placement. An invalid value stores the neutral one.
    [[nodiscard]] QVariant photoPlacementValue() const;
    void setPhotoPlacementValue(const QVariant& value);
    // The delta in layout units; written truncated toward zero.
    [[nodiscard]] QPointF photoDelta() const;
    void setPhotoDelta(const QPointF& delta);
    [[nodiscard]] float photoRotate() const;
    void setPhotoRotate(float radians);
    [[nodiscard]] float photoScale() const;
    void setPhotoScale(float scale);

    // The photo's cached copy and where it came from. These setters register no undo; only
    // setPhotoPath() asks the views to redraw. Getters answer null or 0 (reported) for a model site
    // that is no photo frame.
    [[nodiscard]] QString photoPath() const;
    void setPhotoPath(const QString& path);
    [[nodiscard]] QString photoOriginalPath() const;
    void setPhotoOriginalPath(const QString& path);
    [[nodiscard]] QString photoUUID() const;
    void setPhotoUUID(const QString& uuid);
    [[nodiscard]] quint32 photoCRC() const;
    void setPhotoCRC(quint32 crc);

    // "graphicPath", "originalPath", "graphicUuid", "graphicCrc"; empty when there is no photo frame.
    [[nodiscard]] QVariantMap cacheResourceInfo() const;
    // Replaces the photo (one unnamed undo step); all four keys are required, else nothing changes.
    void setCacheResourceInfo(const QVariantMap& info);
    // Takes a cached copy of the file or picture as the photo; reported, nothing changed, when the
    // cache cannot take it.
    void replacePhotoWithContentOfFile(const QString& path);
    void replacePhotoWithImage(const QImage& image);

    // "photoPlacementValue" and "cacheResourceInfo"; empty (reported) when either cannot be read.
    [[nodiscard]] QVariantMap photoState() const;
    // Both keys required; sets the placement, then the photo.
    void setPhotoState(const QVariantMap& state);
    [[nodiscard]] QVariantMap undoPhotoState() const { return photoState(); }
    // Ends an edit session: registers the return to `initial` (the state from before the session)
    // as one step, named "Replace Graphics" when only the photo changed, else "Edit Photo".
    void setUndoPhotoState(const QVariantMap& initial);

    // Set by the photo-frame editor around an edit session; no undo.
    [[nodiscard]] bool isEditing() const { return mIsEditing; }
    void setIsEditing(bool editing);

signals:
    void photoPlacementChanged();
    void isEditingChanged();

protected:
    void forwardRedrawSignals() override;

private:
    // The model photo frame; null (reported) when the model site is none.
    [[nodiscard]] SSitePhotoFrame* photoFrame() const;
    void replacePhotoWithResourceInfo(const QVariantMap& info);

    bool mIsEditing = false;
};
