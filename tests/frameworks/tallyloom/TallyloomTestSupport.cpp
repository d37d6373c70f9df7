/*
 * Supplies the fixed values the tests share: a header dictionary, a time, processor settings and
 * access to the error log. The settings use the same product name, version and ID as the default
 * header, so both describe one product and have to change together.
 */
#include "TallyloomTestSupport.h"

#include <QDir>

#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"
#include "tallyloom/UserExperienceContants.h"

namespace tltest {

QVariantMap header(const QVariant& productID, const QString& version, const QString& userID)
{
    return {{QLatin1String(kBRUserExperienceProductName), QStringLiteral("Plumewick")},
            {QLatin1String(kBRUserExperienceProductVersion), version},
            {QLatin1String(kBRUserExperienceProductID), productID},
            {QLatin1String(kBRUserExperienceUserID), userID},
            {QLatin1String(kBRUserExperienceInstanceID), kInstanceID}};
}

QDateTime fixedTime()
{
    return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
}

br_UserExperienceSettings settings(const QString& root, const QUrl& service, const QString& format)
{
    br_UserExperienceSettings settings;
    settings.bundleName = QStringLiteral("Plumewick");
    settings.bundleVersion = QStringLiteral("1.2.3");
    settings.productID = 42;
    settings.logsRoot = root;
    settings.userName = QStringLiteral("tester");
    settings.logFileFormat = format;
    settings.serviceURL =
        service.isEmpty() ? QUrl(QStringLiteral("http://127.0.0.1:1/UserExperienceService.asmx")) : service;
    settings.serviceNamespace = kNamespace;
    settings.serviceTimeout = std::chrono::milliseconds(10000);
    return settings;
}

// Reads the log afresh on each call, so a test can compare its state before and after a step.
QByteArray errorLog()
{
    return pwtest::readFile(
        QDir(pf::SpecialFolders::documents()).filePath(QStringLiteral("BRUsageLoggingClientError.txt")));
}

// Counts the marker text rather than lines, so an entry may span several lines but must contain
// the marker exactly once.
int errorLogEntries()
{
    return static_cast<int>(errorLog().count(", Line "));
}

} // namespace tltest
