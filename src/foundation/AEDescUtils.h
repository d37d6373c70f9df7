#pragma once

#include <QStringList>
#include <QVariantList>

// A script's list result as strings.
namespace AEDescUtils {

QStringList listOfStringsToArray(const QVariantList& receiver);
// Sorted ignoring letter case.
QStringList listOfStringsToSortedArray(const QVariantList& receiver);

} // namespace AEDescUtils
