#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantMap>

class QIODevice;
class xml_MarkupWriter;

// The owner of one XML tree: a pugixml document whose text nodes and attribute values hold markup
// (references undecoded, see xml_Text), and a hidden holder element, first child of the document,
// for the nodes that are attached nowhere. Node handles share the tree, so it lives as long as any of
// them. Navigation through the operations here never sees the holder.
class xml_Tree
{
public:
    // What a parse gives for bytes that are not well-formed from start to end.
    enum class ParseMode
    {
        kWhole,     // nothing
        kUpToDamage // the tree read before the damage, marked partial, when it has its root element
    };

    xml_Tree();
    xml_Tree(const xml_Tree&) = delete;
    xml_Tree& operator=(const xml_Tree&) = delete;

    // Parses a whole document. Null, with the parser's message, when it is not well-formed (in
    // kUpToDamage mode: when not even its root element could be read).
    static std::shared_ptr<xml_Tree> Parse(QByteArrayView data, QString* error,
                                           ParseMode mode = ParseMode::kWhole);
    // Parses a whole document in its bytes, which the tree keeps: a large document is not copied. Null
    // when it is not well-formed; nothing is read up to a damage, since the parse has changed the bytes.
    static std::shared_ptr<xml_Tree> ParseInPlace(QByteArray data, QString* error);

    // Whether the tree holds only what was read before a damage in its text (see ParseMode).
    bool isPartial() const { return mPartial; }

    pugi::xml_node documentNode() const { return mDocument; }

    // New detached nodes; empty when the name is not an XML name or the data would end the instruction.
    pugi::xml_node createElement(const QString& name);
    pugi::xml_node createText(const QString& markup);
    // New nodes appended straight to an element (or the document node) of this tree; empty when the
    // parent cannot hold them or the name is not an XML name. Text is stored sanitised.
    static pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name);
    static pugi::xml_node AppendText(pugi::xml_node parent, const QString& markup);
    // The same for names and markup that are UTF-8 already: no string conversion on the way.
    static pugi::xml_node AppendElement(pugi::xml_node parent, const char* name);
    static pugi::xml_node AppendText(pugi::xml_node parent, QByteArrayView markup);
    // The markup as AppendText stores it: up to a NUL, sanitised. A view of the markup itself or of
    // `sanitized`, which holds it when sanitising changed it.
    static QByteArrayView StoredMarkup(QByteArrayView markup, QByteArray& sanitized);
    // Appends the elements of a complete writer to an element; the nodes are those that appending each
    // element and text would make. False for an incomplete writer or no element. In a sanitised tree
    // the markup is kept as a text node standing for its elements (an unparsed run), which printing
    // writes as it stands; `settle` parses the runs before anything reads the tree.
    bool appendMarkup(pugi::xml_node parent, const xml_MarkupWriter& markup);
    // Parses the unparsed runs into their elements, in place. Cheap when there are none; whatever
    // walks or reads the tree below its elements settles it first.
    void settle()
    {
        if (!mUnparsed.empty())
            parseUnparsed();
    }
    // Whether handles have upkeep to do: moved nodes to follow or runs to settle.
    bool needsUpkeep() const { return !mMoved.empty() || !mUnparsed.empty(); }
    pugi::xml_node createProcessingInstruction(const QString& target, const QString& data);
    // Sets an attribute from a platform string (stored escaped); false for a name XML cannot carry.
    static bool SetAttribute(pugi::xml_node element, const QString& name, const QString& value);
    // Sets every attribute of the dictionary, in key order; false when a name is refused.
    static bool SetAttributes(pugi::xml_node element, const QVariantMap& attributes);

    // Neighbours as callers see them: detached nodes have no parent and no siblings.
    pugi::xml_node parentOf(pugi::xml_node node) const;
    pugi::xml_node firstChildOf(pugi::xml_node node) const;
    pugi::xml_node nextSiblingOf(pugi::xml_node node) const;
    // Whether the node is attached nowhere: the holder of detached nodes or a node inside it.
    bool isHidden(pugi::xml_node node) const;
    bool isHolder(pugi::xml_node node) const { return node == mHolder; }

    // Detaches a node; it stays in this tree until appended somewhere.
    void detach(pugi::xml_node node);

    // Appends `child` (a node of `childTree`) as the last child of `parent` (a node of `self`). Within
    // one tree the node moves; from another tree it is copied and the handles on the old nodes follow
    // the copy. False when the parent cannot hold the child (or is inside it).
    static bool Append(const std::shared_ptr<xml_Tree>& self, pugi::xml_node parent,
                       const std::shared_ptr<xml_Tree>& childTree, pugi::xml_node child);

    // Brings a handle's tree and node up to date after its node moved to another tree; a node whose new
    // tree no longer exists gives an empty handle.
    static void Resolve(std::shared_ptr<xml_Tree>& tree, pugi::xml_node& node);
    // Whether a node of this tree ever moved to another one (Resolve has work to do).
    bool hasMovedNodes() const { return !mMoved.empty(); }

    // The subtree as UTF-8 XML without indentation; always well-formed markup.
    QByteArray serialize(pugi::xml_node node) const;
    // The same text written to the device as it is made: a document carrying pictures never has its
    // whole text in memory. False when the device refuses bytes.
    bool write(pugi::xml_node node, QIODevice& device) const;

    static bool IsName(const QString& name);
    static bool IsName(const char* name);

    // Pre-order walk of a subtree without recursion: `enter(node)` answers whether to visit the
    // children; `leave(node, hadChildren)` follows every node whose children were visited or skipped.
    template <class Enter, class Leave> static void Walk(pugi::xml_node root, Enter&& enter, Leave&& leave)
    {
        pugi::xml_node node = root;
        while (node) {
            if (enter(node) && node.first_child()) {
                node = node.first_child();
                continue;
            }
            leave(node, false);
            while (node != root && !node.next_sibling()) {
                node = node.parent();
                leave(node, true);
            }
            if (node == root)
                break;
            node = node.next_sibling();
        }
    }

private:
    class Output;

    void serializeTo(pugi::xml_node root, Output& out) const;
    pugi::xml_parse_result load(QByteArrayView data);
    // The root-element checks and the clean-up after a parse: the tree, or null with the problem.
    static std::shared_ptr<xml_Tree> Finished(std::shared_ptr<xml_Tree> tree, QString problem, bool normalise,
                                              QString* error);
    void dropLastNode();
    void makeHolder();
    void normalise();
    void parseUnparsed();

    // The bytes a tree parsed in place points into; they outlive the document.
    QByteArray mBuffer;
    pugi::xml_document mDocument;
    pugi::xml_node mHolder;
    bool mPartial = false;
    // Whether every text and attribute value is sanitised markup (see xml_Text::Sanitize), as in trees
    // built here, so it is written as it stands; parsed text is kept as it was read.
    bool mSanitized = true;
    // The text nodes of unparsed runs (see appendMarkup), in the order they were appended.
    std::vector<pugi::xml_node> mUnparsed;
    // Nodes that moved to another tree: old node -> its copy there.
    std::unordered_map<const void*, std::pair<std::weak_ptr<xml_Tree>, pugi::xml_node>> mMoved;
};
