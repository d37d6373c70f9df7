/*
 * Covers the path of mail merge data from a settings object to the fields of a design. Settings
 * keep column names and records under string keys and announce changes by signal. A document given
 * such settings copies the names and one record's values into the merge info of its model. A
 * binding matches the fields named in a design's text to the columns of the source and reports
 * those without a match. Where an error log is captured, take() gives the number of entries since
 * the previous take(), so the counts also show which calls must stay silent.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/mw_MergeFieldBinding.h"
#include "document/mw_MergeSettings.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SMergeInfo.h"

namespace {

// Order is kept, so a comparison with the result also checks the position of each value.
QStringList strings(const SMergeValues& values)
{
    QStringList result;
    for (const HORef<std::string>& value : values)
        result.append(QString::fromStdString(*value));
    return result;
}

// The records are uneven on purpose: the first lacks the third column, the second has just a name,
// and the third has just the column with the non-ASCII name. Tests can thus tell the records apart
// and see gaps filled at different positions.
std::shared_ptr<mw_MergeSettings> threeRecords()
{
    auto settings = std::make_shared<mw_MergeSettings>();
    settings->setMergeFields({"Name", "City", QString::fromUtf8("\xC5\x81\xC3\xB3\xC5\xBA")});
    settings->setMergeRecords(
        {QVariantMap{{"City", "Paris"}, {"Name", "Ann"}}, QVariantMap{{"Name", "Bob"}},
         QVariantMap{{QString::fromUtf8("\xC5\x81\xC3\xB3\xC5\xBA"), QString::fromUtf8("\xE6\x9D\xB1")}}});
    return settings;
}

} // namespace

TEST(mw_MergeSettings, MissingValuesAnswerDefaultsAndReportWhereTheyShould)
{
    ErrorLogCapture log;
    const mw_MergeSettings settings;
    EXPECT_EQ(settings.mergeSourceType(), 0u);
    EXPECT_EQ(settings.filePath(), "");
    // One entry each for the source type and the file path. The two lists below may be missing
    // without a report, since settings without fields or records are a normal state.
    EXPECT_EQ(log.take(), 2u);
    EXPECT_TRUE(settings.mergeFields().isEmpty());
    EXPECT_TRUE(settings.mergeRecords().isEmpty());
    EXPECT_EQ(log.take(), 0u);

    // A value of the wrong type is treated as missing but is reported, even for mergeFields, whose
    // absence is not: the number 5 is no list and the string "yes" is not accepted as a bool.
    const mw_MergeSettings mistyped(QVariantMap{{"mergeFields", 5}, {"useFirstRecordAsFields", "yes"}});
    EXPECT_TRUE(mistyped.mergeFields().isEmpty());
    EXPECT_FALSE(mistyped.useFirstRecordAsFields());
    EXPECT_EQ(log.take(), 2u);
}

TEST(mw_MergeSettings, SettersAnnounceTheirKeysAndRefuseAMissingPage)
{
    ErrorLogCapture log;
    mw_MergeSettings settings;
    QStringList changes;
    QList<int> pages;
    QObject::connect(&settings, &mw_MergeSettings::valueChanged, [&](const QString& key) { changes << key; });
    QObject::connect(&settings, &mw_MergeSettings::selectedWizardTabIndexChanged,
                     [&](int, int page) { pages << page; });
    settings.setFilePath("/data/people.csv");
    settings.setSelectedWizardTabIndex(2);
    // A refused page leaves the old index in place, logs one entry and sends neither signal, which
    // is why both lists below hold the change to page 2 alone.
    settings.setSelectedWizardTabIndex(3);
    EXPECT_EQ(settings.selectedWizardTabIndex(), 2);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(changes, (QStringList{"filePath", "selectedWizardTabIndex"}));
    EXPECT_EQ(pages, QList<int>{2});
}

TEST(mw_MergeSettings, ACopyChangesApart)
{
    const std::shared_ptr<mw_MergeSettings> original = threeRecords();
    const std::shared_ptr<mw_MergeSettings> copy = original->copy();
    copy->setMergeFields({"Other"});
    copy->setFilePath("/x.csv");
    EXPECT_EQ(original->mergeFields().size(), 3);
    // The key must be absent from the original's dictionary, not merely empty, so the two objects
    // cannot be sharing one map.
    EXPECT_FALSE(original->dictionary().contains("filePath"));
}

TEST(mw_MergeSettings, TheDocumentFillsNamesAndOneRecordAtATime)
{
    ErrorLogCapture log;
    const auto document = doctest::sampleDocument();
    // The reference is taken before any settings are set and is read to the end, so the document
    // has to fill this same merge info in place.
    const SMergeInfo& info = *document->mwModel()->MergeInfo();
    document->setMergeSettings(threeRecords());
    EXPECT_EQ(strings(info.FieldNames()),
              (QStringList{"Name", "City", QString::fromUtf8("\xC5\x81\xC3\xB3\xC5\xBA")}));
    EXPECT_EQ(strings(info.DisplayFieldNames()).front(), "<<Name>>");
    // Fields keep the order of the names, not of the record; a missing value is "".
    EXPECT_EQ(strings(info.CurFields()), (QStringList{"Ann", "Paris", ""}));

    // Indexes wrap around the three records: 4 gives the second record, 3 the first again, and -1
    // counts back to the last, the same as 2.
    const struct
    {
        int index;
        QStringList values;
    } cases[] = {
        {4, {"Bob", "", ""}},
        {2, {"", "", QString::fromUtf8("\xE6\x9D\xB1")}},
        {-1, {"", "", QString::fromUtf8("\xE6\x9D\xB1")}},
        {3, {"Ann", "Paris", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(document->populateMergeInfoFieldValuesForRecordAtIndex(c.index));
        EXPECT_EQ(strings(info.CurFields()), c.values);
    }

    // No records: any index clears the values.
    auto empty = std::make_shared<mw_MergeSettings>();
    empty->setMergeFields({"Name"});
    // The values of the previous settings are still in the merge info here, so an empty list
    // afterwards shows that they were cleared.
    document->setMergeSettings(empty);
    EXPECT_TRUE(document->populateMergeInfoFieldValuesForRecordAtIndex(7));
    EXPECT_TRUE(info.CurFields().empty());
    // No entry since the start of the test: wrapped indexes, missing values and an empty record
    // list are all ordinary input.
    EXPECT_EQ(log.take(), 0u);

    // Without settings the document answers a new empty object each time.
    mw_Document bare;
    // Both returned pointers live until the comparison is done, so the second object cannot reuse
    // the address of the first.
    EXPECT_NE(bare.mergeSettings(), bare.mergeSettings());
    EXPECT_FALSE(bare.populateMergeInfoFieldsNames());
    EXPECT_EQ(log.take(), 1u);
}

// A design's fields are filled from the columns address programs and spreadsheets export, whatever
// they call them: the same name first, then the same name set apart from case and separators, then the
// common names of the same thing.
TEST(mw_MergeFieldBinding, DesignFieldsFindTheColumnsExportsNameThem)
{
    // The order of this list fixes the order of the expected columns in each case below.
    const QStringList design{"FirstName", "LastName", "HomeStreet", "HomeCity",
                             "HomeState", "HomeZip",  "HomeCountry"};
    const struct
    {
        const char* source;
        QStringList columns;
        // A closer match wins over an earlier column: the office suite lists "Home Address" before
        // "Home Street", yet HomeStreet takes the latter. The mail program has no such column, so
        // there "Home Address" is used, not "Home Address 2".
        QStringList expected; // the column of each design field, "" for none
    } cases[] = {
        {"a spreadsheet",
         {"First name", "Last name", "Street", "City", "State", "ZIP code", "Country"},
         {"First name", "Last name", "Street", "City", "State", "ZIP code", "Country"}},
        {"a mail program",
         {"First Name", "Last Name", "Display Name", "Home Address", "Home Address 2", "Home City",
          "Home State", "Home ZipCode", "Home Country"},
         {"First Name", "Last Name", "Home Address", "Home City", "Home State", "Home ZipCode",
          "Home Country"}},
        {"an office suite",
         {"First Name", "Middle Name", "Last Name", "Home Address", "Home Street", "Home City", "Home State",
          "Home Postal Code", "Home Country/Region"},
         {"First Name", "Last Name", "Home Street", "Home City", "Home State", "Home Postal Code",
          "Home Country/Region"}},
        {"a web address book",
         {"Given Name", "Family Name", "Address 1 - Street", "Address 1 - City", "Address 1 - Region",
          "Address 1 - Postal Code", "Address 1 - Country"},
         {"Given Name", "Family Name", "Address 1 - Street", "Address 1 - City", "Address 1 - Region",
          "Address 1 - Postal Code", "Address 1 - Country"}},
        {"underscores and lower case",
         {"first_name", "surname", "address", "town", "county", "postcode"},
         {"first_name", "surname", "address", "town", "county", "postcode", ""}},
        {"the design's own names", design, design},
        {"nothing that matches", {"Email", "Phone"}, {"", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const mw_MergeFieldBinding binding(c.columns, design);
        QStringList found;
        for (const QString& field : design)
            found.append(binding.columnOf(field));
        EXPECT_EQ(found, c.expected);
        // Every column stays a field of its own name, before the design's.
        EXPECT_EQ(binding.fieldNames().mid(0, c.columns.size()), c.columns);
    }
}

// The values a record gives the design's fields, and the fields no record fills, which the print panel
// names before printing.
TEST(mw_MergeFieldBinding, RecordsFillTheBoundFieldsAndTheRestAreNamed)
{
    auto settings = std::make_shared<mw_MergeSettings>();
    settings->setMergeFields({"First name", "Street", "Nickname"});
    settings->setMergeRecords(
        {QVariantMap{{"First name", "Ann"}, {"Street", "12 Oak Lane"}}, QVariantMap{{"First name", "Bob"}}});
    // Names come back in order of first appearance and without repeats, so the second FirstName
    // adds nothing. The last marker has a single > inside its name and is not taken as a field.
    const QStringList design =
        mw_MergeFieldBinding::fieldsInText(QStringLiteral("<<FirstName>> <<HomeStreet>>\n<<Nickname>> "
                                                          "<<HomeCity>> <<FirstName>> <<not a >field>>"));
    EXPECT_EQ(design, (QStringList{"FirstName", "HomeStreet", "Nickname", "HomeCity"}));
    const mw_MergeFieldBinding binding = settings->binding(design);
    // FirstName and HomeStreet are appended because their columns are called something else.
    // Nickname is already there as a column, and HomeCity has no column to take values from.
    EXPECT_EQ(binding.fieldNames(),
              (QStringList{"First name", "Street", "Nickname", "FirstName", "HomeStreet"}));
    // Values run parallel to fieldNames(): Ann and the street appear once under the column name
    // and again under the design's name, with "" for the nickname this record lacks.
    EXPECT_EQ(binding.values(settings->mergeRecords().at(0).toMap()),
              (QStringList{"Ann", "12 Oak Lane", "", "Ann", "12 Oak Lane"}));
    EXPECT_EQ(binding.unboundFields(), QStringList{"HomeCity"});
    // The nickname column exists but no record fills it.
    const mw_UnfilledMergeFields unfilled = settings->unfilledFields(design);
    // A field counts as empty when no record fills it. Bob has no street, but Ann's record does,
    // so HomeStreet is not listed.
    EXPECT_EQ(unfilled.empty, QStringList{"Nickname"});
    EXPECT_EQ(unfilled.unbound, QStringList{"HomeCity"});
}
