/*
 * Checks the conversions between plain values and their stored forms: numbers to QVariant, colours
 * to property lists and back, and bytes to global memory handles and back. Colours have two writer
 * and reader pairs, a strict one in cf_Utilities and a lenient one in ns_ColorExt. Either reader
 * must accept what either writer produced, but they differ on missing keys and on colours not made
 * in RGB.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ErrorLogCapture.h"
#include "foundation/PropertyListKey.h"
#include "foundation/cf_Utilities.h"
#include "foundation/ns_ColorExt.h"

TEST(cf_Utilities, NumbersKeepTheirWidthAndUnsignedValuesTheirBits)
{
    // The value is stored as a signed number of the same width: 200 becomes 200 - 256 = -56.
    // Reading it back as an unsigned byte restores 200, so no bits are lost.
    const QVariant byte = *cf_Utilities::CreateNumber(static_cast<unsigned char>(200));
    EXPECT_EQ(byte.toLongLong(), -56);
    EXPECT_EQ(byte.value<std::uint8_t>(), 200);
    EXPECT_EQ(byte.metaType(), QMetaType::fromType<std::int8_t>());

    EXPECT_EQ(cf_Utilities::CreateNumber(static_cast<unsigned short>(0xFFFF))->toLongLong(), -1);
    EXPECT_EQ(cf_Utilities::CreateNumber(static_cast<short>(-3))->metaType(), QMetaType::fromType<short>());
    // 2147483648 does not fit a signed 32-bit number, so the same bits read as 2147483648 -
    // 4294967296 = -2147483648.
    EXPECT_EQ(cf_Utilities::CreateNumber(0x80000000u)->toLongLong(), -2147483648LL);
    EXPECT_EQ(cf_Utilities::CreateNumber(1.5f)->metaType(), QMetaType::fromType<float>());
    EXPECT_EQ(cf_Utilities::CreateNumber(2.25)->toDouble(), 2.25);
    // Bit 40 would vanish if the index were narrowed to 32 bits. The shift itself relies on a
    // 64-bit long.
    EXPECT_EQ(cf_Utilities::CreateNumberIndex(1L << 40)->toLongLong(), 1LL << 40);
}

TEST(ColorPropertyList, BothWritersRoundTripThroughBothReaders)
{
    const QColor color = QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f);
    const auto strict = cf_Utilities::CreateDictionaryWithColor(color);
    ASSERT_TRUE(strict);
    const QVariantMap loose = ns_ColorExt::propertyListFromColor(color);
    for (const QVariantMap& plist : {*strict, loose}) {
        // QColor keeps 16 bits a channel, so 0.5 is held as 32768 / 65535, about 0.500008, and an
        // exact comparison would fail. The whole colours below can be compared exactly because
        // they round to the same 16-bit values again.
        EXPECT_NEAR(plist.value(PropertyListKey::kAlphaKey).toFloat(), 0.5f, 1e-4);
        EXPECT_EQ(*cf_Utilities::CreateColorWithDictionary(plist), color);
        EXPECT_EQ(ns_ColorExt::colorFromPropertyList(plist), color);
    }
}

TEST(ColorPropertyList, MissingKeys)
{
    ErrorLogCapture log;
    const QVariantMap noAlpha{{"red", 1.0}, {"green", 0.0}, {"blue", 0.0}};
    // A missing alpha means opaque and is not an error.
    EXPECT_EQ(cf_Utilities::CreateColorWithDictionary(noAlpha)->alphaF(), 1.0f);

    // The strict reader refuses a missing colour channel and reports it, while the lenient one
    // takes it as 0 without a word.
    const QVariantMap noGreen{{"red", 1.0}, {"blue", 1.0}, {"alpha", 1.0}};
    EXPECT_TRUE(cf_Utilities::CreateColorWithDictionary(noGreen).isEmpty());
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(ns_ColorExt::colorFromPropertyList(noGreen), QColor::fromRgbF(1, 0, 1, 1));
    EXPECT_EQ(log.take(), 0u);
}

TEST(ColorPropertyList, RefusalsAreReported)
{
    ErrorLogCapture log;
    // Colours not made in RGB are refused rather than converted by the strict writer.
    EXPECT_TRUE(cf_Utilities::CreateDictionaryWithColor(QColor::fromCmykF(0, 1, 1, 0)).isEmpty());
    EXPECT_TRUE(cf_Utilities::CreateDictionaryWithColor(QColor::fromHsv(10, 20, 30)).isEmpty());
    EXPECT_TRUE(cf_Utilities::CreateDictionaryWithColor(QColor()).isEmpty());
    EXPECT_EQ(log.take(), 3u);
    // ...while the interface writer converts.
    EXPECT_EQ(ns_ColorExt::propertyListFromColor(QColor::fromCmykF(0, 1, 1, 0)).value("green").toFloat(),
              0.0f);

    EXPECT_TRUE(ns_ColorExt::propertyListFromColor(QColor()).isEmpty());
    EXPECT_FALSE(ns_ColorExt::colorFromPropertyList(QVariant()).isValid());
    // A channel that is present but not a number spoils the whole colour even for the lenient
    // reader, unlike an absent one.
    EXPECT_FALSE(ns_ColorExt::colorFromPropertyList(QVariantMap{{"red", "high"}}).isValid());
    EXPECT_TRUE(cf_Utilities::CreateColorWithDictionary(QVariant(QStringLiteral("red"))).isEmpty());
    EXPECT_FALSE(ns_ColorExt::CGColor(QColor()).isValid());
    // Five refusals, one report each. The conversion from CMYK before them adds none.
    EXPECT_EQ(log.take(), 5u);
}

TEST(cf_Utilities, BytesToAndFromHandles)
{
    ErrorLogCapture log;
    // The explicit length keeps the leading zero byte: 2 bytes, 7 letters and a last byte make 10.
    const QByteArray bytes("\x00\x01payload\xFF", 10);
    const HGLOBAL handle = cf_Utilities::DataToHandle(bytes);
    ASSERT_TRUE(handle);
    EXPECT_EQ(GlobalSize(handle), 10u);
    // The lock state is read from GlobalFlags: below 0xFF80 the handle counts as unlocked, from
    // there up as locked.
    EXPECT_LT(GlobalFlags(handle), 0xFF80u) << "handed over unlocked";

    // Reading must leave the lock state as it found it, so the flags are checked again after a
    // read in either state.
    EXPECT_EQ(*cf_Utilities::HandleToData(handle), bytes);
    EXPECT_LT(GlobalFlags(handle), 0xFF80u);
    // A handle the caller keeps locked stays locked.
    GlobalLock(handle);
    EXPECT_EQ(*cf_Utilities::HandleToData(handle), bytes);
    EXPECT_GE(GlobalFlags(handle), 0xFF80u);
    GlobalFree(handle);
    EXPECT_EQ(log.take(), 0u);

    // Null and empty byte arrays are refused alike, so a null handle here does not mean that
    // memory ran out.
    EXPECT_EQ(cf_Utilities::DataToHandle(QByteArray()), nullptr);
    EXPECT_EQ(cf_Utilities::DataToHandle(QByteArray("")), nullptr);
    EXPECT_TRUE(cf_Utilities::HandleToData(nullptr).isEmpty());
    EXPECT_EQ(log.take(), 3u);
}
