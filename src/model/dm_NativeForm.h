#pragma once

#include "foundation/CReportError.h"
#include "model/dm_FormNames.h"
#include "platform/Services.h"

class xml_Document;

// The native document form of one project class: its reader and its writer. The persistence layer
// installs them at start-up (see persistence/ds_NativeForms.h); a class without them reports and leaves
// the project and the document as they are.
template <class Project> class dm_NativeForm
{
public:
    using ParseFunction = void (*)(xml_Document* document, Project& project);
    using FormatFunction = void (*)(xml_Document* document, const char* documentName, const Project& project);
    struct Steps
    {
        ParseFunction parse = nullptr;
        FormatFunction format = nullptr;
    };
    // The service that holds them (not owned).
    struct Installation : pf::ServiceOf<const Steps*>
    {
        static constexpr const char* kName = dm_FormNames<Project>::kNative;
    };

    static void Parse(xml_Document* document, Project& project)
    {
        const Steps* steps = pf::service<Installation>();
        if (!steps || !steps->parse) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        steps->parse(document, project);
    }

    static void Format(xml_Document* document, const char* documentName, const Project& project)
    {
        const Steps* steps = pf::service<Installation>();
        if (!steps || !steps->format) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        steps->format(document, documentName, project);
    }
};
