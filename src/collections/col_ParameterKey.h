#pragma once

// Keys of the parameters of a parameterised image request (col_Item::imageWithParameters).
namespace col_ParameterKey {

// The stored thumbnail (the panel) to read.
inline constexpr char kThumbnailId[] = "thumbId";
// The image within that thumbnail, named by its size ("512").
inline constexpr char kImageId[] = "imageId";
// True: when the document lacks the thumbnail, generate the thumbnails into the disk cache.
inline constexpr char kShouldAutogenerateThumbnailImageFlag[] = "shouldAutogenerate";

} // namespace col_ParameterKey
