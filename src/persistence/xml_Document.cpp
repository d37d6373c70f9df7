/*
 * Wraps the document node of a tree as an xml_Node and adds what concerns the document as a whole.
 * The create methods make their nodes in this document's own xml_Tree, whereas those of
 * xml_DOMImpl start a new tree per call; here too a node still has to be appended to take its
 * place. Output is passed on to xml_DOMImpl.
 */
#include "persistence/xml_Document.h"

#include "foundation/cf_Failure.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Tree.h"

xml_Document::xml_Document(const xml_Node& documentTree) : xml_Node(documentTree) {}

xml_Document::~xml_Document() = default;

// The declaration and other non-element children are passed over. A document without an element
// gives an empty handle and is no failure, unlike an empty document.
xml_Node xml_Document::getDocumentElement() const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty());
        // The document's own children are never unparsed runs: the tree need not settle.
        for (pugi::xml_node child = treeAsIs()->firstChildOf(nodeAsIs()); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                return xml_Node(treeAsIs(), child);
        return xml_Node();
    });
}

bool xml_Document::isPartial() const
{
    // The emptiness test comes first so that the tree is not consulted through an empty handle.
    return !isEmpty() && treeAsIs()->isPartial();
}

xml_Node xml_Document::createElement(const QString& name) const
{
    return createElement(name, QVariantMap());
}

xml_Node xml_Document::createElement(const char* name) const
{
    return createElement(xml_DOMImpl::ConvertToCFString(name));
}

xml_Node xml_Document::createElement(const QString& name, const QVariantMap& attributes) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty());
        const pugi::xml_node element = treeAsIs()->createElement(name);
        CF_FAIL_IF(!element);
        CF_FAIL_IF(!xml_Tree::SetAttributes(element, attributes));
        return xml_Node(treeAsIs(), element);
    });
}

xml_Node xml_Document::createTextNode(const QString& text) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty() || text.isNull());
        return xml_Node(treeAsIs(), treeAsIs()->createText(text));
    });
}

xml_Node xml_Document::createTextNode(const char* text) const
{
    // A null pointer is passed on as a null string, which createTextNode refuses.
    // ConvertToCFString would turn it into an empty string, and the call would then go ahead with
    // an empty text.
    return text ? createTextNode(xml_DOMImpl::ConvertToCFString(text)) : createTextNode(QString());
}

QByteArray xml_Document::getDataRef() const
{
    return xml_DOMImpl::CreateDataRefFromTree(*this);
}

bool xml_Document::write(QIODevice& device) const
{
    return xml_DOMImpl::WriteTreeToDevice(*this, device);
}
