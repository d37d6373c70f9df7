#pragma once

#include "foundation/CReportError.h"

class xml_Document;

// The native document form of one project class: its reader and its writer. The persistence layer
// installs them when the program starts (see persistence/ds_NativeForms.h); a class without them reports
// and leaves the project and the document as they are.
template <class Project> class dm_NativeForm
{
public:
    using ParseFunction = void (*)(xml_Document* document, Project& project);
    using FormatFunction = void (*)(xml_Document* document, const char* documentName, const Project& project);

    // Before the first project is read or written; the functions stay installed.
    static void Install(ParseFunction parse, FormatFunction format)
    {
        sParse = parse;
        sFormat = format;
    }

    static void Parse(xml_Document* document, Project& project)
    {
        if (!sParse) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        sParse(document, project);
    }

    static void Format(xml_Document* document, const char* documentName, const Project& project)
    {
        if (!sFormat) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        sFormat(document, documentName, project);
    }

private:
    static inline ParseFunction sParse = nullptr;
    static inline FormatFunction sFormat = nullptr;
};
