/*
 * Chooses how a document is imported by looking up its type and subtype in a constant table. Each
 * row pairs a constructor function for one importer class with the model code handed to it, so
 * several document types can share an importer and differ just in that code. Find returns a row,
 * and calling Create on it builds the importer and passes on ownership of the document.
 */
#include "persistence/corvane/cxd_ImporterFactories.h"

#include "model/dm_MWModelRegistry.h"
#include "persistence/corvane/importers/cxd_GreetingCardDocImporter.h"
#include "persistence/corvane/importers/cxd_LabelDocImporter.h"
#include "persistence/corvane/importers/cxd_PostcardDocImporter.h"
#include "persistence/corvane/importers/cxd_SignDocImporter.h"
#include "persistence/corvane/importers/cxd_UnsupportedDocImporter.h"

namespace {

// Gives every importer class the same plain function signature, so that the table can hold them as
// ordinary function pointers.
template <class Importer>
std::unique_ptr<cxd_Importer> TConstruct(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType,
                                         OSType modelType)
{
    return std::make_unique<Importer>(std::move(document), docType, modelType);
}

// The array bound of 5 admits just four-character literals with their closing zero; another length
// does not compile.
constexpr OSType Code(const char (&text)[5])
{
    return dm_MWModelRegistry::FourCharCode(text);
}

} // namespace

// The size must follow the rows: with fewer than 14, the rest would be zeroed entries whose null
// constructor Find could return.
const std::array<cxd_ImporterFactories::ImporterFactory, 14> cxd_ImporterFactories::sImporterFactories = {{
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtypeBanner}, Code("MWBN")},
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtypeLetterhead}, Code("MWLH")},
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtypeNewsletter}, Code("MWNL")},
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtypeScrapbook}, Code("MWSB")},
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtypeNone}, Code("MWSN")},
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtypeCalendar}, Code("MWCL")},
    {TConstruct<cxd_SignDocImporter>, {kDocTypeSinglePage, kDocSubtype12MonthCalendar}, Code("MWCL")},
    {TConstruct<cxd_EnvelopeDocImporter>, {kDocTypeEnvelope, kDocSubtypeNone}, Code("MWEN")},
    {TConstruct<cxd_GreetingCardDocImporter>, {kDocTypeCard, kDocSubtypeNone}, Code("MWGC")},
    {TConstruct<cxd_GreetingCardDocImporter>, {kDocTypeCard, kDocSubtypeInvitation}, Code("MWIN")},
    {TConstruct<cxd_LabelDocImporter>, {kDocTypeLabel, kDocSubtypeNone}, Code("MWLB")},
    {TConstruct<cxd_LabelDocImporter>, {kDocTypeLabel, kDocSubtypeBusinessCard}, Code("MWBC")},
    {TConstruct<cxd_LabelDocImporter>, {kDocTypeSticker, kDocSubtypeNone}, Code("MWLB")},
    {TConstruct<cxd_PostcardDocImporter>, {kDocTypePostcard, kDocSubtypeNone}, Code("MWPC")},
}};

cxd_ImporterFactories::ImporterFactory cxd_ImporterFactories::Find(const MW_Doc_Type& docType)
{
    for (const ImporterFactory& row : sImporterFactories)
        if (row.docType == docType)
            return row;
    return {TConstruct<cxd_UnsupportedDocImporter>, docType, Code("MWSN")};
}
