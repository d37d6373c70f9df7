/*
 * Keeps the thumbnail settings consistent while the side length and the level count change.
 * SetDimensions and SetNumberOfMipLevels call each other, so lowering the side can cut the count
 * and raising the count can raise the side. GetQualityNorm and GetFormatUTI report a stored value
 * they cannot use and still give a usable answer.
 */
#include "foundation/SDocThumbPreferences.h"

#include <algorithm>
#include <bit>

#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_Failure.h"
#include "platform/TypeIdentifiers.h"

namespace {

// The integer part of the base-2 logarithm; 0 for 0.
int Log2(uint32_t value)
{
    return value == 0 ? 0 : std::bit_width(value) - 1;
}

cf_AutoRef<QColor> PreferenceColour(const char* key)
{
    return PreferencesDefaultsKeysCPP::GetBackgroundColorForKey(QString::fromLatin1(key));
}

} // namespace

SDocThumbPreferences& SDocThumbPreferences::GetInstance()
{
    static SDocThumbPreferences preferences;
    return preferences;
}

SDocThumbPreferences::SDocThumbPreferences()
    : mBlankBackgroundColor(
          PreferenceColour(PreferencesDefaultsKeysCPP::kBlankDocumentThumbnailBackgroundColorKey)),
      mBackgroundColor(PreferenceColour(PreferencesDefaultsKeysCPP::kDefaultDocumentThumbnailBackgroundColorKey))
{
}

void SDocThumbPreferences::SetDimensions(uint32_t request)
{
    const int current = Log2(mDimensions);
    // With a side of 512, a request of 100 gives level 8 and so 256, not the power of two nearest
    // to 100.
    const int level = request >= mDimensions ? current + 1 : current - 1;
    // Bounds the shift count, since shifting a 32-bit value by a negative count or by 32 is
    // undefined.
    const uint32_t side = level < 0 ? 1u : level > 31 ? 0x80000000u : 1u << level;
    mDimensions = std::min(std::max(side, mMinDimensions), mMaxDimensions);
    const int reached = Log2(mDimensions);
    const int least = Log2(mMinDimensions);
    if (reached < least + int(mNumberOfMipLevels) - 1)
        SetNumberOfMipLevels(uint32_t(std::max(reached - least + 1, 1)));
}

void SDocThumbPreferences::SetNumberOfMipLevels(uint32_t count)
{
    const int least = Log2(mMinDimensions);
    const int most = Log2(mMaxDimensions);
    mNumberOfMipLevels = std::max<uint32_t>(std::min<uint32_t>(count, uint32_t(most - least + 1)), 1);
    // At side 256 a count of 5 gives 10 here and requests 1024; the side moves one step to 512,
    // and SetDimensions then cuts the count to 4.
    const int smallest = std::min(least + int(mNumberOfMipLevels) - 1, most);
    if ((1u << smallest) > mDimensions)
        SetDimensions(1u << smallest);
}

float SDocThumbPreferences::GetQualityNorm() const
{
    if (mQuality > cf_Thumbnail::kMaxQuality) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 1.0f;
    }
    return float(mQuality) / float(cf_Thumbnail::kMaxQuality);
}

QString SDocThumbPreferences::GetFormatUTI() const
{
    const QString uti = cf_Thumbnail::UTIForFormat(mFormat);
    if (!uti.isEmpty())
        return uti;
    CReportError::ReportError(__FILE__, __LINE__);
    return QString::fromLatin1(pf::TypeIdentifiers::kJPEG);
}
