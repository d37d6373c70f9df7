/*
 * Checks small helper functions for index sets, index paths, URLs and rounded rectangles against
 * fixed inputs and results. The helpers are free of shared state, but some report bad input to the
 * error log, so those tests hold an ErrorLogCapture and count its lines. Taking the count also
 * resets it, which ties each number to the calls just before it.
 */
#include <gtest/gtest.h>

#include "ErrorLogCapture.h"
#include "foundation/ns_BezierPathExt.h"
#include "foundation/ns_IndexPathExt.h"
#include "foundation/ns_IndexSetExt.h"
#include "foundation/ns_URLExt.h"

TEST(ns_IndexSetExt, IntersectSet)
{
    EXPECT_EQ(ns_IndexSetExt::intersectSet({1, 3, 5, 7}, {3, 4, 5}), (std::set<qsizetype>{3, 5}));
    EXPECT_TRUE(ns_IndexSetExt::intersectSet({1, 2}, {}).empty());
}

TEST(ns_IndexPathExt, AppendAndExtract)
{
    using ns_IndexPathExt::IndexPath;
    EXPECT_EQ(ns_IndexPathExt::indexPathByAppendingIndexPath({1, 2}, {3}), (IndexPath{1, 2, 3}));
    EXPECT_EQ(ns_IndexPathExt::indexPathByAppendingIndexPath({}, {}), IndexPath{});

    const IndexPath path{1, 2, 3, 4};
    // The arguments are a start and a length. A length past the end is cut short, so start 2 with
    // length 10 yields the last two of the four entries.
    EXPECT_EQ(ns_IndexPathExt::extractIndexPathRange(path, 2, 10), (IndexPath{3, 4}));
    EXPECT_EQ(ns_IndexPathExt::extractIndexPathRange(path, 0, 1), (IndexPath{1}));
    ErrorLogCapture log;
    // A start equal to the path's size and a length of zero are both errors: each gives an empty
    // result and logs one line.
    EXPECT_FALSE(ns_IndexPathExt::extractIndexPathRange(path, 4, 1));
    EXPECT_FALSE(ns_IndexPathExt::extractIndexPathRange(path, 1, 0));
    EXPECT_EQ(log.take(), 2u);
}

TEST(ns_URLExt, PathExtensions)
{
    const struct
    {
        const char* url;
        const char* extension;
        const char* deleted;
        const char* replaced; // by "png"
    } cases[] = {
        {"file:///d/pic.eps", "eps", "file:///d/pic", "file:///d/pic.png"},
        {"file:///d/pic", "", "file:///d/pic", "file:///d/pic.png"},
        {"file:///a.b/pic", "", "file:///a.b/pic", "file:///a.b/pic.png"},
        {"file:///d/archive.tar.gz", "gz", "file:///d/archive.tar", "file:///d/archive.tar.png"},
        {"file:///d/folder.x/", "x", "file:///d/folder/", "file:///d/folder.png/"},
        {"file:///d/.hidden", "", "file:///d/.hidden", "file:///d/.hidden.png"},
    };
    for (const auto& c : cases) {
        const QUrl url(c.url);
        EXPECT_EQ(ns_URLExt::urlPathExtension(url), QString::fromLatin1(c.extension)) << c.url;
        // QString compares null and empty as equal, so the check above would accept either. This
        // one requires an empty, non-null string when there is no extension.
        EXPECT_FALSE(ns_URLExt::urlPathExtension(url).isNull()) << c.url;
        EXPECT_EQ(ns_URLExt::urlDeletingPathExtension(url), QUrl(c.deleted)) << c.url;
        EXPECT_EQ(ns_URLExt::urlReplacingPathExtension(url, "png"), QUrl(c.replaced)) << c.url;
    }
    EXPECT_EQ(ns_URLExt::urlAppendingPathExtension(QUrl("file:///d/pic"), QString()), QUrl("file:///d/pic"));
    EXPECT_EQ(ns_URLExt::urlByStandardizingPath(QUrl("file:///d/./a/../pic.png")), QUrl("file:///d/pic.png"));
}

TEST(ns_URLExt, QueryKeyValuesAreReadInPairs)
{
    // Pairs are separated by semicolons only. An ampersand stays in the value, which ends at the
    // next equals sign, so a=1&b=2 gives a the value 1&b and the 2 is dropped. A key without a
    // value is left out, and for a repeated key the last value wins.
    const struct
    {
        const char* url;
        QVariantMap expected;
    } cases[] = {
        {"file:///x.png?a=1;b=2", {{"a", "1"}, {"b", "2"}}},
        {"file:///x.png?a=1&b=2", {{"a", "1&b"}}},
        {"file:///x.png?a=1;b", {{"a", "1"}}},
        {"file:///x.png?a=1;a=2", {{"a", "2"}}},
        {"file:///x.png", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ns_URLExt::queryKeyValues(QUrl(c.url)), c.expected) << c.url;
}

TEST(ns_URLExt, AppendingQueryKeyValues)
{
    ErrorLogCapture log;
    const QUrl base("file:///clip%20art/x.png");
    // Values are trimmed, so a name of blanks and a newline counts as empty: it is skipped with
    // one log line, while size is still added.
    EXPECT_EQ(ns_URLExt::urlByAppendingQueryKeyValues(base, {{"size", 256}, {"name", "  \n"}}),
              QUrl("file:///clip%20art/x.png?size=256"));
    EXPECT_EQ(log.take(), 1u);
    // A list has no text form here, so it is skipped and logged. With no pair left the URL still
    // gains a bare question mark, which QUrl keeps distinct from having no query.
    EXPECT_EQ(ns_URLExt::urlByAppendingQueryKeyValues(base, {{"list", QVariantList{1}}}),
              QUrl("file:///clip%20art/x.png?"));
    EXPECT_EQ(log.take(), 1u);

    // Separators and non-ASCII text inside values survive the round trip.
    const QVariantMap tricky{{"name", " a=b;c&d \xC3\xA9 "}, {"size", 1.5}};
    const QUrl url = ns_URLExt::urlByAppendingQueryKeyValues(base, tricky);
    // What comes back is trimmed text, not the original types: the number 1.5 returns as the
    // string 1.5.
    EXPECT_EQ(ns_URLExt::queryKeyValues(url),
              (QVariantMap{{"name", QString::fromUtf8("a=b;c&d \xC3\xA9")}, {"size", "1.5"}}));
    EXPECT_EQ(url.path(), QStringLiteral("/clip art/x.png"));
    EXPECT_EQ(log.take(), 0u);
}

TEST(ns_BezierPathExt, RoundedRectUsesOneRadiusForBothAxes)
{
    const QPainterPath path = ns_BezierPathExt::bezierPathWithRoundedRect(QRectF(0, 0, 100, 50), 10);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 50));
    EXPECT_TRUE(path.contains(QPointF(50, 25)));
    // The corner arc is centred on (10, 10) with radius 10. The point (1, 1) lies about 12.7 away
    // and is cut off, while (10, 1) lies 9 away and is inside.
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    EXPECT_TRUE(path.contains(QPointF(10, 1)));
}
