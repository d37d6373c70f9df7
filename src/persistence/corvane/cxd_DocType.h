#pragma once

#include <cstdint>

#include <QString>

class cxd_Document;

// The type of a sibling product's document as it states it ("Type=card,Subtype=invitation"), which
// decides the importer that converts it.
enum MW_DOC_TYPE : int
{
    kDocTypeNone = 0,
    kDocTypeCard = 1,
    kDocTypeEnvelope = 2,
    kDocTypeSticker = 3,
    kDocTypeLabel = 4,
    kDocTypePostcard = 5,
    kDocTypeSinglePage = 6,
    kDocTypeBlank = 7,
    kDocTypeBooklet = 8,
};

enum MW_DOC_SUBTYPE : int
{
    kDocSubtypeNone = 0,
    kDocSubtype12MonthCalendar = 1,
    kDocSubtypeAnnouncement = 2,
    kDocSubtypeBanner = 3,
    kDocSubtypeBusinessCard = 4,
    kDocSubtypeCalendar = 5,
    kDocSubtypeInvitation = 6,
    kDocSubtypeLetterhead = 7,
    kDocSubtypeNewsletter = 8,
    kDocSubtypeNotecard = 9,
    kDocSubtypePhotoFrame = 10,
    kDocSubtypeScrapbook = 11,
    kDocSubtypeScrapbookPage = 12,
    kDocSubtypeStickerSheet = 13,
};

struct MW_Doc_Type
{
    MW_DOC_TYPE type = kDocTypeNone;
    MW_DOC_SUBTYPE subtype = kDocSubtypeNone;

    friend bool operator==(const MW_Doc_Type&, const MW_Doc_Type&) = default;
};

// One row of a table of names: a value and its lower-case text (none for unused rows).
template <class Value> struct TEnumString
{
    Value value;
    const char* text;

    // The row matches a text when it has a text equal to it.
    bool operator==(const QString& other) const { return text && other == QLatin1StringView(text); }
};

class cxd_DocType
{
public:
    // The type of the document's description (file header 0's "docinternaldescription"); none (0, 0)
    // when there is no description.
    [[nodiscard]] static MW_Doc_Type GetDocumentType(const cxd_Document& document);
    [[nodiscard]] static MW_Doc_Type GetDocumentType(const QString& description);
    // Splits "Type=x,Subtype=y" into "x" and "y", lower case.
    static void ExtractTypeAndSubtypeFromTypeEncoding(const QString& description, QString& type,
                                                      QString& subtype);
    // "Type=" the type's text [",Subtype=" the subtype's text]; empty when the type has no text.
    [[nodiscard]] static QString ConstructTypeEncoding(MW_DOC_TYPE type, MW_DOC_SUBTYPE subtype);
};
