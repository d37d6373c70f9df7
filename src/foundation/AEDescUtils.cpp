/*
 * Turns a list of variants into strings with QVariant::toString, one per item, so an item with no
 * string form becomes an empty string.
 */
#include "foundation/AEDescUtils.h"

namespace AEDescUtils {

QStringList listOfStringsToArray(const QVariantList& receiver)
{
    QStringList strings;
    strings.reserve(receiver.size());
    for (const QVariant& item : receiver)
        strings << item.toString();
    return strings;
}

QStringList listOfStringsToSortedArray(const QVariantList& receiver)
{
    QStringList strings = listOfStringsToArray(receiver);
    strings.sort(Qt::CaseInsensitive);
    return strings;
}

} // namespace AEDescUtils
