#include "designer/tm_FontManager.h"

#include <QVariantMap>

#include "foundation/CReportError.h"
#include "platform/FontFamilies.h"
#include "platform/PropertyList.h"

std::optional<QStringList> tm_FontManager::availableFontFamiliesForToolMode(const pf::Bundle& bundle)
{
    const QString path =
        bundle.pathForResource(QString::fromLatin1(kFontListResource), QStringLiteral("plist"));
    QString error;
    const std::optional<QVariant> list =
        path.isEmpty() ? std::nullopt : pf::PropertyList::readFile(path, &error);
    if (!list || list->metaType() != QMetaType::fromType<QVariantMap>()) {
        CReportError::ReportError(QStringLiteral("The designer font list cannot be read: %1").arg(error),
                                  __FILE__, __LINE__);
        return std::nullopt;
    }
    QStringList families;
    for (const QVariant& family : list->toMap().value(QString::fromLatin1(kFontListKey)).toList())
        if (family.metaType() == QMetaType::fromType<QString>())
            families.append(family.toString());
    return families;
}

void tm_FontManager::install(const pf::Bundle& bundle)
{
    pf::FontFamilies::restrictTo(availableFontFamiliesForToolMode(bundle).value_or(QStringList()));
}
