#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// A run of elements written as markup text, for a tree to take in at once (xml_Tree::appendMarkup)
// instead of one call per element and text node. Text is written in the form xml_Tree::AppendText stores,
// so the tree reads back the nodes that appending them one by one would have made, and stays sanitised.
class xml_MarkupWriter
{
public:
    xml_MarkupWriter();
    xml_MarkupWriter(const xml_MarkupWriter&) = delete;
    xml_MarkupWriter& operator=(const xml_MarkupWriter&) = delete;

    // Element names are XML names (the format's keys); every element opened is closed before the markup
    // is used.
    void open(std::string_view name);
    void close();

    // An element holding the number, written as XNumber writes it.
    void addInt(std::string_view name, int value);
    void addFloat(std::string_view name, double value);
    // An element holding UTF-8 markup, escaped by the caller; an element without children for none.
    // Markup that sanitises to nothing also gives one, where AppendText keeps an empty text node: the
    // escaped texts written here never do.
    void addMarkup(std::string_view name, QByteArrayView markup);
    // An element holding the text in the native format's text form (xml_Text::SubEntitiesText).
    void addText(std::string_view name, QStringView text);
    void addUtf8Text(std::string_view name, QByteArrayView text);

    // The decimal digits of the number (as XNumber writes them) at `out`, which has room for 11 bytes;
    // returns the end of the digits.
    static char* PutNumber(char* out, int value);

    // Whether every element opened was closed.
    [[nodiscard]] bool isComplete() const { return mOpen.empty(); }
    [[nodiscard]] QByteArrayView markup() const { return QByteArrayView(mData.get(), qsizetype(mSize)); }

private:
    // The end of the markup, with room for `count` more bytes; the bytes written count once `commit`
    // is given their end.
    char* room(std::size_t count) { return mSize + count <= mCapacity ? mData.get() + mSize : grow(count); }
    char* grow(std::size_t count);
    void commit(char* end) { mSize = std::size_t(end - mData.get()); }
    void putElement(std::string_view name, std::string_view content);

    std::unique_ptr<char[]> mData;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
    std::vector<std::string_view> mOpen;
};
