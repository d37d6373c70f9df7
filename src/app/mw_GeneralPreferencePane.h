#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "app/mw_PreferencePane.h"

class PreferencesDefaultsKeys;
class mw_UserExperienceRegistry;

// Measurement unit, Welcome at start-up, default font of new text and taking part in usage recording.
class mw_GeneralPreferencePane : public mw_PreferencePane
{
    Q_OBJECT

public:
    mw_GeneralPreferencePane(const PreferencesDefaultsKeys& keys, const mw_UserExperienceRegistry& consent,
                             QObject* parent = nullptr);
    ~mw_GeneralPreferencePane() override;

    QString paneName() const override { return tr("General"); }
    QIcon paneIcon() const override;
    QString paneToolTip() const override { return tr("General Preferences"); }
    QWidget* paneView() override;

    static QStringList availableUnits();
    int selectedUnit() const;
    void setSelectedUnit(int unit);
    QString selectedFontName() const;
    void setSelectedFontName(const QString& name);

signals:
    // After the unit or the default font changed.
    void measurementUnitChanged(int unit);
    void defaultFontNameChanged(const QString& name);

private:
    const PreferencesDefaultsKeys& mKeys;
    const mw_UserExperienceRegistry& mConsent;
    // Shown inside the Preferences window, which then owns it.
    QPointer<QWidget> mView;
};
