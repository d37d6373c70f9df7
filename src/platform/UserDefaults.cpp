#include "platform/UserDefaults.h"

#include <mutex>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "platform/Bundle.h"
#include "platform/PrivateFile.h"

namespace pf {

namespace {

// The settings hold the person's recent documents: the file is made private before the settings write
// it, and each write keeps its mode.
const QString& madePrivate(const QString& settingsFile)
{
    PrivateFile::ensure(settingsFile);
    return settingsFile;
}

} // namespace

UserDefaults::UserDefaults(const QString& settingsFile)
    : mSettings(std::make_unique<QSettings>(madePrivate(settingsFile), QSettings::IniFormat))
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
    const std::lock_guard locker(mLock);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        mRegistered.insert(it.key(), it.value());
}

QVariant UserDefaults::value(const QString& key) const
{
    const std::lock_guard locker(mLock);
    const QVariant saved = mSettings->value(key);
    return saved.isValid() ? saved : mRegistered.value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    const std::lock_guard locker(mLock);
    return mSettings->contains(key) || mRegistered.contains(key);
}

bool UserDefaults::hasSavedValue(const QString& key) const
{
    const std::lock_guard locker(mLock);
    return mSettings->contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    const std::lock_guard locker(mLock);
    if (value.isValid())
        mSettings->setValue(key, value);
    else
        mSettings->remove(key);
}

void UserDefaults::remove(const QString& key)
{
    const std::lock_guard locker(mLock);
    mSettings->remove(key);
}

void UserDefaults::sync()
{
    const std::lock_guard locker(mLock);
    mSettings->sync();
}

QString UserDefaults::fileName() const
{
    const std::lock_guard locker(mLock);
    return mSettings->fileName();
}

} // namespace pf
