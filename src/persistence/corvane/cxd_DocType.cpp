/*
 * Translates between a document's type description and a pair of type and subtype values. Reading
 * splits the text at its first comma, lowers it and looks both halves up in two name tables; a
 * type not found there is tried against a list of whole descriptions. Writing uses the enum value
 * itself as the row number. Both directions share the tables, so the order of the rows matters as
 * much as their text.
 */
#include "persistence/corvane/cxd_DocType.h"

#include <array>

#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_Document.h"
#include "persistence/corvane/cxd_PropertyId.h"

namespace {

constexpr std::size_t kTableRows = 16;
// Leaves out the last two rows, which hold no text in either table.
constexpr std::size_t kSearchedRows = 14;

// Rows 0 to 8 must stay at the index equal to their enum value, because ConstructTypeEncoding
// indexes by it. Rows 9 to 13 are other spellings for the search: "greetingcard" reads as a card,
// but a card is written as "card". The text must be lower case to match the lowered input.
constexpr std::array<TEnumString<MW_DOC_TYPE>, kTableRows> s_DocTypeStringMap = {{
    {kDocTypeNone, nullptr},
    {kDocTypeCard, "card"},
    {kDocTypeEnvelope, "envelope"},
    {kDocTypeSticker, "sticker"},
    {kDocTypeLabel, "label"},
    {kDocTypePostcard, "postcard"},
    {kDocTypeSinglePage, "singlepage"},
    {kDocTypeBlank, "blank"},
    {kDocTypeBooklet, "booklet"},
    {kDocTypeCard, "greetingcard"},
    {kDocTypeSticker, "individualsticker"},
    {kDocTypeSticker, "3111 - square stickers"},
    {kDocTypeSticker, "square stickers"},
    {kDocTypeLabel, "labels"},
    {kDocTypeNone, nullptr},
    {kDocTypeNone, nullptr},
}};

// Rows 0 to 13 each sit at their enum value; a new subtype needs its row at the same index and
// within kSearchedRows.
constexpr std::array<TEnumString<MW_DOC_SUBTYPE>, kTableRows> s_DocSubtypeStringMap = {{
    {kDocSubtypeNone, nullptr},
    {kDocSubtype12MonthCalendar, "12monthcalendar"},
    {kDocSubtypeAnnouncement, "announcement"},
    {kDocSubtypeBanner, "banner"},
    {kDocSubtypeBusinessCard, "businesscard"},
    {kDocSubtypeCalendar, "calendar"},
    {kDocSubtypeInvitation, "invitation"},
    {kDocSubtypeLetterhead, "letterhead"},
    {kDocSubtypeNewsletter, "newsletter"},
    {kDocSubtypeNotecard, "notecard"},
    {kDocSubtypePhotoFrame, "photoframe"},
    {kDocSubtypeScrapbook, "scrapbook"},
    {kDocSubtypeScrapbookPage, "scrapbookpage"},
    {kDocSubtypeStickerSheet, "stickersheet"},
    {kDocSubtypeNone, nullptr},
    {kDocSubtypeNone, nullptr},
}};

// Whole descriptions that other products write.
struct NonstandardDocType
{
    const char* description;
    MW_DOC_TYPE type;
    MW_DOC_SUBTYPE subtype;
};
// Compared with the undivided description, since an entry may hold a comma itself: "5199, 5997 -
// Videotape Spine" would split into "5199" and " 5997 - videotape spine".
constexpr std::array<NonstandardDocType, 8> s_NonstandardDocTypeMapping = {{
    {"BusinessCard", kDocTypeLabel, kDocSubtypeBusinessCard},
    {"Banner", kDocTypeSinglePage, kDocSubtypeBanner},
    {"NewsLetter", kDocTypeSinglePage, kDocSubtypeNewsletter},
    {"5199, 5997 - Videotape Spine", kDocTypeLabel, kDocSubtypeNone},
    {"Letterhead", kDocTypeSinglePage, kDocSubtypeLetterhead},
    {"8.50 x 11.00 inch Page", kDocTypeSinglePage, kDocSubtypeNone},
    {"11.00 x 8.50 inch Page", kDocTypeSinglePage, kDocSubtypeNone},
    {"ScrapBook", kDocTypeSinglePage, kDocSubtypeScrapbook},
}};

// Row 0 has no text and matches nothing, so an empty half gives null rather than the none row.
template <class Value, std::size_t N>
const TEnumString<Value>* FindRow(const std::array<TEnumString<Value>, N>& table, const QString& text)
{
    for (std::size_t row = 0; row < kSearchedRows; ++row)
        if (table[row] == text)
            return &table[row];
    return nullptr;
}

} // namespace

// The halves are told apart by position alone: whatever stands before "=" is dropped unchecked,
// and spaces are kept. Without a comma the subtype is empty, so "Type=Card" gives "card" and "".
void cxd_DocType::ExtractTypeAndSubtypeFromTypeEncoding(const QString& description, QString& type,
                                                        QString& subtype)
{
    const qsizetype comma = description.indexOf(u',');
    type = comma < 0 ? description : description.left(comma);
    subtype = comma < 0 ? QString() : description.mid(comma + 1);
    for (QString* text : {&type, &subtype}) {
        const qsizetype equals = text->indexOf(u'=');
        if (equals >= 0)
            *text = text->mid(equals + 1);
        *text = text->toLower();
    }
}

MW_Doc_Type cxd_DocType::GetDocumentType(const QString& description)
{
    return CF_GUARDED(MW_Doc_Type(), [&] {
        QString typeText;
        QString subtypeText;
        ExtractTypeAndSubtypeFromTypeEncoding(description, typeText, subtypeText);
        const auto* typeRow = FindRow(s_DocTypeStringMap, typeText);
        const auto* subtypeRow = FindRow(s_DocSubtypeStringMap, subtypeText);
        const MW_DOC_SUBTYPE subtype = subtypeRow ? subtypeRow->value : kDocSubtypeNone;
        if (typeRow) {
            // An unknown subtype is reported but does not cost the type: "Type=card,Subtype=xyz"
            // still gives a card with no subtype.
            if (!subtypeRow && !subtypeText.isEmpty())
                CReportError::ReportError(__FILE__, __LINE__);
            return MW_Doc_Type{typeRow->value, subtype};
        }
        if (!description.isEmpty())
            for (const NonstandardDocType& row : s_NonstandardDocTypeMapping)
                if (description.compare(QLatin1StringView(row.description), Qt::CaseInsensitive) == 0)
                    return MW_Doc_Type{row.type, row.subtype};
        CReportError::ReportError(__FILE__, __LINE__);
        // A known subtype can stand beside type none here, so callers test the type field, as
        // cxd_Importer::Create does.
        return MW_Doc_Type{kDocTypeNone, subtype};
    });
}

MW_Doc_Type cxd_DocType::GetDocumentType(const cxd_Document& document)
{
    return CF_GUARDED(MW_Doc_Type(), [&] {
        const cxd_PersistentObject header = document.GetFileHeader(0);
        CF_FAIL_IF(header.IsEmpty());
        const cf_AutoRef<QString> description =
            header.GetProperty(cxd_PropertyId::kDocinternaldescriptionId).GetStringValue();
        CF_FAIL_IF(!description);
        CF_FAIL_IF(description->isEmpty());
        return GetDocumentType(*description);
    });
}

// Label and business card, both value 4, give "Type=label,Subtype=businesscard". Type none has a
// null text and fails, while subtype none merely leaves out the second part.
QString cxd_DocType::ConstructTypeEncoding(MW_DOC_TYPE type, MW_DOC_SUBTYPE subtype)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(type < 0 || std::size_t(type) >= kTableRows - 1);
        CF_FAIL_IF(subtype < 0 || std::size_t(subtype) >= kTableRows - 1);
        const char* typeText = s_DocTypeStringMap[std::size_t(type)].text;
        CF_FAIL_IF(!typeText);
        QString encoding = QStringLiteral("Type=") + QLatin1StringView(typeText);
        if (const char* subtypeText = s_DocSubtypeStringMap[std::size_t(subtype)].text)
            encoding += QStringLiteral(",Subtype=") + QLatin1StringView(subtypeText);
        return encoding;
    });
}
