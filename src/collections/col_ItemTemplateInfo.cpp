/*
 * Reads two facts from an item's template file and stores each in the item's property bag, so that
 * later calls need not open the file. Both functions take the same path: answer from a cached
 * value of the expected type, else read the file in a guarded block and store the result only
 * after the checks have passed.
 */
#include "collections/col_ItemTemplateInfo.h"

#include <QString>
#include <QUrl>

#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_Node.h"
#include "persistence/ds_FileDescription.h"
#include "persistence/xml_Key.h"

namespace col_ItemTemplateInfo {

namespace {

QUrl ItemUrl(const col_Item& item)
{
    return item.propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl();
}

} // namespace

QString modelType(col_Item& item)
{
    const QString key = QLatin1StringView(col_Property::kCEPDocumentModelType);
    if (const QVariant cached = item.propertyForKey(key); cached.typeId() == QMetaType::QString)
        return cached.toString();
    return CF_GUARDED(QStringLiteral(""), [&] {
        const std::unique_ptr<ds_FileDescription> description =
            ds_FileDescription::FileDescription(ItemUrl(item));
        CF_FAIL_IF(!description);
        const QString type = description->GetModelTypeName();
        CF_FAIL_IF(type.isEmpty());
        item.setProperty(key, type);
        return type;
    });
}

int panelCount(col_Item& item)
{
    const QString key = QLatin1StringView(col_Property::kCEPDocumentPanelCount);
    if (const QVariant cached = item.propertyForKey(key); cached.typeId() == QMetaType::Int)
        return cached.toInt();
    return CF_GUARDED(0, [&] {
        const QUrl url = ItemUrl(item);
        // An item without a URL property yields an empty QUrl, which is not a local file, so it
        // ends here too.
        CF_FAIL_IF(!url.isLocalFile());
        const cxd_Node document = cxd_Node::Create(url);
        CF_FAIL_IF(document.IsEmpty());
        // The leading "//" finds the tag at any depth; index 0 picks one match where there are
        // several.
        const cxd_Node count =
            document.NodeForXPath(QStringLiteral("//%1").arg(QLatin1StringView(xml_Key::kPanelCountTag)), 0);
        CF_FAIL_IF(count.IsEmpty());
        const int panels = count.GetInt32Value();
        // A count of 0 read from the file is cached like any other, whereas the 0 given on failure
        // is not stored.
        item.setProperty(key, panels);
        return panels;
    });
}

} // namespace col_ItemTemplateInfo
