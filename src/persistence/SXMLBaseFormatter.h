#pragma once

#include <QString>

#include "persistence/xml_Node.h"

class xml_Document;

// The base of the resource part's writers: the document they append to (not owned) and the two ways
// they add to it.
class SXMLBaseFormatter
{
public:
    explicit SXMLBaseFormatter(xml_Document* document) : mDocument(document) {}
    SXMLBaseFormatter(const SXMLBaseFormatter&) = delete;
    SXMLBaseFormatter& operator=(const SXMLBaseFormatter&) = delete;
    virtual ~SXMLBaseFormatter() = default;

    // A new element named tag appended to parent, holding the text (markup) when it is not null; an
    // empty node after a reported failure.
    xml_Node AddNode(const char* tag, const QString& text, const xml_Node& parent) const;
    // The same with the text given as UTF-8 markup, stored without conversion.
    xml_Node AddNode(const char* tag, QByteArrayView markup, const xml_Node& parent) const;
    // Appends a text node holding the text (markup) to parent; a null text adds nothing (reported).
    void AddTextNode(const QString& text, const xml_Node& parent) const;

protected:
    xml_Document* mDocument;
};
