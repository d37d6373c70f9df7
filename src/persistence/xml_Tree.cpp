#include "persistence/xml_Tree.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <QIODevice>

#include "persistence/xml_MarkupWriter.h"
#include "persistence/xml_PagePool.h"
#include "persistence/xml_Text.h"

namespace {

// Entities and character references stay in the text (no parse_escapes): the readers decode them.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                   pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments;
// Written markup is read as parsed text is, keeping the whitespace-only text that AppendText also keeps.
constexpr unsigned kFragmentOptions = kParseOptions | pugi::parse_ws_pcdata;
constexpr const char* kHolderName = "detached";

QString utf8(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

void appendAttributes(QByteArray& out, pugi::xml_node node, bool declaration, bool asStored)
{
    for (const pugi::xml_attribute attribute : node.attributes()) {
        out.append(' ').append(attribute.name()).append("=\"");
        // Output is always UTF-8, whatever the parsed declaration said.
        if (declaration && QByteArrayView(attribute.name()) == "encoding")
            out.append("UTF-8");
        else if (asStored)
            out.append(attribute.value());
        else
            xml_Text::AppendSanitized(out, attribute.value(), true);
        out.append('"');
    }
}

QByteArray withoutSequence(QByteArray text, const char* sequence, const char* replacement)
{
    return text.replace(sequence, replacement);
}

// Whether the text is in an encoding of 8-bit units, whose parse offsets and tag bytes are those of
// the bytes given.
bool byteOriented(QByteArrayView data)
{
    const QByteArrayView head = data.first(std::min<qsizetype>(data.size(), 4));
    return !head.contains('\0') && !head.startsWith("\xFE\xFF") && !head.startsWith("\xFF\xFE");
}

// Whether the text may hold a CDATA section. Looks for "[CDATA[" rather than "<![CDATA[": the search
// skips from '[' to '[', which markup seldom holds, where '<' opens every tag.
bool mayHoldCData(QByteArrayView data)
{
    return std::string_view(data.data(), size_t(data.size())).find("[CDATA[") != std::string_view::npos;
}

// What the parser found wrong, and where.
QString Described(const pugi::xml_parse_result& result)
{
    return QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(result.description())).arg(result.offset);
}

} // namespace

xml_Tree::xml_Tree()
{
    xml_PagePool::Install();
    makeHolder();
}

void xml_Tree::makeHolder()
{
    mHolder = mDocument.prepend_child(pugi::node_element);
    mHolder.set_name(kHolderName);
}

std::shared_ptr<xml_Tree> xml_Tree::Parse(QByteArrayView data, QString* error, ParseMode mode)
{
    auto tree = std::make_shared<xml_Tree>();
    tree->mSanitized = false;
    pugi::xml_parse_result result = tree->load(data);
    QString problem;
    if (!result) {
        problem = Described(result);
        if (mode == ParseMode::kUpToDamage && byteOriented(data)) {
            // Read again up to the last tag that ends before the damage, so that no name, value or text
            // cut short by it enters the tree.
            const qsizetype reach = std::min<qsizetype>(qsizetype(result.offset) + 1, data.size());
            const qsizetype tagEnd = data.first(std::max<qsizetype>(reach, 0)).lastIndexOf('>');
            if (tagEnd >= 0) {
                const QByteArrayView readPart = data.first(tagEnd + 1);
                tree->load(readPart);
                const QByteArrayView lastTag =
                    readPart.sliced(std::max<qsizetype>(readPart.lastIndexOf('<'), 0));
                const bool closed = lastTag.startsWith("</") || lastTag.endsWith("/>") ||
                                    lastTag.startsWith("<?") || lastTag.startsWith("<!");
                // An element opened last has lost its content, and text cut at a '>' may be incomplete.
                if (!closed)
                    tree->dropLastNode();
                tree->mPartial = true;
                problem.clear();
            }
        }
    }
    // The walk looking for CDATA sections is skipped for the usual text that has none.
    return Finished(std::move(tree), problem, !byteOriented(data) || mayHoldCData(data), error);
}

std::shared_ptr<xml_Tree> xml_Tree::ParseInPlace(QByteArray data, QString* error)
{
    auto tree = std::make_shared<xml_Tree>();
    tree->mSanitized = false;
    const bool normalise = !byteOriented(data) || mayHoldCData(data);
    tree->mBuffer = std::move(data);
    const pugi::xml_parse_result result = tree->mDocument.load_buffer_inplace(
        tree->mBuffer.data(), size_t(tree->mBuffer.size()), kParseOptions, pugi::encoding_auto);
    return Finished(std::move(tree), result ? QString() : Described(result), normalise, error);
}

std::shared_ptr<xml_Tree> xml_Tree::Finished(std::shared_ptr<xml_Tree> tree, QString problem, bool normalise,
                                             QString* error)
{
    if (problem.isEmpty()) {
        int elements = 0;
        for (const pugi::xml_node child : tree->mDocument.children()) {
            if (child.type() == pugi::node_element)
                ++elements;
            else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                problem = QStringLiteral("text outside the root element");
        }
        if (elements != 1 && problem.isEmpty())
            problem = QStringLiteral("%1 root elements").arg(elements);
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return nullptr;
    }
    if (normalise)
        tree->normalise();
    tree->makeHolder();
    return tree;
}

pugi::xml_parse_result xml_Tree::load(QByteArrayView data)
{
    return mDocument.load_buffer(data.data(), size_t(data.size()), kParseOptions, pugi::encoding_auto);
}

// Removes the node that comes last in document order.
void xml_Tree::dropLastNode()
{
    pugi::xml_node last = mDocument;
    while (last.last_child())
        last = last.last_child();
    if (last != mDocument)
        last.parent().remove_child(last);
}

// CDATA sections become ordinary markup text, merged with the text around them.
void xml_Tree::normalise()
{
    std::vector<pugi::xml_node> sections;
    Walk(
        mDocument,
        [&](pugi::xml_node node) {
            if (node.type() == pugi::node_cdata)
                sections.push_back(node);
            return true;
        },
        [](pugi::xml_node, bool) {});
    if (sections.empty())
        return;
    std::vector<pugi::xml_node> texts;
    for (const pugi::xml_node section : sections) {
        pugi::xml_node parent = section.parent();
        pugi::xml_node text = parent.insert_child_before(pugi::node_pcdata, section);
        text.set_value(xml_Text::Escape(utf8(section.value()), false).toUtf8().constData());
        parent.remove_child(section);
    }
    Walk(
        mDocument,
        [&](pugi::xml_node node) {
            if (node.type() == pugi::node_pcdata && node.previous_sibling().type() == pugi::node_pcdata)
                texts.push_back(node);
            return true;
        },
        [](pugi::xml_node, bool) {});
    for (const pugi::xml_node text : texts) {
        pugi::xml_node previous = text.previous_sibling();
        const std::string merged = std::string(previous.value()) + text.value();
        previous.set_value(merged.c_str());
        text.parent().remove_child(text);
    }
}

bool xml_Tree::IsName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool start = c.isLetter() || c == u'_' || c == u':';
        const bool rest = start || c.isDigit() || c.isMark() || c == u'-' || c == u'.';
        if (!(i == 0 ? start : rest))
            return false;
    }
    return true;
}

pugi::xml_node xml_Tree::createElement(const QString& name)
{
    return AppendElement(mHolder, name);
}

pugi::xml_node xml_Tree::createText(const QString& markup)
{
    return AppendText(mHolder, markup);
}

pugi::xml_node xml_Tree::AppendElement(pugi::xml_node parent, const QString& name)
{
    if (!IsName(name))
        return {};
    return AppendElement(parent, name.toUtf8().constData());
}

pugi::xml_node xml_Tree::AppendText(pugi::xml_node parent, const QString& markup)
{
    return AppendText(parent, QByteArrayView(markup.toUtf8()));
}

bool xml_Tree::IsName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c) {
        const auto u = uchar(*c);
        if (u >= 0x80)
            return IsName(QString::fromUtf8(name)); // the letter classes beyond ASCII
        const bool start = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
        const bool rest = start || (u >= '0' && u <= '9') || u == '-' || u == '.';
        if (!(c == name ? start : rest))
            return false;
    }
    return true;
}

pugi::xml_node xml_Tree::AppendElement(pugi::xml_node parent, const char* name)
{
    if (!IsName(name))
        return {};
    pugi::xml_node node = parent.append_child(pugi::node_element);
    node.set_name(name);
    return node;
}

pugi::xml_node xml_Tree::AppendText(pugi::xml_node parent, QByteArrayView markup)
{
    pugi::xml_node node = parent.append_child(pugi::node_pcdata);
    QByteArray sanitized;
    const QByteArrayView stored = StoredMarkup(markup, sanitized);
    node.set_value(stored.isEmpty() ? "" : stored.data(), size_t(stored.size()));
    return node;
}

QByteArrayView xml_Tree::StoredMarkup(QByteArrayView markup, QByteArray& sanitized)
{
    // Stored up to a NUL, as a C string would be.
    const qsizetype end = markup.indexOf('\0');
    const QByteArrayView stored = markup.first(end < 0 ? markup.size() : end);
    if (xml_Text::IsPlain(stored))
        return stored;
    sanitized = xml_Text::Sanitize(stored, false);
    return sanitized;
}

bool xml_Tree::appendMarkup(pugi::xml_node parent, const xml_MarkupWriter& markup)
{
    if (!markup.isComplete() || parent.type() != pugi::node_element)
        return false;
    const QByteArrayView text = markup.markup();
    if (text.isEmpty())
        return true;
    if (!mSanitized) {
        // Printed by the careful writer, which would escape a run: parsed now. pugixml keeps its own
        // copy of the text, which the new names and values point into.
        return bool(
            parent.append_buffer(text.data(), size_t(text.size()), kFragmentOptions, pugi::encoding_utf8));
    }
    pugi::xml_node run = parent.append_child(pugi::node_pcdata);
    if (!run.set_value(text.data(), size_t(text.size()))) {
        parent.remove_child(run);
        return false;
    }
    mUnparsed.push_back(run);
    return true;
}

void xml_Tree::parseUnparsed()
{
    // Each run is parsed into a scratch element in the holder, whose children then take its place.
    const std::vector<pugi::xml_node> runs = std::exchange(mUnparsed, {});
    for (const pugi::xml_node run : runs) {
        pugi::xml_node parent = run.parent();
        pugi::xml_node scratch = mHolder.append_child(pugi::node_element);
        const pugi::char_t* text = run.value();
        scratch.append_buffer(text, std::strlen(text), kFragmentOptions, pugi::encoding_utf8);
        while (const pugi::xml_node child = scratch.first_child())
            parent.insert_move_before(child, run);
        mHolder.remove_child(scratch);
        parent.remove_child(run);
    }
}

pugi::xml_node xml_Tree::createProcessingInstruction(const QString& target, const QString& data)
{
    if (!IsName(target) || data.contains(u"?>"))
        return {};
    pugi::xml_node node = mHolder.append_child(pugi::node_pi);
    node.set_name(target.toUtf8().constData());
    node.set_value(data.toUtf8().constData());
    return node;
}

bool xml_Tree::SetAttribute(pugi::xml_node element, const QString& name, const QString& value)
{
    if (!IsName(name))
        return false;
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = element.attribute(key.constData());
    if (!attribute)
        attribute = element.append_attribute(key.constData());
    return attribute.set_value(xml_Text::Sanitize(xml_Text::Escape(value, true).toUtf8(), true).constData());
}

bool xml_Tree::SetAttributes(pugi::xml_node element, const QVariantMap& attributes)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        if (!SetAttribute(element, it.key(), it.value().toString()))
            return false;
    return true;
}

pugi::xml_node xml_Tree::parentOf(pugi::xml_node node) const
{
    const pugi::xml_node parent = node.parent();
    return parent == mHolder ? pugi::xml_node() : parent;
}

pugi::xml_node xml_Tree::firstChildOf(pugi::xml_node node) const
{
    const pugi::xml_node child = node.first_child();
    return child == mHolder ? child.next_sibling() : child;
}

pugi::xml_node xml_Tree::nextSiblingOf(pugi::xml_node node) const
{
    if (node == mHolder || node.parent() == mHolder)
        return {};
    return node.next_sibling();
}

bool xml_Tree::isHidden(pugi::xml_node node) const
{
    for (; node; node = node.parent())
        if (node == mHolder)
            return true;
    return false;
}

void xml_Tree::detach(pugi::xml_node node)
{
    if (node.parent() && node.parent() != mHolder)
        mHolder.append_move(node);
}

bool xml_Tree::Append(const std::shared_ptr<xml_Tree>& self, pugi::xml_node parent,
                      const std::shared_ptr<xml_Tree>& childTree, pugi::xml_node child)
{
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_document || child == childTree->mHolder || parent == self->mHolder)
        return false;
    if (parent.type() != pugi::node_element && parent.type() != pugi::node_document)
        return false;
    if (self == childTree) {
        for (pugi::xml_node ancestor = parent; ancestor; ancestor = ancestor.parent())
            if (ancestor == child)
                return false;
        return bool(parent.append_move(child));
    }
    // A copy takes nodes, not runs; and a tree that stops being sanitised can no longer print its runs.
    childTree->settle();
    if (!childTree->mSanitized)
        self->settle();
    childTree->detach(child);
    const pugi::xml_node copy = parent.append_copy(child);
    if (!copy)
        return false;
    self->mSanitized = self->mSanitized && childTree->mSanitized;
    std::vector<pugi::xml_node> before;
    std::vector<pugi::xml_node> after;
    auto collect = [](std::vector<pugi::xml_node>& into) {
        return [&into](pugi::xml_node node) {
            into.push_back(node);
            return true;
        };
    };
    Walk(child, collect(before), [](pugi::xml_node, bool) {});
    Walk(copy, collect(after), [](pugi::xml_node, bool) {});
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        childTree->mMoved[before[i].internal_object()] = {self, after[i]};
    return true;
}

void xml_Tree::Resolve(std::shared_ptr<xml_Tree>& tree, pugi::xml_node& node)
{
    while (tree && !tree->mMoved.empty()) {
        const auto found = tree->mMoved.find(node.internal_object());
        if (found == tree->mMoved.end())
            return;
        std::shared_ptr<xml_Tree> target = found->second.first.lock();
        node = target ? found->second.second : pugi::xml_node();
        tree = std::move(target);
    }
}

// Where serialising puts the text: a buffer, handed to the device (when there is one) each time it
// fills; a long text goes to the device as it stands rather than through the buffer.
class xml_Tree::Output
{
public:
    explicit Output(QIODevice* device) : mDevice(device) {}

    QByteArray& buffer() { return mBuffer; }
    void appendText(QByteArrayView text)
    {
        if (!mDevice || text.size() < kChunk) {
            mBuffer.append(text);
            return;
        }
        drain();
        put(text);
    }
    // Called between nodes: hands over a full buffer.
    void settle()
    {
        if (mDevice && mBuffer.size() >= kChunk)
            drain();
    }
    bool finish()
    {
        if (mDevice)
            drain();
        return !mFailed;
    }

    static constexpr qsizetype kChunk = 256 * 1024;

private:
    void drain()
    {
        put(mBuffer);
        mBuffer.truncate(0);
    }
    // The device may take part of the bytes and only refuse the rest: the rest is offered again.
    void put(QByteArrayView bytes)
    {
        while (!mFailed && !bytes.isEmpty()) {
            const qint64 written = mDevice->write(bytes.data(), bytes.size());
            if (written <= 0)
                mFailed = true;
            else
                bytes = bytes.sliced(written);
        }
    }

    QIODevice* mDevice;
    QByteArray mBuffer;
    bool mFailed = false;
};

QByteArray xml_Tree::serialize(pugi::xml_node root) const
{
    Output out(nullptr);
    // Room for the text at once: a document carrying pictures holds megabytes of it, and growing
    // the buffer step by step would copy it over and over.
    qsizetype text = 0;
    Walk(
        root,
        [&](pugi::xml_node node) {
            text += qsizetype(std::strlen(node.value()));
            return true;
        },
        [](pugi::xml_node, bool) {});
    out.buffer().reserve(text + text / 8 + 4096);
    serializeTo(root, out);
    return std::move(out.buffer());
}

bool xml_Tree::write(pugi::xml_node root, QIODevice& device) const
{
    Output out(&device);
    out.buffer().reserve(2 * Output::kChunk);
    serializeTo(root, out);
    return out.finish();
}

void xml_Tree::serializeTo(pugi::xml_node root, Output& output) const
{
    // A sanitised tree, and the unparsed runs in it, are written as they stand.
    const bool asStored = mSanitized;
    QByteArray& out = output.buffer();
    Walk(
        root,
        [&](pugi::xml_node node) {
            output.settle();
            switch (node.type()) {
            case pugi::node_document:
                return true;
            case pugi::node_element:
                if (node == mHolder)
                    return false;
                out.append('<').append(node.name());
                appendAttributes(out, node, false, asStored);
                if (node.first_child())
                    out.append('>');
                return true;
            case pugi::node_pcdata:
                if (asStored)
                    output.appendText(node.value());
                else
                    xml_Text::AppendSanitized(out, node.value(), false);
                break;
            case pugi::node_cdata:
                out.append(xml_Text::Escape(utf8(node.value()), false).toUtf8());
                break;
            case pugi::node_comment:
                out.append("<!--")
                    .append(withoutSequence(xml_Text::Sanitize(node.value(), false), "--", "- -"))
                    .append(QByteArrayView(node.value()).endsWith('-') ? " -->" : "-->");
                break;
            case pugi::node_pi:
                out.append("<?").append(node.name());
                if (*node.value())
                    out.append(' ').append(withoutSequence(node.value(), "?>", "? >"));
                out.append("?>");
                break;
            case pugi::node_declaration:
                out.append("<?xml");
                appendAttributes(out, node, true, asStored);
                out.append("?>");
                break;
            default:
                break;
            }
            return false;
        },
        [&](pugi::xml_node node, bool hadChildren) {
            output.settle();
            if (node.type() != pugi::node_element || node == mHolder)
                return;
            if (hadChildren)
                out.append("</").append(node.name()).append('>');
            else
                out.append("/>");
        });
}
