#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class SDocThumbPreferences;
class dm_MWModel;

// What the thumbnail viewer shows for a project: the size choices of the thumbnail format, the
// project's custom thumbnail (a JPEG, PNG or JPEG 2000 picture that designers supply) and the picture
// with its info text ("PNG,512x512").
namespace tm_ThumbnailPicture {

constexpr int kFullSide = 1024;

// "1024x1024", then one item per size level of the format, largest first.
QStringList SizeItems(const SDocThumbPreferences& preferences);
// The side length an item names; 0 when it names none.
int SideOfItem(const QString& item);
// "PNG", "JPG" or "JPEG2000" for the format code, else "Unknown".
QString FormatLabel(uint32_t format);

bool IsCustomThumbnail(const dm_MWModel& model);
void SetIsCustomThumbnail(dm_MWModel& model, bool custom);
// Stores the bytes of a picture file as the custom thumbnail when the custom switch is on. Only
// JPEG, PNG and JPEG 2000 pictures are taken, the types every reader of thumbnails knows; false (and
// the reason) otherwise.
bool SetCustomThumbnailFromFile(dm_MWModel& model, const QString& path, QString* reason = nullptr);

struct Shown
{
    QImage image;
    QString info;
};
// The picture at the side length: the custom thumbnail when the switch is on and there is one, else
// panel 0 rendered at 1024 pixels on its thumbnail background; scaled so its longer side is `side`.
Shown Thumbnail(dm_MWModel& model, const SDocThumbPreferences& preferences, int side);

} // namespace tm_ThumbnailPicture
