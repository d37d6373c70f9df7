/*
 * Matches pasteboard type names against the formats a QMimeData offers, with wider matches for
 * three types, and picks the first offered type from a caller's ordered list.
 */
#include "workspace/mw_PasteboardTypes.h"

#include <QMimeData>

namespace mw_PasteboardTypes {

bool offersType(const QMimeData& data, const QString& type)
{
    if (type == QLatin1StringView(kRTFPboardType))
        return data.hasFormat(type) || data.hasFormat(QStringLiteral("application/rtf"));
    if (type == QLatin1StringView(kStringPboardType))
        return data.hasText();
    if (type == QLatin1StringView(kTIFFPboardType))
        return data.hasImage();
    return data.hasFormat(type);
}

QString availableTypeFromArray(const QMimeData& data, const QStringList& types)
{
    for (const QString& type : types) {
        if (offersType(data, type))
            return type;
    }
    // A null string, so an empty list gives the same answer as no match.
    return {};
}

} // namespace mw_PasteboardTypes
