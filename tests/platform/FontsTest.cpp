#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/AttributedString.h"
#include "platform/Fonts.h"
#include "platform/TextArchive.h"
#include "platform/TextLayoutBasis.h"

namespace {

// The width of a text laid out on the basis in a family at 12 points.
double widthIn(const QString& family, const QString& text)
{
    QTextDocument document;
    pf::TextLayoutBasis::prepare(document);
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(12);
    document.setTextWidth(-1);
    pf::AttributedString(text, format).copyInto(document);
    return document.idealWidth();
}

// A family the machine lacks is drawn in a face of the same metrics, and the text keeps naming it.
TEST(Fonts, MissingFamiliesTakeFacesOfTheSameMetrics)
{
    pf::Fonts::installFallbacks();
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789");
    const struct
    {
        const char* family;
        const char* face;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Helvetica", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Geneva", "DejaVu Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QString family = QString::fromLatin1(c.family);
        const QString face = QString::fromLatin1(c.face);
        if (!QFontDatabase::hasFamily(face))
            GTEST_SKIP() << c.face << " is not installed";
        if (QFontDatabase::hasFamily(family))
            continue; // the real family is here
        EXPECT_EQ(pf::Fonts::fallbackFamily(family), face);
        EXPECT_DOUBLE_EQ(widthIn(family, text), widthIn(face, text));
    }

    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    const pf::AttributedString read =
        pf::TextArchive::read(pf::TextArchive::write(pf::AttributedString(text, arial)));
    EXPECT_EQ(read.document()->firstBlock().charFormat().fontFamilies().toStringList(),
              QStringList{QStringLiteral("Arial")});
}

TEST(Fonts, UserFontAndTheBasis)
{
    EXPECT_EQ(pf::Fonts::userFont().pointSizeF(), pf::Fonts::kDefaultUserFontSize);
    EXPECT_EQ(pf::Fonts::userFont(30).pointSizeF(), 30);
    pf::Fonts::setUserFontFamily(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(pf::Fonts::userFont().family(), QStringLiteral("DejaVu Serif"));
    pf::Fonts::setUserFontFamily(QString());
    EXPECT_EQ(pf::Fonts::userFontFamily(), QStringLiteral("DejaVu Sans"));

    // One unit is one point: 72 points of a monospaced face are 72 units whatever the screen.
    EXPECT_EQ(pf::TextLayoutBasis::device()->logicalDpiX(), 72);
    EXPECT_EQ(pf::TextLayoutBasis::device()->logicalDpiY(), 72);
    const double em = widthIn(QStringLiteral("DejaVu Sans Mono"), QStringLiteral("0000000000"));
    EXPECT_NEAR(em, 10 * 12 * 0.602, 0.2);
}

} // namespace
