#include "app/mw_UIConfigurationPreferences.h"

#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

mw_UIConfigurationPreferences::mw_UIConfigurationPreferences(const QString& path)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(path.isEmpty());
        const std::optional<QVariant> read = pf::PropertyList::readFile(path);
        CF_FAIL_IF(!read || read->typeId() != QMetaType::QVariantMap);
        mDefinitions = read->toMap();
    });
}

const mw_UIConfigurationPreferences& mw_UIConfigurationPreferences::sharedInstance()
{
    static const mw_UIConfigurationPreferences shared(pf::Bundle::main().pathForResource(
        QStringLiteral("UserInterfaceConfiguration"), QStringLiteral("plist")));
    return shared;
}

QVariant mw_UIConfigurationPreferences::value(const QString& keyPath) const
{
    QVariant current = QVariant::fromValue(mDefinitions);
    for (const QStringView key : QStringView(keyPath).split(u'.')) {
        if (current.typeId() != QMetaType::QVariantMap)
            return {};
        current = current.toMap().value(key.toString());
    }
    return current;
}

double mw_UIConfigurationPreferences::chooseProjectZoom() const
{
    bool ok = false;
    const double zoom = value(QStringLiteral("ChooseProject.Zoom")).toDouble(&ok);
    return ok ? zoom : 0.5;
}
