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
    if (!view.empty() && view.front() == '+' && view.size() > 1 && view[1] != '-')
        view.remove_prefix(1);
    return view;
}

} // namespace

SXMLFieldCursor::SXMLFieldCursor(const xml_Node& node)
{
    if (node.isEmpty())
        return;
    mTree = node.tree();
    mNode = node.node();
    mDetached = mTree->isHolder(mNode) || mTree->isHolder(mNode.parent());
}

xml_Node SXMLFieldCursor::node() const
{
    return mNode ? xml_Node(mTree, mNode) : xml_Node();
}

bool SXMLFieldCursor::hasChildElement() const
{
    return mNode && ElementFrom(mTree->firstChildOf(mNode));
}

void SXMLFieldCursor::next()
{
    if (mNode)
        mNode = ElementFrom(mDetached ? pugi::xml_node() : mNode.next_sibling());
}

void SXMLFieldCursor::enter()
{
    if (!mNode)
        return;
    mDetached = false;
    mNode = ElementFrom(mTree->firstChildOf(mNode));
}

pugi::xml_node SXMLFieldCursor::ElementFrom(pugi::xml_node node)
{
    // One type query per node: a null node reports node_null.
    for (;; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element || type == pugi::node_null)
            return node;
    }
}

bool SXMLFieldCursor::hasExactName(const char* name) const
{
    if (!name || mNode.type() != pugi::node_element)
        return false;
    return std::strcmp(mNode.name(), name) == 0;
}

pugi::xml_node SXMLFieldCursor::textChild(const char* name) const
{
    // Other spellings of the name go to the full read.
    if (!hasExactName(name))
        return {};
    // An element's first child is never the holder of detached nodes.
    const pugi::xml_node child = mNode.first_child();
    return child.type() == pugi::node_pcdata ? child : pugi::xml_node();
}

std::optional<int> SXMLFieldCursor::quickInt(const char* name) const
{
    const pugi::xml_node text = textChild(name);
    return text ? IntOf(text.value()) : std::nullopt;
}

std::optional<double> SXMLFieldCursor::quickFloat(const char* name) const
{
    const pugi::xml_node text = textChild(name);
    return text ? FloatOf(text.value()) : std::nullopt;
}

std::optional<QByteArrayView> SXMLFieldCursor::quickText(const char* name) const
{
    const pugi::xml_node text = textChild(name);
    if (!text)
        return std::nullopt;
    const QByteArrayView markup(text.value());
    if (markup.isEmpty() || std::memchr(markup.data(), '&', size_t(markup.size())))
        return std::nullopt;
    // Text split over several nodes is joined by the full read.
    const pugi::xml_node_type following = text.next_sibling().type();
    if (following == pugi::node_pcdata || following == pugi::node_cdata)
        return std::nullopt;
    return markup;
}

std::optional<int> SXMLFieldCursor::IntOf(QByteArrayView text)
{
    // Up to nine plain digits, as the writer writes most numbers, need no general reader.
    const bool negative = text.startsWith('-');
    const QByteArrayView digitsOnly = text.sliced(negative ? 1 : 0);
    if (!digitsOnly.isEmpty() && digitsOnly.size() <= 9) {
        int value = 0;
        const bool plain = std::all_of(digitsOnly.begin(), digitsOnly.end(), [&](char c) {
            value = value * 10 + (c - '0');
            return c >= '0' && c <= '9';
        });
        if (plain)
            return negative ? -value : value;
    }
    const std::string_view digits = numberText(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        return digits.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (error != std::errc())
        return std::nullopt;
    return int(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<double> SXMLFieldCursor::FloatOf(QByteArrayView text)
{
    const std::string_view digits = numberText(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return value;
}
