#include "printing/mw_PresetDocSettingsRegistry.h"

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

mw_PresetDocSettingsRegistry& mw_PresetDocSettingsRegistry::sharedRegistry()
{
    static mw_PresetDocSettingsRegistry registry;
    return registry;
}

QVariantMap mw_PresetDocSettingsRegistry::presetPropertyList()
{
    if (!mLoaded)
        loadPresetPropertyList();
    return mPresetDocSettings;
}

void mw_PresetDocSettingsRegistry::setPresetPropertyList(const QVariantMap& list)
{
    mPresetDocSettings = list;
    mLoaded = true;
}

bool mw_PresetDocSettingsRegistry::loadPresetPropertyList()
{
    const QString path = pf::Bundle::main().pathForResource(QStringLiteral("MWPresetDocumentSettings"),
                                                            QStringLiteral("plist"));
    const std::optional<QVariant> list = path.isEmpty() ? std::nullopt : pf::PropertyList::readFile(path);
    if (!list || list->typeId() != QMetaType::QVariantMap) {
        mPresetDocSettings.clear();
        return false;
    }
    mPresetDocSettings = list->toMap();
    mLoaded = true;
    return true;
}

QString mw_PresetDocSettingsRegistry::normalizedFileType(const QString& type)
{
    if (type.size() == 4 && type.startsWith(QLatin1String("sA")))
        return QStringLiteral("MW") + type.mid(2);
    return type;
}

QVariantList mw_PresetDocSettingsRegistry::presetForOSFileType(const QString& type)
{
    if (type.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return presetPropertyList().value(normalizedFileType(type)).toList();
}

void mw_PresetDocSettingsRegistry::installAsPresetSource()
{
    pf::Service<mw_Document::PresetSource>::install(
        [](const QString& type) { return sharedRegistry().presetForOSFileType(type); });
}
