#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "model/dm_DrawableModel.h"

class SDocThumbPreferences;
class dm_MWModel;
class mw_Document;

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
// Turns the custom switch of the document's project on or off, as one undoable step.
void SetIsCustomThumbnail(mw_Document& document, bool custom);
// Stores the bytes of a picture file as the custom thumbnail when the custom switch is on, as one
// undoable step. Only JPEG, PNG and JPEG 2000 pictures are taken, the types every reader of
// thumbnails knows; false (and the reason) otherwise.
bool SetCustomThumbnailFromFile(mw_Document& document, const QString& path, QString* reason = nullptr);

struct Shown
{
    QImage image;
    QString info;
};
// The picture at the side length: the custom thumbnail when the switch is on and there is one, else
// panel 0 rendered at 1024 pixels on its thumbnail background; scaled so its longer side is `side`.
Shown Thumbnail(const dm_DrawableModel& model, const SDocThumbPreferences& preferences, int side);

} // namespace tm_ThumbnailPicture
