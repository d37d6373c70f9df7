#include "document/DocumentCommands.h"

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"

std::span<const DocumentCommand> documentCommands()
{
    static const DocumentCommand rows[] = {
        {"runSendViaEmailDocument:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) {
             (void)mw_DocumentCommands::runSendViaEmailDocument(document);
         }},
    };
    return rows;
}

pf::Needs documentConditions(const mw_Document& document)
{
    pf::Needs needs = pf::Need::Document;
    if (document.isCalendar())
        needs |= pf::Need::Calendar;
    if (document.supportsMerge())
        needs |= pf::Need::MergeData;
    return needs;
}

void addDocumentCommands(mw_Document& document, std::span<const DocumentCommand> rows)
{
    // The rows live in the document's own table, so they never outlive it.
    const mw_Document* self = &document;
    pf::addCommands(document, document, rows, std::make_shared<const pf::CommandConditions>([self] {
                        return documentConditions(*self);
                    }));
}
