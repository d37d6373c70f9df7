#pragma once

#include <cstdint>

#include <QString>
#include <QUrl>

#include "engine/graphics/mw_Graphic.h"

#include "model/PhotoPlacement.h"
#include "model/SSiteGraphic.h"

class GContext;
class QPainterPath;

// The site of a photo frame: a graphic site whose frame holds a photo.
class SSitePhotoFrame : public SSiteGraphic
{
public:
    SSitePhotoFrame();
    // A new frame, showing its graphic's own colours as a frame read back from a file does.
    [[nodiscard]] static SSitePhotoFrame* NewFrame();
    // The copy keeps the photo, so clones, copies and undo do not lose it.
    SSitePhotoFrame(const SSitePhotoFrame& source) = default;
    ~SSitePhotoFrame() override;

    [[nodiscard]] HORef<SSite> Clone() const override;

    // Hidden: the empty frame unless the flags ask for none. Otherwise the photo, then the frame over
    // the photo's edges.
    void Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values) override;
    // The frame graphic, as a graphic site draws it.
    virtual void DrawFrame(const Mapping& mapping, uint16_t drawFlags);
    // The photo covering its placement in the mapped frame, clipped to the area the frame's drawing
    // encloses (its turned and skewed rectangle where the frame draws nothing to measure). Failures
    // are reported and draw nothing.
    virtual void DrawPhoto(const Mapping& mapping, uint16_t drawFlags);
    // The area the frame's drawing covers with its holes filled, in the coordinates the engine draws
    // in: a ring's disc, a heart's whole heart. Empty when the frame draws nothing.
    [[nodiscard]] QPainterPath FrameSilhouette(const Mapping& mapping, uint16_t drawFlags);
    // Makes the clip the rectangle turned and skewed as the placement is.
    static void ClipFrameRect(GContext* context, const QRectF& rect, const Placement& placement);
    // One photo of each kind into its placement: 0 drawn, else the engine's result (reported).
    static int16_t DrawCGImagePhoto(GContext* context, const QImage& image, const Placement& placement);
    static int16_t DrawEPSPhoto(GContext* context, const QByteArray& data, const Placement& placement);
    static int16_t DrawPDFPhoto(GContext* context, const QByteArray& data, const Placement& placement);

    // The graphic site's entries and the photo: its paths and UUID when set, its checksum and placement.
    void EncodeProperties(QVariantMap& encoding) const override;
    [[nodiscard]] bool DecodeProperties(const QVariantMap& encoding) override;

    // The photo in the frame.
    [[nodiscard]] const PhotoPlacement& GetPhotoPlacement() const { return mPhotoPlacement; }
    void SetPhotoPlacement(const PhotoPlacement& placement) { mPhotoPlacement = placement; }
    // Null: no photo, nothing drawn. Empty: the empty-photo picture.
    [[nodiscard]] const QString& GetPhotoPath() const { return mPhotoPath; }
    void SetPhotoPath(const QString& path) { mPhotoPath = path; }
    [[nodiscard]] const QString& GetPhotoOriginalPath() const { return mPhotoOriginalPath; }
    void SetPhotoOriginalPath(const QString& path) { mPhotoOriginalPath = path; }
    [[nodiscard]] const QString& GetPhotoUUID() const { return mPhotoUUID; }
    void SetPhotoUUID(const QString& uuid) { mPhotoUUID = uuid; }
    [[nodiscard]] uint32_t GetPhotoCRC() const { return mPhotoCRC; }
    void SetPhotoCRC(uint32_t crc) { mPhotoCRC = crc; }
    // Where the photo draws in a frame placed at frame: moved by the delta, scaled about the centre
    // (sizes truncated), turned back by the rotation from the frame's angle, with the frame's skew.
    [[nodiscard]] static Placement ComputePhotoPlacement(const Placement& frame, const PhotoPlacement& photo);

    // The file URL of the photo path; empty (reported) without a photo.
    [[nodiscard]] QUrl GetPhotoURL() const;
    // The picture at a photo path (a file, or a photo embedded in the site's document) through the
    // installed graphic source; for an empty path the built-in empty-photo picture. Empty (reported)
    // for a null path or one found nowhere.
    [[nodiscard]] mw_Graphic::ImageData PhotoImageDataOfPath(const QString& path);

private:
    PhotoPlacement mPhotoPlacement;
    QString mPhotoPath;
    QString mPhotoOriginalPath;
    QString mPhotoUUID;
    uint32_t mPhotoCRC = 0;
};
