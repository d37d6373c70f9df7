/*
 * Implements the node handle on top of pugixml and xml_Tree. Methods first fetch their node
 * through an accessor that does pending upkeep: node() and tree() also settle unparsed runs, as
 * walking or reading below a node requires, while nodeAsIs() and treeAsIs() leave those runs alone
 * for appending, printing or asking about the node itself. After any of these calls mTree and
 * mNode are current and may be used directly. Most failures end in the fallback value given to
 * CF_GUARDED, such as an empty handle, so callers test the result.
 */
#include "persistence/xml_Node.h"

#include <cstring>

#include <QDebug>

#include "foundation/cf_Failure.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Text.h"
#include "persistence/xml_Tree.h"

xml_Node::xml_Node() = default;

xml_Node::xml_Node(std::shared_ptr<xml_Tree> tree, pugi::xml_node node)
{
    // Tree and node are set together or not at all. isEmpty looks only at the tree, so a tree kept
    // with a null node would pass for a usable handle.
    if (tree && node) {
        mTree = std::move(tree);
        mNode = node;
    }
}

xml_Node::xml_Node(const QVariantMap& dictionary) : xml_Node(xml_DOMImpl::CreateXMLTree(dictionary)) {}

xml_Node::~xml_Node() = default;

bool xml_Node::isSameNode(const xml_Node& other) const
{
    // Compares the nodes themselves, not their content, after both handles have caught up with
    // moves. Two empty handles count as the same node.
    return nodeAsIs() == other.nodeAsIs();
}

xml_Node xml_Node::getFirstChild() const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty());
        return xml_Node(tree(), tree()->firstChildOf(node()));
    });
}

xml_Node xml_Node::getNextSibling() const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty());
        return xml_Node(tree(), tree()->nextSiblingOf(node()));
    });
}

xml_Node xml_Node::getParent() const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty());
        return xml_Node(tree(), tree()->parentOf(node()));
    });
}

int xml_Node::getChildCount() const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(isEmpty());
        int count = 0;
        // Only the first step goes through the tree. The holder of detached nodes is the
        // document's first child, so plain sibling steps from a later child cannot run into it.
        for (pugi::xml_node child = tree()->firstChildOf(node()); child; child = child.next_sibling())
            ++count;
        return count;
    });
}

void xml_Node::moveTo(pugi::xml_node node)
{
    mNode = node;
    // Dropping the tree keeps the rule that an empty handle has neither part; it also frees the
    // tree if this was the last handle on it.
    if (!node)
        mTree.reset();
}

void xml_Node::stepToFirstChildElement()
{
    // The call also does the upkeep, which is why mTree and mNode can be read directly below.
    if (!tree())
        return;
    pugi::xml_node child = mTree->firstChildOf(mNode);
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    moveTo(child);
}

void xml_Node::stepToNextElement()
{
    if (!tree())
        return;
    // Starts from the current node's sibling, so text and comments between elements are passed
    // over. At the end of the run the handle becomes empty, which ends a reader's loop.
    pugi::xml_node next = mTree->nextSiblingOf(mNode);
    while (next && next.type() != pugi::node_element)
        next = next.next_sibling();
    moveTo(next);
}

xml_Node xml_Node::getChildAtIndex(int index) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(isEmpty());
        pugi::xml_node child = tree()->firstChildOf(node());
        // Counts from the first child on each call, so a loop over all indexes takes quadratic
        // time; the step methods avoid that. Children of every kind count, text included.
        for (int i = 0; child && i < index; ++i)
            child = child.next_sibling();
        // A negative index takes no step in the loop and would otherwise yield the first child.
        return index < 0 ? xml_Node() : xml_Node(tree(), child);
    });
}

xml_Node xml_Node::getChildWithTag(const QString& name) const
{
    return xml_DOMImpl::GetChildXMLTreeWithTag(*this, name);
}

bool xml_Node::appendChild(const xml_Node& child) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(isEmpty() || child.isEmpty());
        // Both trees are passed because the child may belong to another one. Other handles on a
        // moved node catch up at their next access, through xml_Tree::Resolve.
        CF_FAIL_IF(!xml_Tree::Append(treeAsIs(), nodeAsIs(), child.treeAsIs(), child.nodeAsIs()));
        return true;
    });
}

xml_Node xml_Node::appendElement(const QString& name) const
{
    return CF_GUARDED(xml_Node(), [&] {
        const pugi::xml_node parent = nodeAsIs();
        // A null node has a type of its own, so this check turns away empty handles too.
        CF_FAIL_IF(parent.type() != pugi::node_element);
        const pugi::xml_node element = xml_Tree::AppendElement(parent, name);
        CF_FAIL_IF(!element);
        return xml_Node(mTree, element);
    });
}

xml_Node xml_Node::appendElement(const char* name, QByteArrayView markup) const
{
    return CF_GUARDED(xml_Node(), [&] {
        const pugi::xml_node parent = nodeAsIs();
        CF_FAIL_IF(parent.type() != pugi::node_element);
        const pugi::xml_node element = xml_Tree::AppendElement(parent, name);
        CF_FAIL_IF(!element);
        // Without markup the element stays childless, whereas appendUtf8Text hands even an empty
        // text on to AppendText.
        if (!markup.isEmpty())
            xml_Tree::AppendText(element, markup);
        return xml_Node(mTree, element);
    });
}

xml_Node xml_Node::appendUtf8Text(QByteArrayView markup) const
{
    return CF_GUARDED(xml_Node(), [&] {
        const pugi::xml_node parent = nodeAsIs();
        CF_FAIL_IF(parent.type() != pugi::node_element);
        return xml_Node(mTree, xml_Tree::AppendText(parent, markup));
    });
}

xml_Node xml_Node::appendText(const QString& markup) const
{
    return CF_GUARDED(xml_Node(), [&] {
        const pugi::xml_node parent = nodeAsIs();
        CF_FAIL_IF(parent.type() != pugi::node_element);
        return xml_Node(mTree, xml_Tree::AppendText(parent, markup));
    });
}

bool xml_Node::appendMarkup(const xml_MarkupWriter& markup) const
{
    const pugi::xml_node parent = nodeAsIs();
    // The test of parent keeps an empty handle from dereferencing a null mTree. The kind of node
    // and the completeness of the writer are left to the tree.
    return parent && mTree->appendMarkup(parent, markup);
}

void xml_Node::removeFromParent() const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(isEmpty());
        tree()->detach(node());
    });
}

int xml_Node::getNodeType() const
{
    return CF_GUARDED(int(kOther), [&] {
        const pugi::xml_node n = nodeAsIs();
        CF_FAIL_IF(!n);
        switch (n.type()) {
        case pugi::node_document:
            return int(kDocument);
        case pugi::node_element:
            return int(kElement);
        // The XML declaration is reported as a processing instruction and CDATA as text; comments
        // and doctypes fall to kOther.
        case pugi::node_pi:
        case pugi::node_declaration:
            return int(kProcessingInstruction);
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return int(kText);
        default:
            return int(kOther);
        }
    });
}

QString xml_Node::getNodeName() const
{
    const pugi::xml_node n = nodeAsIs();
    return n.type() == pugi::node_element ? QString::fromUtf8(n.name()) : QString();
}

bool xml_Node::isNamed(const QString& name) const
{
    const pugi::xml_node n = nodeAsIs();
    if (name.isNull() || !n || n.type() != pugi::node_element)
        return false;
    // The names of the formats are ASCII: compared in place, without a string of the node's name.
    const char* own = n.name();
    qsizetype i = 0;
    // Stops at the end of either name or at the first character beyond ASCII on either side; a
    // differing ASCII letter ends the comparison at once.
    for (; i < name.size() && own[i] && uchar(own[i]) < 0x80 && name[i].unicode() < 0x80; ++i)
        if (QChar(char16_t(uchar(own[i]))).toLower() != name[i].toLower())
            return false;
    if (i == name.size() && !own[i])
        return true;
    // Reached when the loop stopped early. If a character beyond ASCII stopped it, the whole names
    // are compared again as Unicode; otherwise one name is merely longer, as with Site and Sites,
    // and they differ.
    return (i < name.size() && name[i].unicode() >= 0x80) || uchar(own[i]) >= 0x80
               ? QString::fromUtf8(own).compare(name, Qt::CaseInsensitive) == 0
               : false;
}

bool xml_Node::isNamed(const char* name) const
{
    const pugi::xml_node n = nodeAsIs();
    if (!name || !n || n.type() != pugi::node_element)
        return false;
    const char* own = n.name();
    // Names usually match exactly, letter case included.
    if (std::strcmp(own, name) == 0)
        return true;
    // Folds A to Z only, so the result does not depend on the locale.
    const auto lower = [](uchar c) { return c >= 'A' && c <= 'Z' ? uchar(c - 'A' + 'a') : c; };
    size_t i = 0;
    for (; own[i] && name[i]; ++i) {
        const auto a = uchar(own[i]);
        const auto b = uchar(name[i]);
        if (a >= 0x80 || b >= 0x80)
            return isNamed(QString::fromUtf8(name)); // letter case beyond ASCII
        if (lower(a) != lower(b))
            return false;
    }
    return !own[i] && !name[i];
}

QByteArrayView xml_Node::getMarkup() const
{
    const pugi::xml_node n = node();
    // CDATA is left out: its value is literal text, not markup with references to decode.
    return n.type() == pugi::node_pcdata ? QByteArrayView(n.value()) : QByteArrayView();
}

std::optional<QByteArrayView> xml_Node::getFirstChildMarkup() const
{
    if (!tree())
        return std::nullopt;
    const pugi::xml_node child = mTree->firstChildOf(mNode);
    // A childless element gives a null child, whose type is not text either. So nothing means no
    // leading text node, while an empty view means one with empty text.
    if (child.type() != pugi::node_pcdata)
        return std::nullopt;
    return QByteArrayView(child.value());
}

QString xml_Node::getData() const
{
    return CF_GUARDED(QString(), [&] {
        const pugi::xml_node n = node();
        CF_FAIL_IF(!n);
        switch (n.type()) {
        case pugi::node_element:
        case pugi::node_pi:
        case pugi::node_declaration:
            return QString::fromUtf8(n.name());
        case pugi::node_document:
            // Empty but not null, unlike the result for an empty handle.
            return QStringLiteral("");
        default:
            return QString::fromUtf8(n.value());
        }
    });
}

QString xml_Node::getText() const
{
    const pugi::xml_node n = node();
    // Only ordinary text is stored as markup and needs decoding; CDATA and comments are returned
    // as they stand.
    if (n.type() != pugi::node_element && n.type() != pugi::node_document)
        return n.type() == pugi::node_pcdata ? xml_Text::Decode(n.value()) : QString::fromUtf8(n.value());
    QByteArray markup;
    // Gathers the stored markup of all text nodes first and decodes it once: x&amp; followed by a
    // child element holding y becomes x&y. CDATA below the node is not collected.
    xml_Tree::Walk(
        n,
        [&](pugi::xml_node child) {
            if (child.type() == pugi::node_pcdata)
                markup.append(child.value());
            // Keeps the walk out of the holder, so detached nodes add nothing to a document's
            // text.
            return !tree()->isHolder(child);
        },
        [](pugi::xml_node, bool) {});
    return xml_Text::Decode(markup);
}

QVariantMap xml_Node::getAttributes() const
{
    return CF_GUARDED(QVariantMap(), [&] {
        const pugi::xml_node n = nodeAsIs();
        CF_FAIL_IF(!n);
        CF_FAIL_IF(n.type() != pugi::node_element);
        QVariantMap attributes;
        // The map sorts by name, so document order is lost, and of two attributes with the same
        // name the later one wins.
        for (const pugi::xml_attribute attribute : n.attributes())
            attributes.insert(QString::fromUtf8(attribute.name()), xml_Text::Decode(attribute.value()));
        return attributes;
    });
}

pugi::xml_node xml_Node::getCFNode() const
{
    return CF_GUARDED(pugi::xml_node(), [&] {
        CF_FAIL_IF(isEmpty());
        // The raw node does not keep the tree alive: it is valid only while some handle still
        // holds that tree.
        return node();
    });
}

QByteArray xml_Node::getXMLData() const
{
    return xml_DOMImpl::CreateDataRefFromTree(*this);
}

QVariantMap xml_Node::getPlistDictionary(bool* ok) const
{
    return xml_DOMImpl::CreateDictionaryFromTree(*this, ok);
}

std::vector<xml_Node> xml_Node::selectNodes(const QString& xpath) const
{
    return CF_GUARDED(std::vector<xml_Node>(), [&] {
        CF_FAIL_IF(isEmpty());
        pugi::xpath_node_set found;
        try {
            // pugixml throws for a malformed expression and also for one that yields a number,
            // string or boolean instead of nodes.
            found = node().select_nodes(xpath.toUtf8().constData());
        } catch (const pugi::xpath_exception&) {
            CF_FAIL(); // not an XPath expression
        }
        // pugixml does not promise document order by itself, and the filter below depends on it.
        found.sort();
        // In document order the detached nodes come first: the holder is the document's first child.
        // A query from a detached node keeps them.
        std::vector<xml_Node> nodes;
        bool pastHolder = tree()->isHidden(node());
        for (const pugi::xpath_node& item : found) {
            const pugi::xml_node selected = item.node();
            // An attribute selected by the expression has no node here, so attributes drop out of
            // the result.
            if (!selected)
                continue;
            if (!pastHolder && selected.type() != pugi::node_document && tree()->isHidden(selected))
                continue;
            // The first visible node below the document proves the holder is behind, so later ones
            // skip the isHidden test. The document node precedes the holder and proves nothing.
            // For document, detached A, root B, C: A is dropped, B sets the flag and C is kept
            // unchecked.
            pastHolder = pastHolder || selected.type() != pugi::node_document;
            nodes.emplace_back(tree(), selected);
        }
        return nodes;
    });
}

xml_Node xml_Node::selectNode(const QString& xpath) const
{
    // Evaluates the full set even though only its first node is used.
    const std::vector<xml_Node> nodes = selectNodes(xpath);
    return nodes.empty() ? xml_Node() : nodes.front();
}

QString xml_Node::Description() const
{
    // Printing needs no settled tree, so showing a node for debugging does not force unparsed runs
    // to be parsed.
    return isEmpty() ? QStringLiteral("") : QString::fromUtf8(treeAsIs()->serialize(nodeAsIs()));
}

void xml_Node::DumpToConsole() const
{
    qDebug().noquote() << Description();
}
