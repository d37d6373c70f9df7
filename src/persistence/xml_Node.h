#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantMap>

#include "persistence/xml_Tree.h"

class xml_MarkupWriter;

// A handle on one node of an XML tree, possibly empty. Copies share the node; the tree lives as long as
// any handle on one of its nodes. Text nodes and attribute values are stored as markup: `getData` of a
// text node gives the text as it is written (references undecoded), `getText` the text it stands for.
class xml_Node
{
public:
    // Node types as `getNodeType` reports them; every other kind is kOther.
    enum NodeType : int
    {
        kDocument = 1,
        kElement = 2,
        kProcessingInstruction = 4,
        kText = 6,
        kEntity = 9,
        kEntityReference = 10,
        kOther = 255
    };

    xml_Node();
    xml_Node(std::shared_ptr<xml_Tree> tree, pugi::xml_node node);
    // A new detached "dict" element holding the dictionary in the XML property-list form.
    explicit xml_Node(const QVariantMap& dictionary);
    xml_Node(const xml_Node&) = default;
    xml_Node& operator=(const xml_Node&) = default;
    virtual ~xml_Node();

    bool isEmpty() const { return !treeAsIs(); }
    bool isSameNode(const xml_Node& other) const;

    xml_Node getFirstChild() const;
    xml_Node getNextSibling() const;
    xml_Node getParent() const;
    // Empty when the index is not below the child count.
    xml_Node getChildAtIndex(int index) const;
    // The first element child named exactly so (letter case counts).
    xml_Node getChildWithTag(const QString& name) const;
    int getChildCount() const;
    // Move this handle to its first child element, or to the next sibling that is an element; it
    // becomes empty when there is none. The cheap way for readers to walk a run of elements.
    void stepToFirstChildElement();
    void stepToNextElement();

    // Appends the node as the last child; a node attached elsewhere moves here.
    bool appendChild(const xml_Node& node) const;
    // A new element or text node (markup, escaped by the caller) made as the last child of this
    // element; an empty handle when this is no element or the name no XML name.
    xml_Node appendElement(const QString& name) const;
    xml_Node appendText(const QString& markup) const;
    // The same for a UTF-8 name and markup, stored without string conversions; the element gets the
    // markup as its text when there is any.
    xml_Node appendElement(const char* name, QByteArrayView markup = {}) const;
    xml_Node appendUtf8Text(QByteArrayView markup) const;
    // Appends the elements of a complete writer (see xml_Tree::appendMarkup); false when this is no
    // element or the writer is incomplete.
    bool appendMarkup(const xml_MarkupWriter& markup) const;
    void removeFromParent() const;

    int getNodeType() const;
    // The element's name; null for anything but an element.
    QString getNodeName() const;
    // True for an element whose name equals the given one without regard to letter case.
    bool isNamed(const QString& name) const;
    bool isNamed(const char* name) const;
    // Element name, text as stored, or instruction target.
    QString getData() const;
    // A text node's stored markup as UTF-8, viewed in place (valid while the node is unchanged); empty
    // for any other node.
    QByteArrayView getMarkup() const;
    // The markup of the first child when that is a text node, viewed in place; nothing otherwise.
    std::optional<QByteArrayView> getFirstChildMarkup() const;
    // The text the node stands for: a text node's text with its references decoded; for an element or
    // a document the decoded text of all text nodes below it, in order.
    QString getText() const;
    // Attribute name -> value (decoded); empty for anything but an element, never null.
    QVariantMap getAttributes() const;

    pugi::xml_node getCFNode() const;
    // The subtree as XML bytes.
    QByteArray getXMLData() const;
    // The subtree read as a property list; empty unless it is a "dict" element (`ok` tells which).
    QVariantMap getPlistDictionary(bool* ok = nullptr) const;

    // XPath 1.0 evaluated with this node as context: the element and text nodes selected, in document
    // order. String comparisons inside the expression see text as it is stored (markup).
    std::vector<xml_Node> selectNodes(const QString& xpath) const;
    xml_Node selectNode(const QString& xpath) const;

    QString Description() const;
    void DumpToConsole() const;

protected:
    friend class xml_DOMImpl;
    friend class SXMLFieldCursor;

    // The node brought up to date after a move to another tree, its tree settled (see
    // xml_Tree::settle): for everything that walks or reads below the node. Inline: every call passes
    // here, and a tree rarely has upkeep to do.
    pugi::xml_node node() const
    {
        upkeep(true);
        return mTree ? mNode : pugi::xml_node();
    }
    const std::shared_ptr<xml_Tree>& tree() const
    {
        upkeep(true);
        return mTree;
    }
    // The same with unparsed runs left as they are: for what adds to the tree, prints it, or asks a
    // node about itself.
    pugi::xml_node nodeAsIs() const
    {
        upkeep(false);
        return mTree ? mNode : pugi::xml_node();
    }
    const std::shared_ptr<xml_Tree>& treeAsIs() const
    {
        upkeep(false);
        return mTree;
    }

private:
    // Moves to the node, or makes the handle empty when it is null.
    void moveTo(pugi::xml_node node);
    void upkeep(bool settle) const
    {
        if (!mTree || !mTree->needsUpkeep())
            return;
        if (mTree->hasMovedNodes())
            xml_Tree::Resolve(mTree, mNode);
        if (settle && mTree)
            mTree->settle();
    }

    mutable std::shared_ptr<xml_Tree> mTree;
    mutable pugi::xml_node mNode;
};
