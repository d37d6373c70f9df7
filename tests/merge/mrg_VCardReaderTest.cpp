#include <gtest/gtest.h>

#include <QVariantMap>

#include "foundation/ErrorLogCapture.h"
#include "merge/mrg_AddressBook.h"
#include "merge/mrg_SourceLimits.h"
#include "merge/mrg_VCardReader.h"
#include "support/TestSupport.h"

namespace {

using Record = QMap<QString, QString>;

Record record(const QVariant& value)
{
    Record result;
    const QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(it.key(), it.value().toString());
    return result;
}

mrg_AddressBook bookOf(const QString& fixture)
{
    mrg_AddressBook book;
    book.load({pwtest::fixturePath("merge/" + fixture)});
    return book;
}

QStringList everyone(const mrg_AddressBook& book)
{
    QStringList identifiers;
    for (const mrg_AddressBook::Entry& person : book.people())
        identifiers.append(person.identifier);
    return identifiers;
}

} // namespace

TEST(mrg_VCardReader, Version21QuotedPrintableCharsetsAndBareTypes)
{
    const mrg_AddressBook book = bookOf("people-2.1.vcf");
    EXPECT_TRUE(book.problems().isEmpty()) << book.problems().join('\n').toStdString();
    const QVariantList records = book.records(everyone(book));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(record(records.at(0)), (Record{{"FirstName", QString::fromUtf8("J\xC3\xBCrgen")},
                                             {"LastName", QString::fromUtf8("M\xC3\xBCller")},
                                             {"MiddleName", "Karl"},
                                             {"Title", "Dr."},
                                             {"Suffix", "Jr."},
                                             {"Organization", "Acme"},
                                             {"Department", "Sales"},
                                             {"HomeStreet", QString::fromUtf8("Hauptstra\xC3\x9F"
                                                                              "e 5")},
                                             {"HomeCity", "Berlin"},
                                             {"HomeState", "BE"},
                                             {"HomeZip", "10115"},
                                             {"HomeCountry", "Germany"},
                                             {"WorkStreet", "Long Street 1\nBuilding B"},
                                             {"WorkCity", "Hamburg"},
                                             {"WorkZip", "20095"},
                                             {"WorkCountry", "Germany"}}));
    EXPECT_EQ(record(records.at(1)), (Record{{"FirstName", QString::fromUtf8("Ren\xC3\xA9")},
                                             {"LastName", QString::fromUtf8("Dupr\xC3\xA9")}}));
}

// A phone's export: CRLF lines, inline photos in each version's form, no groups, an address of no kind.
TEST(mrg_VCardReader, APhonesExportGivesEveryContactItsHomeAddress)
{
    const mrg_AddressBook book = bookOf("phone-export.vcf");
    EXPECT_TRUE(book.problems().isEmpty()) << book.problems().join('\n').toStdString();
    EXPECT_TRUE(book.groups().isEmpty());
    const QVariantList records = book.records(book.allPersonIdentifiers());
    ASSERT_EQ(records.size(), 7);
    const struct
    {
        const char* first;
        const char* street;
        const char* city;
        const char* zip;
    } expected[] = {
        {"J\xC3\xBCrgen",
         "Hauptstra\xC3\x9F"
         "e 12, Hinterhaus",
         "M\xC3\xBCnchen", "80331"},
        {"Chidi", "12 Palm Avenue", "Enugu", "400001"},
        {"Marisol", "2207 Guadalupe St Apt 3B", "Austin", "78705"},
        {"Plumber", "", "", ""},
        {"Aiko", "4-2-8 Shibakoen", "Minato-ku", "105-0011"},
        {"Siobh\xC3\xA1n", "Apartment 5, Claddagh Quay", "Galway", "H91 X2Y3"},
        {"S\xC3\xB8ren", "N\xC3\xB8rregade 7",
         "K\xC3\xB8"
         "benhavn K",
         "1165"},
    };
    for (int i = 0; i < records.size(); ++i) {
        const Record got = record(records.at(i));
        const auto& want = expected[i];
        SCOPED_TRACE(want.first);
        EXPECT_EQ(got.value("FirstName"), QString::fromUtf8(want.first));
        EXPECT_EQ(got.value("HomeStreet"), QString::fromUtf8(want.street));
        EXPECT_EQ(got.value("HomeCity"), QString::fromUtf8(want.city));
        EXPECT_EQ(got.value("HomeZip"), QString::fromUtf8(want.zip));
    }
    // A work address stays a work address.
    EXPECT_EQ(record(records.at(1)).value("WorkStreet"), "Plot 4 Industrial Layout");
    EXPECT_EQ(record(records.at(5)).value("WorkStreet"), "Doughiska Road");
}

TEST(mrg_VCardReader, Version30EscapesGroupsFoldsAndCategories)
{
    const mrg_AddressBook book = bookOf("people-3.0.vcf");
    EXPECT_TRUE(book.problems().isEmpty());
    ASSERT_EQ(book.people().size(), 3);
    EXPECT_EQ(book.people().at(0).displayName, "Ann Smith");

    const mrg_VCardReader::Result read =
        mrg_VCardReader::readFile(pwtest::fixturePath("merge/people-3.0.vcf"));
    ASSERT_EQ(read.cards.size(), 3);
    EXPECT_EQ(read.cards.at(0).version, "3.0");
    const mrg_VCardProperty* note = read.cards.at(0).property("NOTE");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Line one\nline two with a long text that is folded here");
    EXPECT_EQ(read.cards.at(0).all("ADR").front()->group, "item1");

    // The later home address overwrites the earlier one; the escaped comma and semicolon stay.
    EXPECT_EQ(record(book.records({"person:ann"}).value(0)), (Record{{"FirstName", "Ann"},
                                                                     {"LastName", "Smith"},
                                                                     {"Nickname", "Annie"},
                                                                     {"HomePage", "https://example.org/ann"},
                                                                     {"Organization", "Smith; Sons"},
                                                                     {"Department", "Accounts"},
                                                                     {"HomeStreet", "14 Elm Road"},
                                                                     {"HomeCity", "Shelbyville"},
                                                                     {"HomeState", "IL"},
                                                                     {"HomeZip", "62565"},
                                                                     {"HomeCountry", "USA"}}));

    // Categories are groups; a person chosen directly and through a group gives two records; a card
    // with only a display name is named by it.
    EXPECT_EQ(book.allGroupIdentifiers(), (QStringList{"category:Friends", "category:Choir"}));
    const QVariantList friends = book.records({"category:Friends", "person:ann", "person:nobody"});
    ASSERT_EQ(friends.size(), 4);
    EXPECT_EQ(record(friends.at(0)).value("FirstName"), "Ann");
    EXPECT_EQ(record(friends.at(1)).value("FirstName"), "Bob");
    EXPECT_EQ(record(friends.at(2)).value("FirstName"), "Ann");
    EXPECT_EQ(record(friends.at(3)), (Record{{"FirstName", "Only A Display Name"}}));
    EXPECT_TRUE(book.records({"category:None", "person:unknown"}).isEmpty());
}

TEST(mrg_VCardReader, Version40KindsMembersAndUnicode)
{
    const mrg_AddressBook book = bookOf("people-4.0.vcf");
    EXPECT_TRUE(book.problems().isEmpty());
    ASSERT_EQ(book.people().size(), 2);
    ASSERT_EQ(book.groups().size(), 1);
    EXPECT_EQ(book.groups().front().displayName, "Team");
    const QVariantList team = book.records({book.groups().front().identifier});
    ASSERT_EQ(team.size(), 2);
    EXPECT_EQ(record(team.at(0)),
              (Record{{"FirstName", QString::fromUtf8("\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7")},
                      {"LastName",
                       QString::fromUtf8("\xCE\x9D\xCE\xB9\xCE\xBA\xCE\xBF\xCE\xBB\xCE\xAC\xCE\xBF\xCF\x85")},
                      {"WorkStreet", "Odos 1"},
                      {"WorkCity", "Athens"},
                      {"WorkZip", "10431"},
                      {"WorkCountry", "Greece"}}));
    EXPECT_EQ(record(team.at(1)).value("LastName"), "Lee");
}

// Lookups go to the first card of a UID; a category named twice on one card lists the card once; a
// group's members come in the order the group names them, unknown members skipped.
TEST(mrg_VCardReader, LookupsByIdentifierUidAndCategory)
{
    const QByteArray text = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:a\r\nN:First;Ann;;;\r\n"
                            "CATEGORIES:Choir,Choir, Choir \r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:a\r\nN:Second;Ann;;;\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:b\r\nN:Bee;Bob;;;\r\n"
                            "CATEGORIES:Choir\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nUID:g\r\nFN:Pair\r\n"
                            "MEMBER:urn:uuid:b\r\nMEMBER:nobody\r\nMEMBER:a\r\nEND:VCARD\r\n";
    const mrg_AddressBook book(mrg_VCardReader::read(text).cards);
    auto lastNames = [&](const QStringList& identifiers) {
        QStringList names;
        for (const QVariant& r : book.records(identifiers))
            names.append(record(r).value("LastName"));
        return names;
    };
    EXPECT_EQ(book.allGroupIdentifiers(), (QStringList{"group:g", "category:Choir"}));
    EXPECT_EQ(lastNames({"person:a"}), QStringList{"First"});
    EXPECT_EQ(lastNames({"category:Choir"}), (QStringList{"First", "Bee"}));
    EXPECT_EQ(lastNames({"group:g"}), (QStringList{"Bee", "First"}));
    EXPECT_EQ(lastNames({"group:missing", "category:missing"}), QStringList{});
}

TEST(mrg_VCardReader, BrokenFilesReadWhatTheyCanAndReportTheRest)
{
    ErrorLogCapture log;
    const mrg_VCardReader::Result read = mrg_VCardReader::readFile(pwtest::fixturePath("merge/broken.vcf"));
    // An orphan continuation, an unknown version, a broken fold and a card without an end.
    ASSERT_EQ(read.problems.size(), 4) << read.problems.join('\n').toStdString();
    EXPECT_TRUE(read.problems.at(0).startsWith("Line 1:"));
    EXPECT_TRUE(read.problems.at(2).startsWith("Line 6:"));
    ASSERT_EQ(read.cards.size(), 2);
    const mrg_AddressBook book(read.cards);
    const QVariantList records = book.records(everyone(book));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(record(records.at(0)), (Record{{"FirstName", "Fay"}, {"LastName", "Future"}}));
    EXPECT_EQ(record(records.at(1)), (Record{{"FirstName", "Otto"}, {"LastName", "Open"}}));

    EXPECT_FALSE(mrg_VCardReader::read(QByteArray("BEGIN:VCARD\0\0", 13)).problems.isEmpty());
    EXPECT_FALSE(mrg_VCardReader::readFile("/no/such/file.vcf").problems.isEmpty());
    EXPECT_GT(log.take(), 0u);
}

// Special files are not read; past each limit the rest is left out and said so.
TEST(mrg_VCardReader, SpecialFilesAndLimits)
{
    ErrorLogCapture log;
    const mrg_VCardReader::Result device = mrg_VCardReader::readFile(QStringLiteral("/dev/zero"));
    EXPECT_TRUE(device.cards.isEmpty());
    ASSERT_EQ(device.problems.size(), 1);
    EXPECT_TRUE(device.problems.first().contains(QLatin1String("not an ordinary file")));

    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ant;Ann;;;\r\nEND:VCARD\r\n";
    const mrg_VCardReader::Result many =
        mrg_VCardReader::read(card.repeated(mrg_SourceLimits::kMaxRecords + 2));
    EXPECT_EQ(many.cards.size(), mrg_SourceLimits::kMaxRecords);
    EXPECT_EQ(many.problems, QStringList{QStringLiteral("Only the first 100000 cards were read.")});
    // Exactly as many cards as may be read leave nothing out.
    const mrg_VCardReader::Result all =
        mrg_VCardReader::read(card.repeated(mrg_SourceLimits::kMaxRecords) + "\r\n");
    EXPECT_EQ(all.cards.size(), mrg_SourceLimits::kMaxRecords);
    EXPECT_TRUE(all.problems.isEmpty()) << all.problems.join(u'\n').toStdString();

    // Exactly as many values as may be read, in whole cards, are all read; one more cuts the last card,
    // which is left out whole and said (here with a cap of 40 values).
    const QByteArray fullCard =
        "BEGIN:VCARD\r\nVERSION:3.0\r\n" + QByteArray("NOTE:x\r\n").repeated(4) + "END:VCARD\r\n";
    const mrg_VCardReader::Result atCap = mrg_VCardReader::read(fullCard.repeated(10), nullptr, 40);
    EXPECT_EQ(atCap.cards.size(), 10);
    EXPECT_TRUE(atCap.problems.isEmpty()) << atCap.problems.join(u'\n').toStdString();
    const QByteArray overCap = fullCard.repeated(9) + "BEGIN:VCARD\r\nVERSION:3.0\r\n" +
                               QByteArray("NOTE:x\r\n").repeated(5) + "END:VCARD\r\n";
    const mrg_VCardReader::Result cut = mrg_VCardReader::read(overCap, nullptr, 40);
    EXPECT_EQ(cut.cards.size(), 9);
    EXPECT_EQ(cut.problems, QStringList{QStringLiteral("Only the first 9 cards were read.")});

    // An overlong line, folded or not, is left out; the card keeps its other lines.
    const QByteArray photo = "PHOTO;ENCODING=b:" + QByteArray(mrg_SourceLimits::kMaxLineLength, 'A') + "\r\n";
    const mrg_VCardReader::Result longLine = mrg_VCardReader::read("BEGIN:VCARD\r\nVERSION:3.0\r\n" + photo +
                                                                   " QUFB\r\nN:Ant;Ann;;;\r\nEND:VCARD\r\n");
    ASSERT_EQ(longLine.cards.size(), 1);
    EXPECT_EQ(longLine.cards.first().properties.size(), 1);
    ASSERT_EQ(longLine.problems.size(), 1);
    EXPECT_TRUE(longLine.problems.first().startsWith(QLatin1String("Line 3: the line is too long")));

    // A file of broken lines lists a hundred and counts the rest.
    const mrg_VCardReader::Result broken = mrg_VCardReader::read(QByteArray("no property\n").repeated(250));
    ASSERT_EQ(broken.problems.size(), 101);
    EXPECT_EQ(broken.problems.last(), QStringLiteral("150 more lines could not be read."));
    EXPECT_GT(log.take(), 0u);
}

// A CHARSET stands for every value it is on, quoted-printable or not; in a file that is not UTF-8
// throughout, a value without one is read as UTF-8 where it is that, else as Windows-1252.
TEST(mrg_VCardReader, EachValueIsReadInItsOwnCharacterSet)
{
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N;CHARSET=SHIFT_JIS:\x8E\x52\x93\x63\x3B\x91\xBE\x98\x59\r\n"
                            "END:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=8D=B2=93=A1=3B=89=D4=8E=71\r\n"
                            "END:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:M\xC3\xBCller;J\xC3\xBCrgen\r\nNOTE:K\xF6ln\r\n"
                            "END:VCARD\r\n";
    const mrg_VCardReader::Result result = mrg_VCardReader::read(file);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(u'\n').toStdString();
    ASSERT_EQ(result.cards.size(), 3);
    const QString names[] = {QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0;\xE5\xA4\xAA\xE9\x83\x8E"),
                             QString::fromUtf8("\xE4\xBD\x90\xE8\x97\xA4;\xE8\x8A\xB1\xE5\xAD\x90"),
                             QString::fromUtf8("M\xC3\xBCller;J\xC3\xBCrgen")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(result.cards[i].property(QStringLiteral("N")), nullptr);
        EXPECT_EQ(result.cards[i].property(QStringLiteral("N"))->rawValue, names[i]) << i;
    }
    ASSERT_NE(result.cards[2].property(QStringLiteral("NOTE")), nullptr);
    EXPECT_EQ(result.cards[2].property(QStringLiteral("NOTE"))->rawValue, QString::fromUtf8("K\xC3\xB6ln"));
}

TEST(mrg_VCardReader, SplitsAtUnescapedSeparatorsOnly)
{
    EXPECT_EQ(mrg_VCardReader::split("a\\;b;c\\\\;d\\,e", u';'), (QStringList{"a;b", "c\\", "d,e"}));
    EXPECT_EQ(mrg_VCardReader::split("x,y\\,z", u','), (QStringList{"x", "y,z"}));
    EXPECT_EQ(mrg_VCardReader::unescape("a\\nb\\Nc\\"), "a\nb\nc\\");
}
