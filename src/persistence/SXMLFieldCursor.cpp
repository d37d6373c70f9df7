/*
 * Steps over the elements of a pugixml tree one sibling run at a time and reads simple fields
 * straight from their text nodes. The node, its cached type and the detached flag move together:
 * next() and enter() both finish in ToElement, so the position lands on an element or on a null
 * node, which atEnd() reports. Quick reads leave the position alone and return nothing for
 * whatever they cannot handle, so a caller can fall back to the full read before moving on.
 * Integers try a short digit loop first and go to from_chars only when that declines.
 */
#include "persistence/SXMLFieldCursor.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "persistence/xml_Tree.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text of a number: leading blanks and a plus sign skipped (from_chars takes the minus).
std::string_view numberText(QByteArrayView text)
{
    std::string_view view(text.constData(), size_t(text.size()));
    while (!view.empty() && isBlank(view.front()))
        view.remove_prefix(1);
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it instead of reading
    // -5. A lone "+" is kept and rejected too.
    if (!view.empty() && view.front() == '+' && view.size() > 1 && view[1] != '-')
        view.remove_prefix(1);
    return view;
}

// Up to nine plain digits after an optional minus, as the writer writes most numbers, up to the end
// of the text that `atEnd` tells; nothing for any other text.
template <class AtEnd> std::optional<int> plainInt(const char* text, AtEnd atEnd)
{
    const bool negative = !atEnd(text) && *text == '-';
    if (negative)
        ++text;
    int value = 0;
    int digits = 0;
    // Nine digits reach at most 999999999, which fits an int, so no overflow test is needed. A
    // tenth digit leaves the text unfinished and the result empty, which sends the caller to
    // from_chars.
    for (; digits < 9 && !atEnd(text) && *text >= '0' && *text <= '9'; ++text, ++digits)
        value = value * 10 + (*text - '0');
    if (digits == 0 || !atEnd(text))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

SXMLFieldCursor::SXMLFieldCursor(const xml_Node& node)
{
    if (node.isEmpty())
        return;
    mTree = node.tree();
    mNode = node.node();
    mType = mNode.type();
    mDetached = mTree->isHolder(mNode) || mTree->isHolder(mNode.parent());
}

xml_Node SXMLFieldCursor::node() const
{
    return atEnd() ? xml_Node() : xml_Node(mTree, mNode);
}

bool SXMLFieldCursor::hasChildElement() const
{
    if (atEnd())
        return false;
    // ToElement advances the node it is given, so it works on a local copy and the cursor stays
    // put.
    pugi::xml_node child = mTree->firstChildOf(mNode);
    return ToElement(child) == pugi::node_element;
}

void SXMLFieldCursor::next()
{
    if (atEnd())
        return;
    mTree->settle();
    // A detached node ends the walk here; following its sibling link could lead to an unrelated
    // node under the same holder.
    mNode = mDetached ? pugi::xml_node() : mNode.next_sibling();
    mType = ToElement(mNode);
}

int SXMLFieldCursor::elementsLeft() const
{
    int count = 0;
    // Walks a copy, so the cost grows with the run. The current element counts: on the last one
    // the result is 1, at the end 0.
    for (SXMLFieldCursor position = *this; !position.atEnd(); position.next())
        ++count;
    return count;
}

void SXMLFieldCursor::enter()
{
    if (atEnd())
        return;
    mTree->settle();
    // Children of a detached node are ordinary siblings, so next() must be free to step through
    // them.
    mDetached = false;
    mNode = mTree->firstChildOf(mNode);
    mType = ToElement(mNode);
}

pugi::xml_node_type SXMLFieldCursor::ToElement(pugi::xml_node& node)
{
    // One type query per node: a null node reports node_null.
    for (;; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element || type == pugi::node_null)
            return type;
    }
}

bool SXMLFieldCursor::hasExactName(const char* name) const
{
    return mType == pugi::node_element && name && std::strcmp(mNode.name(), name) == 0;
}

bool SXMLFieldCursor::textChild(const char* name, pugi::xml_node& text) const
{
    // Other spellings of the name go to the full read.
    if (!hasExactName(name))
        return false;
    // An element's first child is never the holder of detached nodes.
    text = mNode.first_child();
    return text.type() == pugi::node_pcdata;
}

std::optional<int> SXMLFieldCursor::quickInt(const char* name) const
{
    pugi::xml_node text;
    return textChild(name, text) ? IntOfMarkup(text.value()) : std::nullopt;
}

std::optional<double> SXMLFieldCursor::quickFloat(const char* name) const
{
    pugi::xml_node text;
    return textChild(name, text) ? FloatOf(text.value()) : std::nullopt;
}

std::optional<QByteArrayView> SXMLFieldCursor::quickMarkup(const char* name) const
{
    pugi::xml_node text;
    if (!textChild(name, text))
        return std::nullopt;
    const QByteArrayView markup(text.value());
    if (markup.isEmpty())
        return std::nullopt;
    // Text split over several nodes is joined by the full read.
    const pugi::xml_node_type following = text.next_sibling().type();
    if (following == pugi::node_pcdata || following == pugi::node_cdata)
        return std::nullopt;
    return markup;
}

std::optional<QByteArrayView> SXMLFieldCursor::quickText(const char* name) const
{
    const std::optional<QByteArrayView> markup = quickMarkup(name);
    // An ampersand starts a reference, so "a &amp; b" is declined here rather than returned
    // undecoded.
    if (!markup || std::memchr(markup->data(), '&', size_t(markup->size())))
        return std::nullopt;
    return markup;
}

bool SXMLFieldCursor::isBare(const char* name) const
{
    return hasExactName(name) && mNode.first_child().type() == pugi::node_null;
}

std::optional<int> SXMLFieldCursor::IntOfMarkup(const char* markup)
{
    // Plain digits read without measuring the text first.
    const std::optional<int> plain = plainInt(markup, [](const char* at) { return *at == '\0'; });
    return plain ? plain : IntOf(markup);
}

std::optional<int> SXMLFieldCursor::IntOf(QByteArrayView text)
{
    const char* const textEnd = text.data() + text.size();
    if (const std::optional<int> plain =
            plainInt(text.data(), [textEnd](const char* at) { return at == textEnd; }))
        return plain;
    const std::string_view digits = numberText(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars leaves the value at 0 on overflow, so the sign of the text picks the limit.
    if (error == std::errc::result_out_of_range)
        return digits.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (error != std::errc())
        return std::nullopt;
    // Values that fit long long but not int are clamped: 3000000000 gives 2147483647. Trailing
    // characters are ignored, so "12.7" reads as 12.
    return int(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<double> SXMLFieldCursor::FloatOf(QByteArrayView text)
{
    const std::string_view digits = numberText(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Unlike IntOf, an out-of-range number such as "1e999" gives nothing instead of a limit.
    if (error != std::errc())
        return std::nullopt;
    return value;
}
