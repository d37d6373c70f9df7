/*
 * Reads four entries from the header dictionary and gives up on the whole header if one is absent,
 * before it converts the product identifier.
 */
#include "tallyloom/br_LogHeader.h"

#include "tallyloom/UserExperienceContants.h"

std::optional<br_LogHeader> br_LogHeader::fromDictionary(const QVariantMap& header)
{
    const QVariant user = header.value(QLatin1String(kBRUserExperienceUserID));
    const QVariant product = header.value(QLatin1String(kBRUserExperienceProductID));
    const QVariant version = header.value(QLatin1String(kBRUserExperienceProductVersion));
    const QVariant instance = header.value(QLatin1String(kBRUserExperienceInstanceID));
    // Only presence is tested: an empty user text passes.
    if (!user.isValid() || !product.isValid() || !version.isValid() || !instance.isValid())
        return std::nullopt;
    // Text such as " 42 " gives 42, while "4a", empty text or 3000000000, which overflows, leaves
    // isInteger false.
    bool isInteger = false;
    const int productID = product.typeId() == QMetaType::QString
                              ? product.toString().trimmed().toInt(&isInteger)
                              : product.toInt(&isInteger);
    if (!isInteger)
        return std::nullopt;
    return br_LogHeader{user.toString(), productID, version.toString(), instance.toString()};
}
