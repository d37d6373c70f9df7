#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QDateTime>
#include <QPointF>
#include <QTemporaryDir>
#include <QTimeZone>

#include "platform/PropertyList.h"

using pf::PropertyList;

namespace {

QVariant roundTrip(const QVariant& value)
{
    QString error;
    const QByteArray xml = PropertyList::write(value, &error);
    EXPECT_FALSE(xml.isEmpty()) << error.toStdString();
    auto back = PropertyList::read(xml, &error);
    EXPECT_TRUE(back.has_value()) << error.toStdString() << "\n" << xml.toStdString();
    return back.value_or(QVariant());
}

} // namespace

TEST(PropertyList, RoundTripsEveryType)
{
    const QDateTime date(QDate(2026, 12, 14), QTime(8, 30, 15), QTimeZone::utc());
    QVariantMap inner{{QStringLiteral("red"), 0.25}, {QStringLiteral("alpha"), 1.0}};
    QVariantMap map{
        {QStringLiteral("string"), QStringLiteral("Grüße & <tags> \"quoted\"")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("integer"), qint64(-1234567890123)},
        {QStringLiteral("big"), quint64(std::numeric_limits<quint64>::max())},
        {QStringLiteral("real"), 0.1},
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("date"), date},
        {QStringLiteral("data"), QByteArray("\x00\x01\xfe\xff bytes", 10)},
        {QStringLiteral("array"), QVariantList{1, QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {QStringLiteral("dict"), inner},
    };

    const QVariantMap back = roundTrip(map).toMap();
    ASSERT_EQ(back.size(), map.size());
    EXPECT_EQ(back.value("string").toString(), map.value("string").toString());
    EXPECT_EQ(back.value("empty").toString(), QString());
    EXPECT_EQ(back.value("integer").toLongLong(), -1234567890123);
    EXPECT_EQ(back.value("big").toULongLong(), std::numeric_limits<quint64>::max());
    EXPECT_EQ(back.value("real").toDouble(), 0.1);
    EXPECT_EQ(back.value("true").typeId(), QMetaType::Bool);
    EXPECT_TRUE(back.value("true").toBool());
    EXPECT_FALSE(back.value("false").toBool());
    EXPECT_EQ(back.value("date").toDateTime(), date);
    EXPECT_EQ(back.value("data").toByteArray(), map.value("data").toByteArray());
    EXPECT_EQ(back.value("array").toList().size(), 4);
    EXPECT_EQ(back.value("array").toList().at(1).toString(), QStringLiteral("two"));
    EXPECT_EQ(back.value("dict").toMap().value("red").toDouble(), 0.25);
}

TEST(PropertyList, RealsAreLocaleIndependentAndExact)
{
    const double values[] = {1.0 / 3.0, -2.5e-300, 1e21, 0.0};
    for (double value : values)
        EXPECT_EQ(roundTrip(value).toDouble(), value);
    EXPECT_TRUE(std::isnan(roundTrip(std::nan("")).toDouble()));
    EXPECT_EQ(roundTrip(-HUGE_VAL).toDouble(), -HUGE_VAL);
}

TEST(PropertyList, ReadsHandWrittenListWithDoctype)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "plist.dtd">
<plist version="1.0"><dict>
  <key>n</key><integer> 42 </integer>
  <key>list</key><array><real>2.5</real><true/></array>
  <key>blob</key><data>
	AAEC
	/w==
  </data>
</dict></plist>)";
    auto value = PropertyList::read(xml);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toMap().value("n").toLongLong(), 42);
    EXPECT_EQ(value->toMap().value("list").toList().at(1).toBool(), true);
    EXPECT_EQ(value->toMap().value("blob").toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
}

TEST(PropertyList, RejectsMalformedInput)
{
    const struct
    {
        const char* what;
        const char* xml;
    } cases[] = {
        {"not xml", "hello"},
        {"wrong root", "<dict><key>a</key><string>b</string></dict>"},
        {"empty plist", "<plist></plist>"},
        {"two values", "<plist><string>a</string><string>b</string></plist>"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"bad integer", "<plist><integer>12x</integer></plist>"},
        {"bad real", "<plist><real>1,5</real></plist>"},
        {"bad date", "<plist><date>yesterday</date></plist>"},
        {"bad data", "<plist><data>!!!!</data></plist>"},
        {"data beyond ASCII", "<plist><data>AA\xc3\xa9=</data></plist>"},
        {"unknown element", "<plist><color>red</color></plist>"},
        {"child in string", "<plist><string>a<b/></string></plist>"},
        {"text in dict", "<plist><dict>loose</dict></plist>"},
        {"content in true", "<plist><true>1</true></plist>"},
        {"trailing element", "<plist><true/></plist><plist/>"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::read(QByteArray(c.xml), &error).has_value()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(PropertyList, RefusesDeepNesting)
{
    QByteArray xml = "<plist>";
    for (int i = 0; i < 2000; ++i)
        xml += "<array>";
    for (int i = 0; i < 2000; ++i)
        xml += "</array>";
    xml += "</plist>";
    EXPECT_FALSE(PropertyList::read(xml).has_value());
}

TEST(PropertyList, WriteRefusesValuesWithoutPlistForm)
{
    QString error;
    EXPECT_TRUE(
        PropertyList::write(QVariantMap{{"x", QVariant::fromValue(QPointF(1, 2))}}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(PropertyList::write(QVariant()).isEmpty());
}

TEST(PropertyList, FileRoundTripAndMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.plist");
    ASSERT_TRUE(PropertyList::writeFile(QVariantMap{{"k", 7}}, path));
    auto back = PropertyList::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toMap().value("k").toInt(), 7);

    QString error;
    EXPECT_FALSE(PropertyList::readFile(dir.filePath("missing.plist"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Text survives as XML 1.0 can carry it; what it cannot carry is mended character by character, and the
// rest of the list is written all the same.
TEST(PropertyList, TextKeepsEveryCharacterXmlCanCarry)
{
    const QChar loneHigh(0xD83D);
    const QChar loneLow(0xDE00);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char* what;
        QString written;
        QString read;
    } cases[] = {
        {"line ends", QStringLiteral("a\rb\nc\r\nd\r"), QStringLiteral("a\rb\nc\r\nd\r")},
        {"tabs and blanks", QStringLiteral("\t x \t"), QStringLiteral("\t x \t")},
        {"pairs", QStringLiteral("smile ") + emoji, QStringLiteral("smile ") + emoji},
        {"cut inside a character", QStringLiteral("smile ") + loneHigh,
         QStringLiteral("smile ") + QChar(QChar::ReplacementCharacter)},
        {"low half alone", loneLow + QStringLiteral("x"),
         QChar(QChar::ReplacementCharacter) + QStringLiteral("x")},
        {"controls",
         QStringLiteral("a") + QChar(0x1) + QChar(0xB) + QChar(0xC) + QChar(0x1F) + QStringLiteral("b"),
         QStringLiteral("ab")},
        {"non-characters", QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("b"),
         QStringLiteral("ab")},
        {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantMap map{{QStringLiteral("value"), c.written},
                              {c.written + QStringLiteral("key"), 1},
                              {QStringLiteral("other"), QStringLiteral("kept")}};
        const QVariantMap back = roundTrip(map).toMap();
        EXPECT_EQ(back.value(QStringLiteral("value")).toString(), c.read);
        EXPECT_EQ(back.value(c.read + QStringLiteral("key")).toInt(), 1);
        EXPECT_EQ(back.value(QStringLiteral("other")).toString(), QStringLiteral("kept"));
    }

    // A file written again from what was read stays the same.
    const QVariantMap lines{{QStringLiteral("text"), QStringLiteral("one\r\ntwo\rthree")}};
    const QByteArray once = PropertyList::write(lines);
    EXPECT_EQ(PropertyList::write(PropertyList::read(once).value_or(QVariant())), once);
}

TEST(PropertyList, FileWithUnwritableTextIsStillWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.plist");
    const QVariantMap map{{QStringLiteral("name"), QString(QStringLiteral("cut ") + QChar(0xD83D))},
                          {QStringLiteral("count"), 3}};
    ASSERT_TRUE(PropertyList::writeFile(map, path));
    QString error;
    const auto back = PropertyList::readFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->toMap().value(QStringLiteral("count")).toInt(), 3);
    EXPECT_EQ(back->toMap().value(QStringLiteral("name")).toString(),
              QStringLiteral("cut ") + QChar(QChar::ReplacementCharacter));
}
