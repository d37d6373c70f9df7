/*
 * Appends elements and text nodes to a document tree for the writers derived from it. Each method
 * checks its arguments inside a guard, so a failed check ends as a reported failure, with an empty
 * node where a node is returned.
 */
#include "persistence/SXMLBaseFormatter.h"

#include "foundation/cf_Failure.h"
#include "persistence/xml_Document.h"

xml_Node SXMLBaseFormatter::AddNode(const char* tag, const QString& text, const xml_Node& parent) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!mDocument || !tag || parent.isEmpty());
        const xml_Node element = parent.appendElement(QString::fromLatin1(tag));
        CF_FAIL_IF(element.isEmpty());
        // Only a null text leaves the element without a text child; an empty one still goes to
        // AddTextNode.
        if (!text.isNull())
            AddTextNode(text, element);
        return element;
    });
}

xml_Node SXMLBaseFormatter::AddNode(const char* tag, QByteArrayView markup, const xml_Node& parent) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!mDocument || !tag || parent.isEmpty());
        const xml_Node element = parent.appendElement(tag, markup);
        CF_FAIL_IF(element.isEmpty());
        return element;
    });
}

void SXMLBaseFormatter::AddTextNode(const QString& text, const xml_Node& parent) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(text.isNull() || parent.isEmpty());
        CF_FAIL_IF(parent.appendText(text).isEmpty());
    });
}
