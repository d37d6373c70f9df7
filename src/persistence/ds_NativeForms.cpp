/*
 * Hands the model, for each project class listed in Install, a pair of functions that read it from
 * and write it to an XML document. Each pair sits in a static table of lambdas that build a parser
 * or formatter for the one call and run it on the project. The label's table is written out rather
 * than made by the template because its steps call base-class methods by name.
 */
#include "persistence/ds_NativeForms.h"

#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelPhotoCard.h"
#include "model/dm_MWModelPostcard.h"
#include "model/dm_MWModelSign.h"
#include "model/dm_NativeForm.h"
#include "persistence/SXMLCalendarDocFormatter.h"
#include "persistence/SXMLCalendarDocParser.h"
#include "persistence/SXMLGreetingDocFormatter.h"
#include "persistence/SXMLGreetingDocParser.h"
#include "persistence/SXMLLabelDocFormatter.h"
#include "persistence/SXMLLabelDocParser.h"
#include "persistence/SXMLPhotoCardDocFormatter.h"
#include "persistence/SXMLPhotoCardDocParser.h"
#include "persistence/SXMLPostcardDocFormatter.h"
#include "persistence/SXMLPostcardDocParser.h"
#include "persistence/SXMLSignDocFormatter.h"
#include "persistence/SXMLSignDocParser.h"

namespace {

template <class Project> void InstallSteps(const typename dm_NativeForm<Project>::Steps& steps)
{
    // Project selects the service that is filled. It appears only inside a nested type, where it
    // cannot be deduced, so callers must spell it out.
    pf::Service<typename dm_NativeForm<Project>::Installation>::install(&steps);
}

// The reader and writer of a project class whose parser and formatter take that class.
template <class Project, class Parser, class Formatter> void InstallForm()
{
    // Static because install receives the address of the table; every instantiation of the
    // template has its own.
    static const typename dm_NativeForm<Project>::Steps steps{
        [](xml_Document* document, Project& project) { Parser(document).Parse(project); },
        [](xml_Document* document, const char* documentName, const Project& project) {
            Formatter(document, documentName).Format(project);
        }};
    InstallSteps<Project>(steps);
}

} // namespace

void ds_NativeForms::Install()
{
    InstallForm<dm_MWModelSign, SXMLSignDocParser, SXMLSignDocFormatter>();
    InstallForm<dm_MWModelGreeting, SXMLGreetingDocParser, SXMLGreetingDocFormatter>();
    InstallForm<dm_MWModelCalendar, SXMLCalendarDocParser, SXMLCalendarDocFormatter>();
    InstallForm<dm_MWModelPhotoCard, SXMLPhotoCardDocParser, SXMLPhotoCardDocFormatter>();
    InstallForm<dm_MWModelPostcard, SXMLPostcardDocParser, SXMLPostcardDocFormatter>();
    // A label sheet is read and written by the sign's steps with the label panel parser and formatter.
    static const dm_NativeForm<dm_MWModelLabel>::Steps label{
        [](xml_Document* document, dm_MWModelLabel& label) {
            SXMLLabelDocParser parser(document);
            // The qualified call runs the sign's Parse itself, without virtual dispatch, while any
            // virtual method it calls on the parser still reaches the label's override.
            parser.SXMLSignDocParser::Parse(label);
        },
        [](xml_Document* document, const char* documentName, const dm_MWModelLabel& label) {
            SXMLLabelDocFormatter formatter(document, documentName);
            formatter.SXMLSignDocFormatter::Format(label);
        }};
    InstallSteps<dm_MWModelLabel>(label);
}
