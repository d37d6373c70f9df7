/*
 * Finds the pixel size of the largest image a PDF declares by searching its raw bytes for image
 * dictionaries, with no parser behind it. Each "/Subtype /Image" leads to a window of bytes around
 * it, in which the width and height are looked up as plain text. A value given as a reference is
 * resolved through an index of the file's objects, built when the first reference turns up and
 * kept for the rest of the scan.
 */
#include "engine/graphics/cf_PdfDeclaredImages.h"

#include <algorithm>
#include <optional>

#include <QHash>

namespace cf_PdfDeclaredImages {

namespace {

// How far around "/Subtype /Image" its dictionary is looked for.
constexpr qsizetype kDictionaryReach = 64 * 1024;
// A reference is followed this often at most, so a file of many images stays one quick pass.
constexpr int kMaxReferences = 10'000;
constexpr qint64 kLargeValue = qint64(1) << 40;

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// White space counts too, so a name or keyword ends at either.
bool IsDelimiter(char c)
{
    return IsWhite(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' ||
           c == '{' || c == '}' || c == '%';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Serves one scan. It holds the bytes by reference, so the array must outlive it, and positions
// are offsets into the whole array.
class Scanner
{
public:
    explicit Scanner(const QByteArray& pdf) : mPdf(pdf) {}

    Size Largest()
    {
        Size largest;
        static const QByteArray subtype = QByteArrayLiteral("/Subtype");
        for (qsizetype at = mPdf.indexOf(subtype); at >= 0; at = mPdf.indexOf(subtype, at + subtype.size())) {
            // White space is optional here: "/Subtype/Image" and "/Subtype /Image" both match,
            // while a longer key such as "/Subtype2" fails at its next character.
            qsizetype value = SkipWhite(at + subtype.size());
            if (!NameAt(value, "/Image"))
                continue;
            const Size size = ImageAt(at);
            // Strictly more pixels are needed, so the first of equal images stays, and one lacking
            // a width or height (0 pixels) never replaces another.
            if (size.pixels() > largest.pixels())
                largest = size;
        }
        return largest;
    }

private:
    qsizetype SkipWhite(qsizetype at) const
    {
        while (at < mPdf.size() && IsWhite(mPdf[at]))
            ++at;
        return at;
    }

    // Whether the name stands at `at`, whole.
    bool NameAt(qsizetype at, const char* name) const
    {
        const qsizetype length = qsizetype(qstrlen(name));
        if (at + length > mPdf.size() ||
            QByteArrayView(mPdf).sliced(at, length) != QByteArrayView(name, length))
            return false;
        // The character after must end the name, or "/Width" would also match the start of
        // "/Widths".
        return at + length == mPdf.size() || IsDelimiter(mPdf[at + length]);
    }

    // Where needle first stands in [from, to); -1 when it does not.
    qsizetype Find(QByteArrayView needle, qsizetype from, qsizetype to) const
    {
        if (from >= to)
            return -1;
        const qsizetype found = QByteArrayView(mPdf).sliced(from, to - from).indexOf(needle);
        return found < 0 ? -1 : from + found;
    }

    // The width and height of the dictionary around `at`: from its object's start to its stream.
    Size ImageAt(qsizetype at)
    {
        const qsizetype from = std::max<qsizetype>(0, at - kDictionaryReach);
        const qsizetype to = std::min(mPdf.size(), at + kDictionaryReach);
        // The last "obj" before the match may also be the tail of the previous object's "endobj";
        // either way the entries of earlier objects stay outside the window.
        const qsizetype before = QByteArrayView(mPdf).sliced(from, at - from).lastIndexOf("obj");
        const qsizetype start = before < 0 ? from : from + before;
        qsizetype end = Find("stream", at, to);
        const qsizetype endobj = Find("endobj", at, to);
        // Whichever keyword comes first ends the window, so neither the stream's data nor the next
        // object can supply a width or height.
        if (end < 0 || (endobj >= 0 && endobj < end))
            end = endobj;
        if (end < 0)
            end = to;
        return {Entry(start, end, "/Width"), Entry(start, end, "/Height")};
    }

    // The integer value of a key within [start, end): direct or by reference; 0 when there is none.
    qint64 Entry(qsizetype start, qsizetype end, const char* key)
    {
        const QByteArrayView name(key);
        for (qsizetype at = Find(name, start, end); at >= 0; at = Find(name, at + name.size(), end)) {
            if (!NameAt(at, key))
                continue;
            const qsizetype value = SkipWhite(at + name.size());
            qsizetype after = value;
            const std::optional<qint64> number = Integer(&after);
            if (!number)
                return 0;
            // "7 0 R": the value stands in object 7.
            qsizetype reference = SkipWhite(after);
            // In "/Width 640 /Height 480" no second integer follows 640, so 640 is the value
            // itself. In "/Width 7 0 R" the 7 and 0 are only an object's number and generation.
            const std::optional<qint64> generation = Integer(&reference);
            if (generation) {
                reference = SkipWhite(reference);
                if (reference < mPdf.size() && mPdf[reference] == 'R' &&
                    (reference + 1 == mPdf.size() || IsDelimiter(mPdf[reference + 1])))
                    return Referenced(*number, *generation);
            }
            return *number;
        }
        return 0;
    }

    // A non-negative integer at *at (a fraction after it ignored), moving past it.
    std::optional<qint64> Integer(qsizetype* at) const
    {
        qsizetype position = *at;
        if (position < mPdf.size() && mPdf[position] == '+')
            ++position;
        qint64 value = 0;
        const qsizetype first = position;
        while (position < mPdf.size() && IsDigit(mPdf[position])) {
            // Capped at each digit, so a run of digits of whatever length cannot overflow the
            // multiplication.
            value = std::min(kLargeValue, value * 10 + (mPdf[position] - '0'));
            ++position;
        }
        // Without a digit, as for a minus sign or a name, *at stays where it was. "+12.75" gives
        // 12 and moves past the 75.
        if (position == first)
            return std::nullopt;
        if (position < mPdf.size() && mPdf[position] == '.')
            for (++position; position < mPdf.size() && IsDigit(mPdf[position]);)
                ++position;
        *at = position;
        return value;
    }

    qint64 Referenced(qint64 number, qint64 generation)
    {
        // Past the limit a reference reads as 0, so its image no longer counts towards the
        // largest.
        if (++mReferencesFollowed > kMaxReferences)
            return 0;
        if (!mObjects)
            IndexObjects();
        const auto found = mObjects->constFind({number, generation});
        if (found == mObjects->cend())
            return 0;
        qsizetype value = SkipWhite(*found);
        return Integer(&value).value_or(0);
    }

    // Where each "N G obj" of the file begins its value, in one pass.
    void IndexObjects()
    {
        mObjects.emplace();
        for (qsizetype at = mPdf.indexOf("obj"); at >= 0; at = mPdf.indexOf("obj", at + 3)) {
            if (at + 3 < mPdf.size() && !IsDelimiter(mPdf[at + 3]))
                continue;
            // Back over "G " and "N ".
            qsizetype cursor = at;
            qint64 parts[2] = {0, 0};
            bool whole = true;
            // Read backwards, so for "7 0 obj" parts becomes {0, 7}: generation first, then
            // number. The "obj" within "endobj" has no digits before it and drops out.
            for (qint64& part : parts) {
                const qsizetype digitsEnd = cursor;
                while (cursor > 0 && IsWhite(mPdf[cursor - 1]))
                    --cursor;
                const qsizetype numberEnd = cursor;
                // At most 12 digits are taken, which always fit a qint64.
                while (cursor > 0 && IsDigit(mPdf[cursor - 1]) && numberEnd - cursor < 12)
                    --cursor;
                if (cursor == numberEnd || cursor == digitsEnd) {
                    whole = false;
                    break;
                }
                part = mPdf.mid(cursor, numberEnd - cursor).toLongLong();
            }
            // The key is {number, generation}, as Referenced looks it up. A later object with the
            // same key replaces the earlier one, as in a PDF updated by appending.
            if (whole)
                mObjects->insert({parts[1], parts[0]}, at + 3);
        }
    }

    const QByteArray& mPdf;
    std::optional<QHash<std::pair<qint64, qint64>, qsizetype>> mObjects;
    int mReferencesFollowed = 0;
};

} // namespace

Size Largest(const QByteArray& pdf)
{
    return Scanner(pdf).Largest();
}

} // namespace cf_PdfDeclaredImages
