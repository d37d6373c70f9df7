/*
 * Reads greeting cards and postcards by taking their own document record and leaving the faces to
 * the shared ParsePanels walk. Both build a plain panel and site reader on the same stream.
 */
#include "persistence/legacy/SGreetingDocParser.h"

#include "foundation/cf_Failure.h"
#include "model/dm_MWModelGreeting.h"
#include "persistence/legacy/SSiteParser.h"
#include "persistence/legacy/ds_Stream.h"

SGreetingDocParser::SGreetingDocParser(ds_InStream& stream)
    : SDocParser(stream, new SPanelParser(stream, new SSiteParser(stream)))
{}

void SGreetingDocParser::Parse(dm_MWModelGreeting& model)
{
    CF_GUARDED_VOID([&] {
        GreetingDocumentFormat format;
        mStream >> format;
        const uint16_t printingFlags = ReadPrintingFlags(format.header, model);
        model.SetCardType(format.cardType);
        // The scale must be set before ParsePanels, because sizes are divided as they are read: a
        // stored width of 2000 becomes 1000.
        if (format.cardType <= kLastDoubledCardType)
            mPanelParser->SetScale(2);
        ParsePanels(model, printingFlags);
        SDocParser::Parse(model);
    });
}

SPostcardDocParser::SPostcardDocParser(ds_InStream& stream)
    : SDocParser(stream, new SPanelParser(stream, new SSiteParser(stream)))
{}

void SPostcardDocParser::Parse(dm_MWModel& model)
{
    CF_GUARDED_VOID([&] {
        PostcardDocumentFormat header;
        mStream >> header;
        ParsePanels(model, ReadPrintingFlags(header, model));
    });
}
