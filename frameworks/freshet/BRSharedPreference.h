#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "freshet/BRFreshetExport.h"

// The update state of one application, shared by the application, its updater and the installer
// program. Kept in one file per user and application; every read goes to the file and every write
// replaces it atomically, so a process started right after a write sees the new values.
class BR_FRESHET_EXPORT BRSharedPreference
{
public:
    using Date = std::chrono::system_clock::time_point;

    // The store of the application that loaded Freshet; null when it has no valid identifier.
    static std::unique_ptr<BRSharedPreference> defaultSharedPreference();
    // Null for an empty identifier or one that is not a safe file name.
    static std::unique_ptr<BRSharedPreference> sharedPreferenceWithBundleID(const QString& bundleId);

    const QString& bundleId() const { return mBundleId; }

    // Getters answer nothing when the value is absent (or of another kind).
    std::optional<QVariantMap> updateInfo() const;
    std::optional<QVariantList> installedUpdateList() const;
    std::optional<QVariantList> checkedPurchaseUpdateList() const;
    std::optional<Date> lastFreeUpdateCheck() const;
    std::optional<Date> firstRunTime() const;

    // Setters answer whether the value reached the disk; nothing removes the value.
    bool setUpdateInfo(const std::optional<QVariantMap>& info);
    bool setInstalledUpdateList(const std::optional<QVariantList>& list);
    bool setCheckedPurchaseUpdateList(const std::optional<QVariantList>& list);
    bool setLastFreeUpdateCheck(Date date);
    bool setFirstRunTime(Date date);

private:
    explicit BRSharedPreference(QString bundleId);

    QVariant value(const QString& key) const;
    std::optional<QVariantList> list(const QString& key) const;
    std::optional<Date> date(const QString& key) const;
    // An invalid value removes the key.
    bool setValue(const QString& key, const QVariant& value);

    QString mBundleId;
    QString mFilePath;
};
