#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "tallyloom/br_UserExperienceSettings.h"

namespace tltest {

inline const QString kUserID = QStringLiteral("0123456789abcdef0123456789abcdef0123");
inline const QString kInstanceID = QStringLiteral("fedcba98-7654-3210-fedc-ba9876543210");
inline const QString kNamespace = QStringLiteral("http://usage.test/UserExperience/");

// A header dictionary as the processor builds it.
QVariantMap header(const QVariant& productID = 42, const QString& version = QStringLiteral("1.2.3"),
                   const QString& userID = kUserID);

// 2026-03-04 05:06:07 local time.
QDateTime fixedTime();

// Settings for a processor working under root, sending to service (no service: an unused port).
br_UserExperienceSettings settings(const QString& root, const QUrl& service = QUrl(),
                                   const QString& format = QStringLiteral("Xml"));

// The library's troubleshooting log (Documents/BRUsageLoggingClientError.txt) and its entries.
QByteArray errorLog();
int errorLogEntries();

} // namespace tltest
