/*
 * Loads XML files into pugixml trees and answers questions about their nodes. ReadDocument turns a
 * file into a tree, converting its encoding where needed, and FromDocument wraps the tree's root;
 * navigation and XPath calls then wrap what they find together with the same shared document. The
 * typed readers take the node's text through GetStringValue and hand its UTF-8 bytes to the
 * parsing helpers at the top. A failed check leaves the guarded block with an empty or zero
 * fallback, while a child, sibling or attribute that is merely absent gives an empty node without
 * failing.
 */
#include "persistence/corvane/cxd_Node.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <cmath>
#include <limits>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/xml_PagePool.h"
#include "platform/RegularFile.h"

namespace {

// Colour i starts at character i × 10 of the text, so the third colour starts at 20.
constexpr qsizetype kColorFieldWidth = 10;
// Just this many leading bytes are searched for the XML declaration.
constexpr qsizetype kDeclarationLength = 256;

QString Text(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

// Leading white space as the platform's string readings skip it.
qsizetype SkipSpace(const QByteArray& text, qsizetype at = 0)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    while (at < text.size() && (text.at(at) == ' ' || (text.at(at) >= '\t' && text.at(at) <= '\r')))
        ++at;
    return at;
}

// A decimal integer after white space and an optional sign, as far as digits go; 0 without digits and
// the type's limit past it.
template <class T> T IntegerReading(const QByteArray& text)
{
    qsizetype at = SkipSpace(text);
    bool negative = false;
    if (at < text.size() && (text.at(at) == '+' || text.at(at) == '-'))
        negative = text.at(at++) == '-';
    T value = 0;
    for (; at < text.size() && text.at(at) >= '0' && text.at(at) <= '9'; ++at) {
        const int digit = text.at(at) - '0';
        // Tested before multiplying, because signed overflow is undefined. For 32 bits, 214748364
        // followed by 7 still fits, as (2147483647 - 7) / 10 is 214748364; followed by 8 the bound
        // drops to 214748363 and the limit is returned.
        if (!negative && value > (std::numeric_limits<T>::max() - digit) / 10)
            return std::numeric_limits<T>::max();
        // Negative values are built downwards from 0 rather than negated at the end, so the lowest
        // value, whose magnitude has no positive counterpart, can be reached.
        if (negative && value < (std::numeric_limits<T>::min() + digit) / 10)
            return std::numeric_limits<T>::min();
        value = T(value * 10 + (negative ? -digit : digit));
    }
    return value;
}

double DoubleReading(const QByteArray& text)
{
    qsizetype at = SkipSpace(text);
    // std::from_chars accepts neither leading white space nor a plus sign, so both are stepped
    // over first. It also ignores the locale, which keeps the point as decimal separator
    // everywhere.
    if (at < text.size() && text.at(at) == '+')
        ++at;
    double value = 0.0;
    const char* begin = text.constData() + at;
    const auto [end, error] = std::from_chars(begin, text.constData() + text.size(), value);
    if (end == begin)
        return 0.0;
    if (error == std::errc::result_out_of_range)
        return std::signbit(value) ? -HUGE_VAL : HUGE_VAL;
    return value;
}

// True for a text beginning (after white space, a sign and zeros) with Y, y, T, t or a digit 1 to 9.
bool BoolReading(const QByteArray& text)
{
    qsizetype at = SkipSpace(text);
    if (at < text.size() && (text.at(at) == '+' || text.at(at) == '-'))
        ++at;
    // Zeros are passed over so that the first significant character decides: "007" is true, while
    // "0" and "0.5" are false.
    while (at < text.size() && text.at(at) == '0')
        ++at;
    if (at >= text.size())
        return false;
    const char first = text.at(at);
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

// An integer in C "%i" form: decimal, hexadecimal after "0x", octal after a leading 0. None without
// digits.
std::optional<uint32_t> CIntegerReading(const QByteArray& text)
{
    qsizetype at = SkipSpace(text);
    bool negative = false;
    if (at < text.size() && (text.at(at) == '+' || text.at(at) == '-'))
        negative = text.at(at++) == '-';
    int base = 10;
    if (at < text.size() && text.at(at) == '0') {
        // The position stays on the 0, so a lone "0" still counts as having digits. "0x" without a
        // hexadecimal digit after it also stays octal and reads as 0.
        base = 8;
        if (at + 2 < text.size() && (text.at(at + 1) == 'x' || text.at(at + 1) == 'X') &&
            std::isxdigit(static_cast<unsigned char>(text.at(at + 2)))) {
            base = 16;
            at += 2;
        }
    }
    uint64_t value = 0;
    bool digits = false;
    for (; at < text.size(); ++at) {
        const char c = text.at(at);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            break;
        digits = true;
        // The cap is 2^60 - 1, the largest value that can still be multiplied by 16 and have 15
        // added within 64 bits, so long digit runs cannot overflow.
        value = std::min<uint64_t>(value * uint64_t(base) + uint64_t(digit), UINT64_MAX / 16);
    }
    if (!digits)
        return std::nullopt;
    // The low 32 bits are kept, so "-1" gives 0xFFFFFFFF.
    return uint32_t(negative ? uint64_t(0) - value : value);
}

// Every text below an element, in document order.
QString JoinedText(const pugi::xml_node& node)
{
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return Text(node.value());
    QString text;
    // Walks the subtree without recursion, so deep nesting costs no call stack. An element with
    // "x", a child holding "y", then "z" gives "xyz".
    for (pugi::xml_node at = node.first_child(); at;) {
        if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata)
            text += Text(at.value());
        if (at.first_child()) {
            at = at.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a following sibling, but stops at the starting node;
        // without that stop the walk would run on into the text after the element.
        while (at && !at.next_sibling() && at != node)
            at = at.parent();
        if (!at || at == node)
            break;
        at = at.next_sibling();
    }
    return text;
}

// The encoding an XML declaration names; empty when there is none.
QByteArray DeclaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    // Latin-1 maps every byte to one character, so the declaration can be searched before the
    // encoding is known. A UTF-16 file does not match, because of the zero bytes between its
    // characters, and is left to the parser's own detection.
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.left(kDeclarationLength)));
    // Lower case, because the list of encodings in ReadDocument is compared exactly.
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

} // namespace

cxd_Node::~cxd_Node() = default;

// Returns null when the file cannot be opened or holds no root element. In that case damaged stays
// false, so callers must test the pointer first.
std::shared_ptr<pugi::xml_document> cxd_Node::ReadDocument(const QUrl& url, bool* damaged)
{
    return CF_GUARDED(std::shared_ptr<pugi::xml_document>(), [&] {
        if (damaged)
            *damaged = false;
        CF_FAIL_IF(url.isEmpty() || !url.isLocalFile());
        QFile file(url.toLocalFile());
        CF_FAIL_IF(!pf::RegularFile::open(file));
        QByteArray bytes = file.readAll();
        pugi::xml_encoding encoding = pugi::encoding_auto;
        const QByteArray declared = DeclaredEncoding(bytes);
        static const QList<QByteArray> kParsedAsIs = {
            "utf-8", "utf8", "utf-16", "utf-16le", "utf-16be", "utf-32", "iso-8859-1", "latin1", "latin-1"};
        // A missing declaration or a listed name leaves the bytes as they are, for pugixml to
        // detect the encoding.
        if (!declared.isEmpty() && !kParsedAsIs.contains(declared)) {
            QStringDecoder decoder(declared.constData());
            if (decoder.isValid()) {
                bytes = QString(decoder(bytes)).toUtf8();
                // The converted text still carries a declaration naming the old encoding, so the
                // parser is told the real one outright.
                encoding = pugi::encoding_utf8;
            } else {
                // An encoding Qt has no decoder for is reported but does not end the reading; the
                // bytes are parsed unconverted.
                CReportError::ReportError(__FILE__, __LINE__);
            }
        }
        // One allocator serves every tree of the program, installed before the first one exists.
        xml_PagePool::Install();
        auto document = std::make_shared<pugi::xml_document>();
        // load_buffer works on its own copy, so the tree does not depend on the byte array
        // afterwards. The default options drop comments, processing instructions and text made up
        // of white space alone, so none of these appear among the nodes.
        const pugi::xml_parse_result result = document->load_buffer(
            bytes.constData(), std::size_t(bytes.size()), pugi::parse_default, encoding);
        // The root element decides about success, not the parse result, so that a tree cut short
        // can still be used.
        CF_FAIL_IF(!document->document_element());
        if (!result && damaged)
            *damaged = true;
        return document;
    });
}

cxd_Node cxd_Node::Create(const QUrl& url)
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(url.isEmpty());
        // Passing null means the caller is not told of damage: a tree that breaks off is accepted
        // like a whole one.
        std::shared_ptr<pugi::xml_document> document = ReadDocument(url, nullptr);
        CF_FAIL_IF(!document);
        return FromDocument(std::move(document));
    });
}

cxd_Node cxd_Node::FromDocument(std::shared_ptr<pugi::xml_document> document)
{
    // Taken before the pointer is moved away. The document must not be null, as it is dereferenced
    // here.
    const pugi::xpath_node node(*document);
    return cxd_Node(std::move(document), node);
}

cf_AutoRef<QString> cxd_Node::GetStringValue() const
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(IsEmpty());
        if (mNode.attribute())
            return cf_AutoRef<QString>(Text(mNode.attribute().value()));
        return cf_AutoRef<QString>(JoinedText(mNode.node()));
    });
}

QVariant cxd_Node::GetObjectValue() const
{
    return CF_GUARDED(QVariant(), [&] {
        CF_FAIL_IF(IsEmpty());
        // The variant holds a string, even where the text is a number.
        return QVariant(*GetStringValue());
    });
}

double cxd_Node::GetDoubleValue() const
{
    return CF_GUARDED(0.0, [&] {
        CF_FAIL_IF(IsEmpty());
        return DoubleReading(GetStringValue()->toUtf8());
    });
}

float cxd_Node::GetFloatValue() const
{
    return CF_GUARDED(0.0f, [&] {
        CF_FAIL_IF(IsEmpty());
        return float(DoubleReading(GetStringValue()->toUtf8()));
    });
}

int8_t cxd_Node::GetInt8Value() const
{
    return CF_GUARDED(int8_t(0), [&] {
        CF_FAIL_IF(IsEmpty());
        // Read as 32 bits and then cut to the low 8, so "300" gives 44 and does not stop at 127.
        return int8_t(IntegerReading<int32_t>(GetStringValue()->toUtf8()));
    });
}

int16_t cxd_Node::GetInt16Value() const
{
    return CF_GUARDED(int16_t(0), [&] {
        CF_FAIL_IF(IsEmpty());
        // Narrowed in the same way: "70000" gives 4464.
        return int16_t(IntegerReading<int32_t>(GetStringValue()->toUtf8()));
    });
}

int32_t cxd_Node::GetInt32Value() const
{
    return CF_GUARDED(int32_t(0), [&] {
        CF_FAIL_IF(IsEmpty());
        return IntegerReading<int32_t>(GetStringValue()->toUtf8());
    });
}

int64_t cxd_Node::GetInt64Value() const
{
    return CF_GUARDED(int64_t(0), [&] {
        CF_FAIL_IF(IsEmpty());
        return IntegerReading<int64_t>(GetStringValue()->toUtf8());
    });
}

bool cxd_Node::GetBoolValue() const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(IsEmpty());
        return BoolReading(GetStringValue()->toUtf8());
    });
}

cf_AutoRef<QString> cxd_Node::GetLocalName() const
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(IsEmpty());
        const QString name = *GetName();
        // Without a colon indexOf gives -1, so mid starts at 0 and the whole name is returned.
        return cf_AutoRef<QString>(name.mid(name.indexOf(u':') + 1));
    });
}

cf_AutoRef<QString> cxd_Node::GetName() const
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(IsEmpty());
        return cf_AutoRef<QString>(Text(mNode.attribute() ? mNode.attribute().name() : mNode.node().name()));
    });
}

// Counts direct children of any kind, text included. Attributes are not children, and an attribute
// node itself counts 0.
int cxd_Node::GetChildCount() const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(IsEmpty());
        int count = 0;
        for (pugi::xml_node child = mNode.node().first_child(); child; child = child.next_sibling())
            ++count;
        return count;
    });
}

QList<cxd_Node> cxd_Node::GetChildren() const
{
    return CF_GUARDED(QList<cxd_Node>(), [&] {
        CF_FAIL_IF(IsEmpty());
        QList<cxd_Node> children;
        for (pugi::xml_node child = mNode.node().first_child(); child; child = child.next_sibling())
            children.append(Wrap(child));
        return children;
    });
}

// Steps through the siblings from the first on each call, so GetChildren suits a loop over all of
// them better.
cxd_Node cxd_Node::GetChildAtIndex(int index) const
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(IsEmpty());
        if (index < 0)
            return cxd_Node();
        pugi::xml_node child = mNode.node().first_child();
        for (int i = 0; child && i < index; ++i)
            child = child.next_sibling();
        return child ? Wrap(child) : cxd_Node();
    });
}

cxd_Node cxd_Node::GetNextNode() const
{
    return CF_GUARDED(cxd_Node(), [&] {
        // pugixml gives no tree node for an attribute, so calling this on one fails.
        CF_FAIL_IF(IsEmpty() || !mNode.node());
        pugi::xml_node at = mNode.node();
        if (at.first_child())
            return Wrap(at.first_child());
        // Without children, the next node is the sibling after this node or after its nearest
        // ancestor that has one. The walk is not confined to the starting element; it goes on to
        // the end of the document.
        while (at && !at.next_sibling())
            at = at.parent();
        return at ? Wrap(at.next_sibling()) : cxd_Node();
    });
}

cxd_Node cxd_Node::GetPrevNode() const
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(IsEmpty() || !mNode.node());
        pugi::xml_node at = mNode.node();
        if (!at.previous_sibling()) {
            const pugi::xml_node parent = at.parent();
            // The document node itself is never returned, so a backward walk ends at the first
            // node below it.
            return parent && parent.type() != pugi::node_document ? Wrap(parent) : cxd_Node();
        }
        at = at.previous_sibling();
        // The node just before this one is the deepest last descendant of the previous sibling,
        // not the sibling itself, unless that has no children.
        while (at.last_child())
            at = at.last_child();
        return Wrap(at);
    });
}

cxd_Node cxd_Node::GetNextSibling() const
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(IsEmpty() || !mNode.node());
        const pugi::xml_node next = mNode.node().next_sibling();
        return next ? Wrap(next) : cxd_Node();
    });
}

cxd_Node cxd_Node::GetAttributeWithTag(const QString& name) const
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(IsEmpty() || mNode.node().type() != pugi::node_element || name.isEmpty());
        const pugi::xml_attribute attribute = mNode.node().attribute(name.toUtf8().constData());
        // The owning element goes along with the attribute, so that XPath can step from the
        // attribute to its parent.
        return attribute ? Wrap(pugi::xpath_node(attribute, mNode.node())) : cxd_Node();
    });
}

QList<cxd_Node> cxd_Node::NodesForXPath(const QString& query, bool* failed) const
{
    // Set before any check and cleared just before the result is returned, so an early exit counts
    // as a failure. An empty list with failed false means that nothing matched.
    if (failed)
        *failed = true;
    return CF_GUARDED(QList<cxd_Node>(), [&] {
        CF_FAIL_IF(query.isEmpty());
        CF_FAIL_IF(IsEmpty());
        const pugi::xpath_query compiled(query.toUtf8().constData());
        CF_FAIL_IF(!compiled);
        const pugi::xpath_node_set set = compiled.evaluate_node_set(mNode);
        QList<cxd_Node> nodes;
        nodes.reserve(qsizetype(set.size()));
        for (const pugi::xpath_node& node : set)
            nodes.append(Wrap(node));
        if (failed)
            *failed = false;
        return nodes;
    });
}

cxd_Node cxd_Node::NodeForXPath(const QString& query, int index) const
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(IsEmpty() || query.isEmpty());
        bool failed = false;
        // The whole query runs on each call, so a loop over the matches should call NodesForXPath
        // once instead.
        const QList<cxd_Node> nodes = NodesForXPath(query, &failed);
        CF_FAIL_IF(failed);
        return index >= 0 && index < nodes.size() ? nodes.at(index) : cxd_Node();
    });
}

// The name is compared with any prefix included, and the index counts just the children of that
// name: index 1 is the second such child, whatever stands between.
cxd_Node cxd_Node::GetNamedChildNode(const QString& name, int index) const
{
    return CF_GUARDED(cxd_Node(), [&] {
        CF_FAIL_IF(IsEmpty() || name.isEmpty());
        if (index < 0)
            return cxd_Node();
        const QByteArray wanted = name.toUtf8();
        int seen = 0;
        for (pugi::xml_node child = mNode.node().child(wanted.constData()); child;
             child = child.next_sibling(wanted.constData()))
            if (seen++ == index)
                return Wrap(child);
        return cxd_Node();
    });
}

cf_AutoRef<QList<QColor>> cxd_Node::GetColorTableValue() const
{
    return CF_GUARDED(cf_AutoRef<QList<QColor>>(), [&] {
        CF_FAIL_IF(IsEmpty());
        const cxd_Node size = GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kColorTableSizeTag), 0);
        CF_FAIL_IF(size.IsEmpty());
        const cxd_Node colors = GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kColorTableColorsTag), 0);
        CF_FAIL_IF(colors.IsEmpty());
        const cf_AutoRef<QString> text = colors.GetStringValue();
        CF_FAIL_IF(!text);
        // One byte for each character, so that field offsets in bytes equal offsets in characters.
        const QByteArray fields = text->toLatin1();
        const int count = size.GetInt32Value();
        QList<QColor> table;
        for (int i = 0; i < count; ++i) {
            const qsizetype start = qsizetype(i) * kColorFieldWidth;
            // A field starting beyond the text fails the whole table, and no partial list is
            // returned. A count of 0 or less gives an empty table.
            CF_FAIL_IF(start > fields.size());
            std::optional<uint32_t> value = CIntegerReading(fields.mid(start, kColorFieldWidth));
            if (!value) {
                CReportError::ReportError(__FILE__, __LINE__);
                // A field without digits becomes transparent black and is not skipped, so the
                // later colours keep their index.
                value = 0;
            }
            const uint32_t abgr = *value;
            // Red is the lowest byte and alpha the highest: 0xFF336699 gives red 0x99 (0.6), green
            // 0x66 (0.4), blue 0x33 (0.2) and full alpha.
            table.append(QColor::fromRgbF(float(abgr & 0xFF) / 255.0f, float((abgr >> 8) & 0xFF) / 255.0f,
                                          float((abgr >> 16) & 0xFF) / 255.0f, float(abgr >> 24) / 255.0f));
        }
        return cf_AutoRef<QList<QColor>>(table);
    });
}
