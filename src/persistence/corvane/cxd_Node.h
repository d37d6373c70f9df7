#pragma once

#include <cstdint>
#include <memory>

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <pugixml.hpp>

#include "foundation/cf_AutoRef.h"

// One node of an XML document read for queries (a document, element, attribute or text node), or none:
// an empty node, which every operation treats as a failure. A node keeps its document alive, so nodes
// taken from a document stay usable while they are held; copies share the document. Typed readers
// read the node's string value as the sibling product's documents write numbers and truths.
// Documents share nothing, so each may be read on its own thread.
class cxd_Node
{
public:
    cxd_Node() = default;
    virtual ~cxd_Node();
    cxd_Node(const cxd_Node&) = default;
    cxd_Node& operator=(const cxd_Node&) = default;

    // Any XML file, for queries: an empty node when it cannot be read.
    [[nodiscard]] static cxd_Node Create(const QUrl& url);

    [[nodiscard]] bool IsEmpty() const { return !mNode; }

    // The text of the node: an attribute's value, or every text below an element joined.
    [[nodiscard]] cf_AutoRef<QString> GetStringValue() const;
    [[nodiscard]] QVariant GetObjectValue() const;
    [[nodiscard]] double GetDoubleValue() const;
    [[nodiscard]] float GetFloatValue() const;
    [[nodiscard]] int8_t GetInt8Value() const;
    [[nodiscard]] int16_t GetInt16Value() const;
    [[nodiscard]] int32_t GetInt32Value() const;
    [[nodiscard]] int64_t GetInt64Value() const;
    [[nodiscard]] bool GetBoolValue() const;

    [[nodiscard]] cf_AutoRef<QString> GetLocalName() const;
    [[nodiscard]] cf_AutoRef<QString> GetName() const;

    [[nodiscard]] int GetChildCount() const;
    [[nodiscard]] QList<cxd_Node> GetChildren() const;
    [[nodiscard]] cxd_Node GetChildAtIndex(int index) const;
    [[nodiscard]] cxd_Node GetFirstChild() const { return GetChildAtIndex(0); }
    // The next and previous node in document order, and the next sibling.
    [[nodiscard]] cxd_Node GetNextNode() const;
    [[nodiscard]] cxd_Node GetPrevNode() const;
    [[nodiscard]] cxd_Node GetNextSibling() const;
    [[nodiscard]] cxd_Node GetAttributeWithTag(const QString& name) const;

    // The nodes an XPath query selects from this node. Queries are the program's own; nothing read
    // from a document is ever made part of one.
    [[nodiscard]] QList<cxd_Node> NodesForXPath(const QString& query, bool* failed = nullptr) const;
    // The match at the index (from 0); an empty node when there are fewer.
    [[nodiscard]] cxd_Node NodeForXPath(const QString& query, int index) const;
    // The index-th child element of that name.
    [[nodiscard]] cxd_Node GetNamedChildNode(const QString& name, int index) const;

    // The colours of a colour table value: "ClrTableSize" colours in the "clr" text, ten characters
    // each holding 0xAABBGGRR in C integer form.
    [[nodiscard]] cf_AutoRef<QList<QColor>> GetColorTableValue() const;

    // The node of the platform tree; for the classes that build on this one.
    [[nodiscard]] const pugi::xpath_node& PlatformNode() const { return mNode; }
    [[nodiscard]] cxd_Node Wrap(const pugi::xpath_node& node) const { return cxd_Node(mDocument, node); }

    // Reads an XML file: declared encodings other than UTF-8, UTF-16, UTF-32 and Latin-1 are converted
    // first. A tree that breaks off is kept as far as it was read, with damaged set.
    [[nodiscard]] static std::shared_ptr<pugi::xml_document> ReadDocument(const QUrl& url, bool* damaged);
    // The node of a document read so.
    [[nodiscard]] static cxd_Node FromDocument(std::shared_ptr<pugi::xml_document> document);

protected:
    cxd_Node(std::shared_ptr<pugi::xml_document> document, pugi::xpath_node node)
        : mDocument(std::move(document)), mNode(node)
    {}

    std::shared_ptr<pugi::xml_document> mDocument;
    pugi::xpath_node mNode;
};
