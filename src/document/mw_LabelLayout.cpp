/*
 * Carries the label-sheet geometry between the settings map and a LabelSpecFormat record, and
 * works out the sheet size from it. Reading and writing share one set of eight keys, so a key
 * added on one side must be added on the other. Equality looks at the whole record rather than at
 * those keys.
 */
#include "document/mw_LabelLayout.h"

#include <cstring>

namespace {

constexpr char kVerticalPitch[] = "verticalPitch";
constexpr char kHorizontalPitch[] = "horizontalPitch";
constexpr char kTopMargin[] = "topMargin";
constexpr char kBottomMargin[] = "bottomMargin";
constexpr char kLeftMargin[] = "leftMargin";
constexpr char kRightMargin[] = "rightMargin";
constexpr char kNumberAcross[] = "numberAcross";
constexpr char kNumberDown[] = "numberDown";

// A missing or non-numeric value gives 0, and only the low 16 bits are kept: 65537 becomes 1.
uint16_t field(const QVariantMap& settings, const char* key)
{
    return uint16_t(settings.value(QLatin1String(key)).toUInt());
}

} // namespace

mw_LabelLayout mw_LabelLayout::fromDocumentSettings(const QVariantMap& settings)
{
    LabelSpecFormat record;
    record.vertPitch = field(settings, kVerticalPitch);
    record.horizPitch = field(settings, kHorizontalPitch);
    record.topMargin = field(settings, kTopMargin);
    record.bottomMargin = field(settings, kBottomMargin);
    record.leftMargin = field(settings, kLeftMargin);
    record.rightMargin = field(settings, kRightMargin);
    record.numberAcross = field(settings, kNumberAcross);
    record.numberDown = field(settings, kNumberDown);
    return mw_LabelLayout(record);
}

QVariantMap mw_LabelLayout::dictionaryForDocumentSettings() const
{
    return {
        {QLatin1String(kVerticalPitch), mRecord.vertPitch},
        {QLatin1String(kHorizontalPitch), mRecord.horizPitch},
        {QLatin1String(kTopMargin), mRecord.topMargin},
        {QLatin1String(kBottomMargin), mRecord.bottomMargin},
        {QLatin1String(kLeftMargin), mRecord.leftMargin},
        {QLatin1String(kRightMargin), mRecord.rightMargin},
        {QLatin1String(kNumberAcross), mRecord.numberAcross},
        {QLatin1String(kNumberDown), mRecord.numberDown},
    };
}

QSizeF mw_LabelLayout::pageSize(const QSizeF& labelSize) const
{
    const double across = mRecord.numberAcross;
    const double down = mRecord.numberDown;
    // A pitch here is the gap between two labels, so n labels have n - 1 of them. Three labels of
    // width 100 with side margins of 10 and a horizontal pitch of 5 need 10 + 300 + 10 + 10 = 330.
    // Counts of at least 1 are expected.
    return QSizeF(mRecord.leftMargin + across * labelSize.width() + mRecord.horizPitch * (across - 1) +
                      mRecord.rightMargin,
                  mRecord.topMargin + down * labelSize.height() + mRecord.vertPitch * (down - 1) +
                      mRecord.bottomMargin);
}

bool operator==(const mw_LabelLayout& a, const mw_LabelLayout& b)
{
    return std::memcmp(&a.mRecord, &b.mRecord, sizeof(LabelSpecFormat)) == 0;
}
