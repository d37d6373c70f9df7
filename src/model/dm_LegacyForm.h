#pragma once

#include "foundation/CReportError.h"

class ds_InStream;

// The legacy binary reader of one project class. The persistence layer installs it when the program
// starts (see persistence/legacy/ds_LegacyForms.h); a class without one reports and leaves the project
// as it is.
template <class Project> class dm_LegacyForm
{
public:
    using ParseFunction = void (*)(ds_InStream& stream, Project& project);

    // Before the first project is read; the function stays installed.
    static void Install(ParseFunction parse) { sParse = parse; }

    static void Parse(ds_InStream& stream, Project& project)
    {
        if (!sParse) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        sParse(stream, project);
    }

private:
    static inline ParseFunction sParse = nullptr;
};
