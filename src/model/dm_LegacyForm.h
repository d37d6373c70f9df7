#pragma once

#include "foundation/CReportError.h"
#include "model/dm_FormNames.h"
#include "platform/Services.h"

class ds_InStream;

// The legacy binary reader of one project class. The persistence layer installs it at start-up (see
// persistence/legacy/ds_LegacyForms.h); a class without one reports and leaves the project as it is.
template <class Project> class dm_LegacyForm
{
public:
    using ParseFunction = void (*)(ds_InStream& stream, Project& project);
    // The service that holds it.
    struct Installation : pf::ServiceOf<ParseFunction>
    {
        static constexpr const char* kName = dm_FormNames<Project>::kLegacy;
    };

    static void Parse(ds_InStream& stream, Project& project)
    {
        const ParseFunction parse = pf::service<Installation>();
        if (!parse) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        parse(stream, project);
    }
};
