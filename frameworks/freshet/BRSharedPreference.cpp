/*
 * Keeps an application's update state as one JSON object in a per-user file. Nothing is cached:
 * each getter parses the file again through readStore(), and the setters go through setValue(),
 * which re-reads the object under a lock file, changes one key and replaces the file. Programs
 * that share the file therefore see each other's changes without further signalling. The factory
 * functions answer null when no file path can be formed, so an existing object has a non-empty
 * path.
 */
#include "freshet/BRSharedPreference.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include "common/br_Failure.h"
#include "common/br_PrivateFiles.h"
#include "platform/Bundle.h"
#include "freshet/BRUpdateLocations.h"

namespace {

// These names are the file format shared between programs; changing one makes the value stored
// under the old name read as absent.
constexpr const char* kUpdateInfoKey = "updateInfo";
constexpr const char* kInstalledUpdateListKey = "installedUpdateList";
constexpr const char* kCheckedPurchaseUpdateListKey = "checkedPurchaseUpdateList";
constexpr const char* kLastFreeUpdateCheckKey = "lastFreeUpdateCheck";
constexpr const char* kFirstRunTimeKey = "firstRunTime";

// The longest a setter waits for another writer; after that it gives up and answers false.
constexpr int kLockTimeoutMs = 5000;

// A missing file, text that isn't JSON and a root that isn't an object all give an empty object,
// so the first write simply starts from an empty store.
QJsonObject readStore(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

std::unique_ptr<BRSharedPreference> BRSharedPreference::defaultSharedPreference()
{
    return sharedPreferenceWithBundleID(pf::Bundle::main().identifier());
}

std::unique_ptr<BRSharedPreference> BRSharedPreference::sharedPreferenceWithBundleID(const QString& bundleId)
{
    // The path is empty both for a refused identifier and when the platform names no configuration
    // folder.
    if (BRUpdateLocations::preferenceFile(bundleId).isEmpty())
        return nullptr;
    return std::unique_ptr<BRSharedPreference>(new BRSharedPreference(bundleId));
}

// The path is built from mBundleId, not from the moved-from parameter; this relies on mBundleId
// being declared before mFilePath.
BRSharedPreference::BRSharedPreference(QString bundleId)
    : mBundleId(std::move(bundleId)), mFilePath(BRUpdateLocations::preferenceFile(mBundleId))
{}

std::optional<QVariantMap> BRSharedPreference::updateInfo() const
{
    const QVariant info = value(QLatin1String(kUpdateInfoKey));
    // An absent key gives an invalid QVariant, which fails this test as a value of another kind
    // does.
    if (info.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return info.toMap();
}

std::optional<QVariantList> BRSharedPreference::installedUpdateList() const
{
    return list(QLatin1String(kInstalledUpdateListKey));
}

std::optional<QVariantList> BRSharedPreference::checkedPurchaseUpdateList() const
{
    return list(QLatin1String(kCheckedPurchaseUpdateListKey));
}

std::optional<BRSharedPreference::Date> BRSharedPreference::lastFreeUpdateCheck() const
{
    return date(QLatin1String(kLastFreeUpdateCheckKey));
}

std::optional<BRSharedPreference::Date> BRSharedPreference::firstRunTime() const
{
    return date(QLatin1String(kFirstRunTimeKey));
}

// No value becomes an invalid QVariant, which removes the key. An empty map is different: it is
// stored as {} and read back as present.
bool BRSharedPreference::setUpdateInfo(const std::optional<QVariantMap>& info)
{
    return setValue(QLatin1String(kUpdateInfoKey), info ? QVariant(*info) : QVariant());
}

bool BRSharedPreference::setInstalledUpdateList(const std::optional<QVariantList>& list)
{
    return setValue(QLatin1String(kInstalledUpdateListKey), list ? QVariant(*list) : QVariant());
}

bool BRSharedPreference::setCheckedPurchaseUpdateList(const std::optional<QVariantList>& list)
{
    return setValue(QLatin1String(kCheckedPurchaseUpdateListKey), list ? QVariant(*list) : QVariant());
}

bool BRSharedPreference::setLastFreeUpdateCheck(Date date)
{
    // Stored as seconds since the epoch with a fraction, so 1500 ms becomes 1.5. For present-day
    // times a double resolves roughly a quarter of a microsecond; finer ticks are lost.
    return setValue(QLatin1String(kLastFreeUpdateCheckKey),
                    std::chrono::duration<double>(date.time_since_epoch()).count());
}

bool BRSharedPreference::setFirstRunTime(Date date)
{
    return setValue(QLatin1String(kFirstRunTimeKey),
                    std::chrono::duration<double>(date.time_since_epoch()).count());
}

QVariant BRSharedPreference::value(const QString& key) const
{
    return readStore(mFilePath).value(key).toVariant();
}

std::optional<QVariantList> BRSharedPreference::list(const QString& key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return stored.toList();
}

std::optional<BRSharedPreference::Date> BRSharedPreference::date(const QString& key) const
{
    // Tests the JSON value rather than going through value(): in Qt 6 a whole number such as
    // 1700000000 turns into an integer variant, while isDouble() holds with or without a fraction.
    const QJsonValue stored = readStore(mFilePath).value(key);
    if (!stored.isDouble())
        return std::nullopt;
    const std::chrono::duration<double> seconds(stored.toDouble());
    return Date(std::chrono::duration_cast<Date::duration>(seconds));
}

bool BRSharedPreference::setValue(const QString& key, const QVariant& value)
{
    return BR_GUARDED(false, [&] {
        // Comes first because the lock file and the temporary file are both created in this
        // folder.
        BR_FAIL_IF(!br_PrivateFiles::makeFolder(QFileInfo(mFilePath).absolutePath()));

        // The lock serialises read-modify-write cycles of several processes; readers need none
        // because the file is only ever replaced whole.
        QLockFile lock(mFilePath + QLatin1String(".lock"));
        BR_FAIL_IF(!lock.tryLock(kLockTimeoutMs));

        // Must be read after the lock is held. Otherwise two programs setting different keys could
        // start from the same old object, and the later commit would drop the earlier key.
        QJsonObject store = readStore(mFilePath);
        if (value.isValid())
            store.insert(key, QJsonValue::fromVariant(value));
        else
            store.remove(key);

        // QSaveFile writes to a temporary file and renames it on commit, so a failure at any
        // earlier step leaves the old store untouched. Being declared after the lock, it is also
        // destroyed before the lock is released.
        QSaveFile file(mFilePath);
        BR_FAIL_IF(!file.open(QIODevice::WriteOnly));
        // Set before any content is written, so the new file already has these permissions when it
        // takes the old one's place.
        BR_FAIL_IF(!file.setPermissions(br_PrivateFiles::kFile));
        BR_FAIL_IF(file.write(QJsonDocument(store).toJson()) < 0);
        BR_FAIL_IF(!file.commit());
        return true;
    });
}
