#include <gtest/gtest.h>

#include <QStringDecoder>

#include "platform/MacRoman.h"

// Every byte decodes as the system converter decodes it, and encodes back to itself.
TEST(MacRoman, EveryByteAgreesWithTheConverterAndRoundTrips)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    QStringDecoder decoder("macintosh", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid());
    const QString text = pf::MacRoman::decode(all);
    EXPECT_EQ(text, QString(decoder.decode(all)));
    EXPECT_EQ(pf::MacRoman::encode(text), std::optional<QByteArray>(all));
}

TEST(MacRoman, CharactersWithoutAMacRomanFormFailTheWholeText)
{
    EXPECT_EQ(pf::MacRoman::encode(u"caf\u00e9"), std::optional<QByteArray>(QByteArray("caf\x8e")));
    EXPECT_EQ(pf::MacRoman::encode(u"\u4e2d"), std::nullopt);
    EXPECT_EQ(pf::MacRoman::encode(QString::fromUcs4(U"a\U0001F600")), std::nullopt);
    EXPECT_EQ(pf::MacRoman::encode(u""), std::optional<QByteArray>(QByteArray()));
}
