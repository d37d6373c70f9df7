#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The interface tuning values of the bundle resource UserInterfaceConfiguration.plist: one dictionary,
// read once and never changed, so any thread may read it. A missing or malformed file is reported and
// every key then reads as absent; the typed readers answer their fallbacks.
class mw_UIConfigurationPreferences
{
public:
    explicit mw_UIConfigurationPreferences(const QString& path);

    // The bundle's configuration, loaded on first use (safe against concurrent first calls).
    static const mw_UIConfigurationPreferences& sharedInstance();

    const QVariantMap& definitions() const { return mDefinitions; }
    // A key, or a key path through nested dictionaries ("ChooseProject.Zoom"); invalid when absent.
    QVariant value(const QString& keyPath) const;

    QVariantMap docWindowToolbar() const { return value(QStringLiteral("docWindowToolbar")).toMap(); }
    // The brand's web address; empty when absent.
    QString brandWebSite() const { return value(QStringLiteral("MarrowbyWebSite")).toString(); }
    QVariantMap logoConfigurationInfo() const
    {
        return value(QStringLiteral("logoConfigurationInfo")).toMap();
    }
    // 0.5 when absent.
    double chooseProjectZoom() const;
    QVariantList defaultFontSizes() const { return value(QStringLiteral("defaultFontSizes")).toList(); }
    QVariantList defaultFontStrokeWidths() const
    {
        return value(QStringLiteral("defaultFontStrokeWidths")).toList();
    }
    QVariantMap basicShapeEditor() const { return value(QStringLiteral("basicShapeEditor")).toMap(); }

private:
    QVariantMap mDefinitions;
};
