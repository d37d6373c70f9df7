#pragma once

#include <QByteArray>

#include "foundation/HORef.h"

class SPanel;
class SXMLDocFormatter;
class SXMLSiteFormatter;
class xml_Document;

// Writes one panel under the current parent of the document writer: its fields, its properties and
// its sites in z-order, bottom first.
class SXMLPanelFormatter
{
public:
    // Takes over the site writer. The document name is kept, not written.
    SXMLPanelFormatter(xml_Document* document, SXMLSiteFormatter* siteFormatter, const char* documentName);
    SXMLPanelFormatter(const SXMLPanelFormatter&) = delete;
    SXMLPanelFormatter& operator=(const SXMLPanelFormatter&) = delete;
    virtual ~SXMLPanelFormatter();

    virtual void Format(const SPanel& panel);
    virtual void FormatSites(const SPanel& panel);

    // Sets the back reference here and in the site writer.
    void SetDocFormatter(SXMLDocFormatter* docFormatter);

protected:
    xml_Document* mDocument;
    HORef<SXMLSiteFormatter> mSiteFormatter;
    QByteArray mDocumentName;
    SXMLDocFormatter* mDocFormatter = nullptr;
};
