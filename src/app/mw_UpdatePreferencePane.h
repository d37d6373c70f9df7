#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "app/mw_PreferencePane.h"

class PreferencesDefaultsKeys;

// Automatic update checks and a Check Now button, which runs the manual check it is given.
class mw_UpdatePreferencePane : public mw_PreferencePane
{
    Q_OBJECT

public:
    mw_UpdatePreferencePane(const PreferencesDefaultsKeys& keys, std::function<void()> checkNow,
                            QObject* parent = nullptr);
    ~mw_UpdatePreferencePane() override;

    QString paneName() const override { return tr("Update"); }
    QIcon paneIcon() const override;
    QString paneToolTip() const override { return tr("Update Preferences"); }
    QWidget* paneView() override;

    bool shouldAutoCheckUpdate() const;
    // Turning it on from off also checks at once.
    void setShouldAutoCheckUpdate(bool check);
    void onCheckUpdate();

private:
    const PreferencesDefaultsKeys& mKeys;
    std::function<void()> mCheckNow;
    // Shown inside the Preferences window, which then owns it.
    QPointer<QWidget> mView;
};
