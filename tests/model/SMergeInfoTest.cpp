/*
 * Checks how a merge record keeps its field names, their << >> display forms and the current
 * values as lists of shared string holders. The two helpers translate between holders and plain
 * strings, so a list can be compared by content, while sharesWith tells whether a holder was
 * passed on or copied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/SMergeInfo.h"

namespace {

std::vector<std::string> texts(const SMergeValues& values)
{
    std::vector<std::string> result;
    for (const HORef<std::string>& value : values)
        result.push_back(*value);
    return result;
}

// Each string gets its own allocation, so two holders share only if one came from the other.
SMergeValues holders(const std::vector<std::string>& texts)
{
    SMergeValues result;
    for (const std::string& text : texts)
        result.emplace_back(new std::string(text));
    return result;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(SMergeInfo, StartsWithOneDefaultFieldAndNoValues)
{
    const SMergeInfo info;
    EXPECT_EQ(texts(info.FieldNames()), Texts({"Field1"}));
    EXPECT_EQ(texts(info.DisplayFieldNames()), Texts({"<<Field1>>"}));
    EXPECT_TRUE(info.CurFields().empty());
}

TEST(SMergeInfo, DefaultFieldNamesAreNumberedFromOne)
{
    SMergeInfo info;
    // Twelve names take the numbering into two digits; "Field12" is 5 + 2 = 7 characters.
    info.DefaultFieldNames(12);
    ASSERT_EQ(info.FieldNames().size(), 12u);
    ASSERT_EQ(info.DisplayFieldNames().size(), 12u);
    const Texts names = texts(info.FieldNames());
    EXPECT_EQ(names.front(), "Field1");
    EXPECT_EQ(Texts(names.end() - 3, names.end()), Texts({"Field10", "Field11", "Field12"}));
    EXPECT_EQ(info.FieldNames().back()->size(), 7u);
    EXPECT_EQ(*info.DisplayFieldNames().back(), "<<Field12>>");

    for (long n : {0L, -3L}) {
        // The record still holds twelve names on the first pass, so an empty result shows that a
        // zero count clears them.
        info.DefaultFieldNames(n);
        EXPECT_TRUE(info.FieldNames().empty()) << n;
        EXPECT_TRUE(info.DisplayFieldNames().empty()) << n;
    }
}

TEST(SMergeInfo, FieldNamesAreSharedAndDisplayFormsBuiltOnce)
{
    SMergeInfo info;
    SMergeValues names = holders({"First Name", "Straße", ""});
    names.emplace_back(); // an empty holder counts as an empty name
    info.SetFieldNames(names);

    EXPECT_EQ(texts(info.FieldNames()), Texts({"First Name", "Straße", "", ""}));
    EXPECT_EQ(texts(info.DisplayFieldNames()), Texts({"<<First Name>>", "<<Straße>>", "<<>>", "<<>>"}));
    EXPECT_TRUE(info.FieldNames()[0].sharesWith(names[0]));

    *names[0] = "Given Name";
    // The write through names[0] shows in the field name, while the display form keeps the text it
    // was built from.
    EXPECT_EQ(*info.FieldNames()[0], "Given Name");
    EXPECT_EQ(*info.DisplayFieldNames()[0], "<<First Name>>");

    info.SetFieldNames({});
    EXPECT_TRUE(info.FieldNames().empty());
    EXPECT_TRUE(info.DisplayFieldNames().empty());
}

TEST(SMergeInfo, FieldValuesArePaddedOrCutToTheCount)
{
    const SMergeValues values = holders({"Ada", "Lovelace", "London"});
    const struct
    {
        long count;
        Texts expected;
    } cases[] = {
        {5, {"Ada", "Lovelace", "London", "", ""}},
        {3, {"Ada", "Lovelace", "London"}},
        {2, {"Ada", "Lovelace"}},
        {0, {}},
        {-1, {}},
    };
    SMergeInfo info;
    for (const auto& c : cases) {
        // One record serves all rows, so a shorter count must also drop what the row before left
        // behind.
        info.SetFieldValues(values, c.count);
        EXPECT_EQ(texts(info.CurFields()), c.expected) << c.count;
    }
    info.SetFieldValues(values, 1);
    EXPECT_TRUE(info.CurFields()[0].sharesWith(values[0]));
    EXPECT_EQ(texts(info.FieldNames()), Texts({"Field1"})); // names untouched by values
}
