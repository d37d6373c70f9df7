#pragma once

#include <memory>
#include <optional>

#include <pugixml.hpp>

#include <QByteArrayView>

#include "persistence/xml_Node.h"

class xml_Tree;

// A walk position over the elements of one run of siblings, for the readers' field after field
// reading. It reads a well-formed field (the element named so, holding just its value) with few
// tree calls and no handle copies; anything else is left to the full reads of SXMLDocParser, which
// log and count the failure. Navigation matches xml_Node's stepping.
class SXMLFieldCursor
{
public:
    SXMLFieldCursor() = default;
    // At the node (an element, or the end for an empty handle).
    explicit SXMLFieldCursor(const xml_Node& node);

    [[nodiscard]] bool atEnd() const { return mType == pugi::node_null; }
    // A handle on the position; empty at the end.
    [[nodiscard]] xml_Node node() const;

    // Whether the position is an element named exactly so, letter case included.
    [[nodiscard]] bool hasExactName(const char* name) const;

    // Whether the element at the position has an element among its children.
    [[nodiscard]] bool hasChildElement() const;

    // To the next element of the run; to the first child element.
    void next();
    void enter();
    // How many elements the run holds from the position on.
    [[nodiscard]] int elementsLeft() const;

    // The value of the element at the position when it is named so (letter case aside) and holds
    // what the full read would accept without a failure; nothing otherwise. The position stays.
    [[nodiscard]] std::optional<int> quickInt(const char* name) const;
    [[nodiscard]] std::optional<double> quickFloat(const char* name) const;
    // The markup of the element's sole text node, viewed in place; nothing for an empty element or
    // one with other content.
    [[nodiscard]] std::optional<QByteArrayView> quickMarkup(const char* name) const;
    // The same when the markup holds no references: that markup is the text itself.
    [[nodiscard]] std::optional<QByteArrayView> quickText(const char* name) const;

    // Whether the element at the position is named so (as quick reads ask) and has no children.
    [[nodiscard]] bool isBare(const char* name) const;

    // The number texts as the readers read them; nothing for a text that is no number.
    [[nodiscard]] static std::optional<int> IntOf(QByteArrayView text);
    [[nodiscard]] static std::optional<double> FloatOf(QByteArrayView text);

private:
    // Moves the node on to the first element among itself and its following siblings, or to null when
    // there is none; its type.
    static pugi::xml_node_type ToElement(pugi::xml_node& node);
    // Whether the element at the position is named so and its first child is a text node, which
    // `text` then holds.
    [[nodiscard]] bool textChild(const char* name, pugi::xml_node& text) const;
    // The number of a text node's markup, with a short cut for plain digits.
    [[nodiscard]] static std::optional<int> IntOfMarkup(const char* markup);

    std::shared_ptr<xml_Tree> mTree;
    pugi::xml_node mNode;
    // Kept with the node: asking the tree costs a call.
    pugi::xml_node_type mType = pugi::node_null;
    // Detached nodes (see xml_Tree) have no siblings.
    bool mDetached = false;
};
