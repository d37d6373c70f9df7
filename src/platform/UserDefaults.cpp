#include "platform/UserDefaults.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "platform/Bundle.h"

namespace pf {

UserDefaults::UserDefaults(const QString& settingsFile)
    : mSettings(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults([] {
        QString id = Bundle::main().identifier();
        if (id.isEmpty())
            id = QStringLiteral("plumewick");
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        return QDir(folder).filePath(id + QStringLiteral(".conf"));
    }());
    return defaults;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        mRegistered.insert(it.key(), it.value());
}

QVariant UserDefaults::value(const QString& key) const
{
    const QVariant saved = mSettings->value(key);
    return saved.isValid() ? saved : mRegistered.value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    return mSettings->contains(key) || mRegistered.contains(key);
}

bool UserDefaults::hasSavedValue(const QString& key) const
{
    return mSettings->contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (value.isValid())
        mSettings->setValue(key, value);
    else
        mSettings->remove(key);
}

void UserDefaults::remove(const QString& key)
{
    mSettings->remove(key);
}

void UserDefaults::sync()
{
    mSettings->sync();
}

QString UserDefaults::fileName() const
{
    return mSettings->fileName();
}

} // namespace pf
