#pragma once

#include <memory>
#include <mutex>

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QSettings;

namespace pf {

// Saved per-user values over a registration domain of defaults (values registered at launch,
// never saved). A saved value hides the registered one of the same key. Values may be read and written
// from any thread (readers of documents run on threads of their own).
class UserDefaults
{
public:
    // Values saved in the given INI file.
    explicit UserDefaults(const QString& settingsFile);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The application's defaults, in the user's config folder, created on first use.
    static UserDefaults& standard();

    void registerDefaults(const QVariantMap& defaults);
    const QVariantMap& registeredDefaults() const { return mRegistered; }

    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    // True when the key has a saved value, ignoring the registration domain.
    bool hasSavedValue(const QString& key) const;
    QString string(const QString& key) const { return value(key).toString(); }
    bool boolValue(const QString& key) const { return value(key).toBool(); }
    qint64 integer(const QString& key) const { return value(key).toLongLong(); }
    double real(const QString& key) const { return value(key).toDouble(); }

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void sync();

    QString fileName() const;

private:
    mutable std::mutex mLock; // over both below
    std::unique_ptr<QSettings> mSettings;
    QVariantMap mRegistered;
};

} // namespace pf
