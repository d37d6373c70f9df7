/*
 * Builds a run of XML elements in one growing byte buffer. A writing step asks room for an upper
 * bound of bytes, writes through the raw pointer it gets and commits the end it reached; until
 * then the bytes do not count. Open elements sit on a stack of names, from which close takes the
 * matching end tag. Plain ASCII text is copied straight in, while other text is first escaped by
 * xml_Text and sanitised by xml_Tree.
 */
#include "persistence/xml_MarkupWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <QString>

#include "persistence/XNumber.h"
#include "persistence/xml_Text.h"
#include "persistence/xml_Tree.h"

namespace {

// Room for a site, the most that is written at once.
constexpr std::size_t kInitialCapacity = 4096;
// Digits and sign of an int.
constexpr std::size_t kNumberRoom = 11;

// A character that the native text form writes as it is, and that needs no sanitising.
bool isPlainTextChar(char16_t c)
{
    return c >= 32 && c <= 126 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

char* put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* putStartTag(char* out, std::string_view name)
{
    Q_ASSERT(xml_Tree::IsName(QString::fromLatin1(name.data(), qsizetype(name.size()))));
    *out++ = '<';
    out = put(out, name);
    *out++ = '>';
    return out;
}

char* putEndTag(char* out, std::string_view name)
{
    *out++ = '<';
    *out++ = '/';
    out = put(out, name);
    *out++ = '>';
    return out;
}

// Start and end tag of an element.
constexpr std::size_t tagsRoom(std::string_view name)
{
    // The five are the brackets of both tags and the slash: Site takes 2 * 4 + 5 = 13 bytes. The
    // form without children needs less.
    return 2 * name.size() + 5;
}

} // namespace

xml_MarkupWriter::xml_MarkupWriter() : mData(new char[kInitialCapacity]), mCapacity(kInitialCapacity) {}

char* xml_MarkupWriter::grow(std::size_t count)
{
    // Doubles unless that is too little: with 4000 of 4096 bytes used, 200 more give 8192 and
    // 10000 more give 14000. Pointers from an earlier room call are dead afterwards.
    const std::size_t capacity = std::max(mCapacity * 2, mSize + count);
    std::unique_ptr<char[]> data(new char[capacity]);
    std::memcpy(data.get(), mData.get(), mSize);
    mData = std::move(data);
    mCapacity = capacity;
    return mData.get() + mSize;
}

void xml_MarkupWriter::open(std::string_view name)
{
    commit(putStartTag(room(name.size() + 2), name));
    // Only a view is kept, so the name's characters must stay alive until close.
    mOpen.push_back(name);
}

void xml_MarkupWriter::close()
{
    Q_ASSERT(!mOpen.empty());
    if (mOpen.empty())
        return;
    const std::string_view name = mOpen.back();
    mOpen.pop_back();
    commit(putEndTag(room(name.size() + 3), name));
}

char* xml_MarkupWriter::PutNumber(char* out, int value)
{
    // Eleven bytes hold even -2147483648, so the conversion cannot run out of room. No terminating
    // zero is written.
    return std::to_chars(out, out + kNumberRoom, value).ptr;
}

void xml_MarkupWriter::addInt(std::string_view name, int value)
{
    char* out = putStartTag(room(tagsRoom(name) + kNumberRoom), name);
    commit(putEndTag(PutNumber(out, value), name));
}

void xml_MarkupWriter::addFloat(std::string_view name, double value)
{
    addMarkup(name, XNumber(value).Get().toUtf8());
}

// An element of stored text; one without children for none.
void xml_MarkupWriter::putElement(std::string_view name, std::string_view content)
{
    char* out = room(tagsRoom(name) + content.size());
    if (content.empty()) {
        *out++ = '<';
        out = put(out, name);
        *out++ = '/';
        *out++ = '>';
    } else {
        out = putEndTag(put(putStartTag(out, name), content), name);
    }
    commit(out);
}

void xml_MarkupWriter::addMarkup(std::string_view name, QByteArrayView markup)
{
    // Declared here because the returned view may lie in it: it has to last until putElement has
    // copied the bytes.
    QByteArray sanitized;
    const QByteArrayView stored = xml_Tree::StoredMarkup(markup, sanitized);
    putElement(name, std::string_view(stored.data(), std::size_t(stored.size())));
}

void xml_MarkupWriter::addText(std::string_view name, QStringView text)
{
    // Most texts are plain ASCII, which the text form leaves as it is: written without converting.
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return isPlainTextChar(c.unicode()); })) {
        addMarkup(name, xml_Text::SubEntitiesText(text));
        return;
    }
    // An empty text also gets this far, since it has no character that could fail the test above.
    if (text.isEmpty()) {
        putElement(name, {});
        return;
    }
    char* out = putStartTag(room(tagsRoom(name) + std::size_t(text.size())), name);
    for (const QChar c : text)
        *out++ = char(c.unicode());
    commit(putEndTag(out, name));
}

void xml_MarkupWriter::addUtf8Text(std::string_view name, QByteArrayView text)
{
    // Bytes of multi-byte sequences are 128 or more and fail the test, so such text is decoded and
    // goes through addText.
    if (std::all_of(text.begin(), text.end(), [](char c) { return isPlainTextChar(uchar(c)); }))
        putElement(name, std::string_view(text.data(), std::size_t(text.size())));
    else
        addText(name, QString::fromUtf8(text));
}
