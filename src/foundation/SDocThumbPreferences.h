#pragma once

#include <cstdint>

#include <QColor>
#include <QString>

#include "foundation/cf_AutoRef.h"
#include "foundation/cf_Thumbnail.h"

// The document-thumbnail settings of the process: format, quality, side length of the largest stored
// size and how many halvings follow it (the mip levels), the range the sides must keep to, and the
// background colours of thumbnails of blank and of other documents, read from the preferences once,
// when the settings are made. The setters keep the side a power of two inside the range with every
// stored size at least the minimum. Made on first use; read-only in practice, so no lock.
class SDocThumbPreferences
{
public:
    static constexpr cf_Thumbnail::THUMBNAIL_FORMAT kInitialFormat = cf_Thumbnail::kJPEGFormat;
    static constexpr cf_Thumbnail::THUMBNAIL_QUALITY kInitialQuality = 512;
    static constexpr uint32_t kInitialDimensions = 512;
    static constexpr uint32_t kInitialMipLevels = 1;
    static constexpr uint32_t kInitialMinDimensions = 64;
    static constexpr uint32_t kInitialMaxDimensions = 1024;

    static SDocThumbPreferences& GetInstance();

    // The initial values, with the colours read from the preferences now.
    SDocThumbPreferences();
    SDocThumbPreferences(const SDocThumbPreferences&) = delete;
    SDocThumbPreferences& operator=(const SDocThumbPreferences&) = delete;

    [[nodiscard]] cf_Thumbnail::THUMBNAIL_FORMAT GetFormat() const { return mFormat; }
    [[nodiscard]] cf_Thumbnail::THUMBNAIL_QUALITY GetQuality() const { return mQuality; }
    [[nodiscard]] uint32_t GetDimensions() const { return mDimensions; }
    [[nodiscard]] uint32_t GetNumberOfMipLevels() const { return mNumberOfMipLevels; }
    [[nodiscard]] uint32_t GetMinDimensions() const { return mMinDimensions; }
    [[nodiscard]] uint32_t GetMaxDimensions() const { return mMaxDimensions; }
    [[nodiscard]] cf_AutoRef<QColor> GetBackgroundColor() const { return mBackgroundColor; }
    [[nodiscard]] cf_AutoRef<QColor> GetBlankBackgroundColor() const { return mBlankBackgroundColor; }

    // Stored unchanged.
    void SetFormat(cf_Thumbnail::THUMBNAIL_FORMAT format) { mFormat = format; }
    void SetQuality(cf_Thumbnail::THUMBNAIL_QUALITY quality) { mQuality = quality; }
    void SetBackgroundColor(const cf_AutoRef<QColor>& colour) { mBackgroundColor = colour; }
    void SetBlankBackgroundColor(const cf_AutoRef<QColor>& colour) { mBlankBackgroundColor = colour; }
    // The request gives only the direction: the side moves one power of two up (a request at least
    // the current side) or down, within the range; the levels shrink when the smallest size would
    // fall below the minimum.
    void SetDimensions(uint32_t request);
    // Limited to the levels the range allows and at least 1; the side grows when the smallest size
    // would fall below the minimum.
    void SetNumberOfMipLevels(uint32_t count);

    // The quality as a fraction 0..1; a quality above 1024 is reported and counts as 1024.
    [[nodiscard]] float GetQualityNorm() const;
    // The type identifier of the format; another code is reported and gives JPEG's.
    [[nodiscard]] QString GetFormatUTI() const;

private:
    cf_Thumbnail::THUMBNAIL_FORMAT mFormat = kInitialFormat;
    cf_Thumbnail::THUMBNAIL_QUALITY mQuality = kInitialQuality;
    uint32_t mDimensions = kInitialDimensions;
    uint32_t mNumberOfMipLevels = kInitialMipLevels;
    uint32_t mMinDimensions = kInitialMinDimensions;
    uint32_t mMaxDimensions = kInitialMaxDimensions;
    cf_AutoRef<QColor> mBlankBackgroundColor;
    cf_AutoRef<QColor> mBackgroundColor;
};
