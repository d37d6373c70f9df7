#pragma once

#include <cstdint>

#include <QString>
#include <QUrl>

#include "engine/graphics/mw_Graphic.h"

#include "model/PhotoPlacement.h"
#include "model/SSiteGraphic.h"

// The site of a photo frame: a graphic site whose frame holds a photo.
class SSitePhotoFrame : public SSiteGraphic
{
public:
    SSitePhotoFrame();
    // The copy keeps the photo, so clones, copies and undo do not lose it.
    SSitePhotoFrame(const SSitePhotoFrame& source) = default;
    ~SSitePhotoFrame() override;

    [[nodiscard]] HORef<SSite> Clone() const override;

    // The graphic site's entries and the photo: its paths and UUID when set, its checksum and placement.
    void EncodeProperties(QVariantMap& encoding) const override;
    [[nodiscard]] bool DecodeProperties(const QVariantMap& encoding) override;

    // The photo in the frame.
    [[nodiscard]] const PhotoPlacement& GetPhotoPlacement() const { return mPhotoPlacement; }
    void SetPhotoPlacement(const PhotoPlacement& placement) { mPhotoPlacement = placement; }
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
    // installed graphic source; empty (reported) when it is found nowhere.
    [[nodiscard]] mw_Graphic::ImageData PhotoImageDataOfPath(const QString& path);

private:
    PhotoPlacement mPhotoPlacement;
    QString mPhotoPath;
    QString mPhotoOriginalPath;
    QString mPhotoUUID;
    uint32_t mPhotoCRC = 0;
};
