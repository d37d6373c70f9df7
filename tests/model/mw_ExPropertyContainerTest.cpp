/*
 * Checks a container that keeps, under string keys, a value and separately a word of option bits.
 * Selecting by mask needs both parts: a key is returned only if it has a value and an option word
 * containing every bit of the mask. The tests set, remove, copy and assign the two parts and look
 * at each on its own. Null keys must be reported and leave the contents as they were.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include "model/mw_ExPropertyContainer.h"
#include "foundation/ErrorLogCapture.h"

namespace {

// The returned reference must hold a map even when nothing matches, as with mask 4. Map keys come
// out sorted, so the expected lists are alphabetical, whatever the order of insertion.
QStringList selectedKeys(const mw_ExPropertyContainer& container, std::uint32_t mask)
{
    const cf_AutoRef<QVariantMap> selected = container.GetExPropertiesWithOptions(mask);
    EXPECT_FALSE(selected.isEmpty());
    return selected->keys();
}

} // namespace

TEST(ExPropertyContainer, SelectionVisitsOnlyKeysWithOptionsAndMatchesEveryMaskBit)
{
    ErrorLogCapture log;
    mw_ExPropertyContainer container;
    // A value with no option word, which even mask 0 must leave out.
    container.SetExProperty("plain", "no options");
    container.SetExPropertyWithOptions("saved", 42, 1);
    // An option word of 0 still counts as having one, so mask 0 selects this key but not "plain".
    container.SetExPropertyWithOptions("zero", QByteArray("\x00\x01", 2), 0);
    container.SetExPropertyWithOptions("both", 2.5, 3);
    container.SetExPropertyWithOptions("other", QDateTime(QDate(2026, 1, 2), QTime(3, 4), QTimeZone::utc()),
                                       2);
    // An option word with no value, which must not appear in any selection.
    container.SetExPropertyOptions("optionsOnly", 1);

    // A key matches when its options ANDed with the mask give the mask back. For mask 3, "both"
    // gives 3 & 3 = 3 and is selected, while "saved" gives 1 & 3 = 1 and is not.
    const struct
    {
        std::uint32_t mask;
        QStringList keys;
    } cases[] = {
        {0, {"both", "other", "saved", "zero"}},
        {1, {"both", "saved"}},
        {2, {"both", "other"}},
        {3, {"both"}},
        {4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectedKeys(container, c.mask), c.keys) << "mask " << c.mask;

    // Copies the map while the temporary reference that holds it still exists.
    const QVariantMap saved = *container.GetExPropertiesWithOptions(1);
    EXPECT_EQ(saved.value("saved"), QVariant(42));
    EXPECT_EQ(saved.value("both"), QVariant(2.5));

    // Adding options later makes an existing value selectable without setting it again.
    container.SetExPropertyOptions("plain", 1);
    EXPECT_EQ(selectedKeys(container, 1), QStringList({"both", "plain", "saved"}));
    EXPECT_EQ(log.count(), 0u);
}

TEST(ExPropertyContainer, ValuesAndOptionWordsAreRemovedIndependently)
{
    mw_ExPropertyContainer container;
    container.SetExPropertyWithOptions("searchText", "tulips", 1);

    // Setting an invalid QVariant removes the value but leaves the option word at 1.
    container.SetExProperty("searchText", QVariant());
    EXPECT_TRUE(container.GetExProperty("searchText").isEmpty());
    EXPECT_EQ(container.GetExPropertyOptions("searchText"), 1u);

    container.SetExPropertyWithOptions("searchText", "roses", 1);
    container.SetExProperty("searchText", QString()); // a null string is no value either
    EXPECT_TRUE(container.GetExProperty("searchText").isEmpty());

    container.SetExPropertyWithOptions("groupCount", QVariant::fromValue<qint16>(3), 1);
    container.RemoveExPropertyOptions("groupCount");
    // An absent option word reads as 0, the same as a stored 0; only a selection with mask 0 tells
    // them apart.
    EXPECT_EQ(container.GetExPropertyOptions("groupCount"), 0u);
    EXPECT_EQ(container.GetExProperty("groupCount")->value<qint16>(), 3);
    container.RemoveExProperty("groupCount");
    EXPECT_TRUE(container.GetExProperty("groupCount").isEmpty());

    container.SetExProperty("empty", QString(""));
    EXPECT_EQ(container.GetExProperty("empty")->toString(), QString(""));
}

TEST(ExPropertyContainer, CopiesKeepOptionsAndStayIndependent)
{
    mw_ExPropertyContainer source;
    source.SetExPropertyWithOptions("calendarStyleSuite", QVariantMap{{"font", "Serif"}}, 1);
    source.SetExProperty("isPlaceholder", true);

    mw_ExPropertyContainer copy(source);
    mw_ExPropertyContainer assigned;
    // Assignment must replace the contents, not merge them, so this key has to be gone afterwards.
    assigned.SetExPropertyWithOptions("stale", 1, 1);
    assigned = source;

    for (mw_ExPropertyContainer* target : {&copy, &assigned}) {
        EXPECT_EQ(target->GetExPropertyOptions("calendarStyleSuite"), 1u);
        EXPECT_EQ(target->GetExProperty("calendarStyleSuite")->toMap().value("font"), QVariant("Serif"));
        EXPECT_TRUE(target->GetExProperty("stale").isEmpty());
        EXPECT_EQ(target->GetExPropertyOptions("stale"), 0u);

        // Changes both parts of each copy, a value and an option word, so that the checks on
        // source below would notice storage still shared.
        target->SetExProperty("calendarStyleSuite", QVariantMap{{"font", "Sans"}});
        target->SetExPropertyOptions("isPlaceholder", 1);
    }
    EXPECT_EQ(source.GetExProperty("calendarStyleSuite")->toMap().value("font"), QVariant("Serif"));
    EXPECT_EQ(source.GetExPropertyOptions("isPlaceholder"), 0u);
    EXPECT_EQ(selectedKeys(source, 1), QStringList({"calendarStyleSuite"}));

    // Going through a reference makes this a self-assignment, which must not clear the container
    // before copying from it.
    mw_ExPropertyContainer& self = source;
    source = self;
    EXPECT_EQ(selectedKeys(source, 1), QStringList({"calendarStyleSuite"}));
    EXPECT_TRUE(source.GetExProperty("isPlaceholder")->toBool());
}

TEST(ExPropertyContainer, NullKeyIsReportedAndChangesNothing)
{
    ErrorLogCapture log;
    mw_ExPropertyContainer container;
    container.SetExPropertyWithOptions("kept", "value", 1);
    const QString nullKey;

    container.SetExPropertyWithOptions(nullKey, "value", 1);
    container.RemoveExProperty(nullKey);
    container.RemoveExPropertyOptions(nullKey);
    EXPECT_TRUE(container.GetExProperty(nullKey).isEmpty());
    EXPECT_EQ(container.GetExPropertyOptions(nullKey), 0u);

    // Five calls give six reports, so at least one of them reports more than once; setting a value
    // together with options touches both parts.
    EXPECT_EQ(log.count(), 6u);
    for (const std::string& line : log.lines())
        EXPECT_NE(line.find("src/model/mw_ExPropertyContainer.cpp("), std::string::npos) << line;
    // Mask 0 selects every value that has an option word, so an entry stored under the null key
    // with its options would show up beside "kept".
    EXPECT_EQ(selectedKeys(container, 0), QStringList({"kept"}));
}
