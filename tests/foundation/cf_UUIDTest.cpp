/*
 * Checks that identifier text is upper-case, hyphenated and 36 characters long, that it turns back
 * into the same QUuid from either letter case, and that bad text gives an empty result.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ErrorLogCapture.h"
#include "foundation/cf_UUID.h"

TEST(cf_UUID, CanonicalUpperCaseTextAndBack)
{
    const QRegularExpression canonical(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
    const QString fresh = cf_UUID::CreateUUIDString().get();
    EXPECT_TRUE(canonical.match(fresh).hasMatch()) << fresh.toStdString();
    // Two calls in a row must differ, which a cached or constant identifier would fail.
    EXPECT_NE(fresh, cf_UUID::CreateUUIDString().get());

    const QUuid uuid = cf_UUID::CreateUUID();
    const QString text = cf_UUID::CreateUUIDString(uuid).get();
    EXPECT_TRUE(canonical.match(text).hasMatch());
    EXPECT_EQ(cf_UUID::CreateUUIDCString(uuid), text.toStdString());
    EXPECT_EQ(cf_UUID::CreateUUIDFromUUIDString(text).get(), uuid);
    EXPECT_EQ(cf_UUID::CreateUUIDFromUUIDString(text.toLower()).get(), uuid);
    EXPECT_EQ(cf_UUID::CreateUUIDCString().size(), 36u);

    ErrorLogCapture log;
    EXPECT_TRUE(cf_UUID::CreateUUIDFromUUIDString(QString()).isEmpty());
    EXPECT_TRUE(cf_UUID::CreateUUIDFromUUIDString(QStringLiteral("not a uuid")).isEmpty());
    // One report for the null string and one for the malformed text.
    EXPECT_EQ(log.count(), 2u);
}
