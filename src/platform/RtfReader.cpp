/*
 * Turns RTF bytes into an attributed text, or into an error text when they are not RTF or exceed a
 * limit. Reader walks the bytes once: braces push and pop a Group with the state in force, control
 * words change that state, and text bytes wait in mBytes until they are decoded. Decoded text
 * becomes runs of the current paragraph, which goes to the document, a table cell or the
 * footnotes. Table rows are held back until the table ends, because its width is known only then.
 * A broken limit throws, and RtfReader::read catches it.
 */
#include "platform/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextTable>

#include "platform/TextArchive.h"
#include "platform/TextAttributes.h"
#include "platform/TextDocumentBuilder.h"

namespace pf {

namespace {

constexpr int kDefaultCodePage = 1252;
constexpr int kMacCodePage = 10000;
constexpr int kMaxWordLength = 32;
// Ten digits can hold any 32-bit number and cannot overflow the qint64 they are gathered in.
constexpr int kMaxParameterDigits = 10;
// RTF sizes are in half points, lengths in twips.
constexpr double kTwipsPerPoint = 20;
// Lengths are clamped to about 35 metres, far beyond any page: a text keeps only lengths that its
// archive holds and that lay out.
constexpr double kMaxPoints = 100000;
// The same limit as kMaxPoints, in twips: 100000 points times 20.
constexpr int kMaxTwips = 2000000;
// Letter spacing and stroke width within what the text archive holds, in points.
constexpr double kMaxLetterSpacing = TextArchive::kMaxLetterSpacing;
constexpr double kMaxStrokeWidth = TextArchive::kMaxStrokeWidth;

// A missing number counts as 0. 1440 twips give 72 points; with a limit of 10 they would give 10,
// and -1440 would give -10.
double pointsOfTwips(std::optional<int> twips, double limit = kMaxPoints)
{
    return std::clamp(twips.value_or(0) / kTwipsPerPoint, -limit, limit);
}
// 24 half points are 12 points, the size until the first \fs, after \plain and for a size of zero
// or less.
constexpr int kDefaultHalfPoints = 24;

struct Failure
{
    QString reason;
};

// Abandons the reading from however deep in the parser, so the methods of Reader need no result to
// check. RtfReader::read catches the Failure and drops the text built so far.
[[noreturn]] void fail(const QString& reason)
{
    throw Failure{reason};
}

// The ICU name of a Windows or Macintosh code page.
const char* codecName(int codePage)
{
    // 1252 shares the default with the pages that are not listed, so the result is a usable name
    // and never null.
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case kMacCodePage:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-1252";
    }
}

// The code page of a font character set; 0 for the document's own.
int codePageOfCharset(int charset)
{
    // An unlisted set gives 0 too. Callers then fall back to mCodePage, so 0 must not come to mean
    // a page of its own.
    switch (charset) {
    case 77:
        return kMacCodePage;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
    case 255:
        return 437;
    default:
        return 0;
    }
}

// Where the content of a group goes. Inner groups inherit the value, so a group inside a skipped
// one is skipped as well.
enum class Destination
{
    Text,
    Skip,
    FontTable,
    ColorTable,
};

// Character properties as the control words leave them; charFormat turns them into a Qt format
// when text arrives. Colours are indexes into mColors, with 0 for no colour, and a font of -1
// stands for the document's default font.
struct CharState
{
    int font = -1;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool outline = false;
    int underline = QTextCharFormat::NoUnderline;
    int underlineColor = 0;
    int color = 0;
    int background = 0;
    int vertical = QTextCharFormat::AlignNormal;
    int capitalization = QFont::MixedCase;
    // In points: \expnd8 gives 8 / 4 = 2, and \expndtw40 gives 40 / 20 = 2.
    double letterSpacing = 0;
    double strokeWidth = 0;
    int strokeColor = 0;
};

// Paragraph properties, which outlast \par and return to these defaults with \pard. Lengths are in
// points except lineSpacing, which stays in twips because its sign and lineMultiple decide its
// meaning later, in blockFormat. An unset alignment or direction writes nothing to the block
// format.
struct ParaState
{
    std::optional<Qt::Alignment> alignment;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstIndent = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    double leading = 0;
    std::optional<Qt::LayoutDirection> direction;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    bool inTable = false;
};

// A row's cell definitions, from \trowd to \row.
struct CellDefinition
{
    int right = 0; // twips
    bool mergeFirst = false;
    bool mergeNext = false;
    bool verticalFirst = false;
    bool verticalNext = false;
    double border[4] = {0, 0, 0, 0}; // top, left, bottom, right, points
    int borderColor[4] = {0, 0, 0, 0};
};

// What one brace level holds. openGroup copies the enclosing level and closeGroup drops the copy,
// which is how changes made inside braces end with them.
struct Group
{
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    // The group opened a footnote: its paragraphs go after the document's own.
    bool opensFootnote = false;
};

// A stretch of text in one format; appendText extends the last run while the format stays equal.
struct Run
{
    QString text;
    QTextCharFormat format;
};

// The block format is filled in only when the paragraph ends, by takeParagraph.
struct Paragraph
{
    QTextBlockFormat block;
    QTextCharFormat charFormat;
    std::vector<Run> runs;
};

struct Cell
{
    std::vector<Paragraph> paragraphs;
};

// The two lists can differ in length, so a definition is looked up only after its index is
// checked.
struct Row
{
    std::vector<Cell> cells;
    std::vector<CellDefinition> definitions;
};

// The destinations whose text is no part of the document's own.
const QByteArrayList& skippedDestinations()
{
    // These words count only right after an opening brace; elsewhere in a group they are unknown
    // words and hide nothing.
    static const QByteArrayList skipped = {
        "annotation",
        "atnauthor",
        "atndate",
        "atnid",
        "author",
        "buptim",
        "colorschememapping",
        "comment",
        "creatim",
        "datastore",
        "do",
        "doccomm",
        "docvar",
        "falt",
        "fldinst",
        "footer",
        "footerf",
        "footerl",
        "footerr",
        "ftncn",
        "ftnsep",
        "ftnsepc",
        "generator",
        "header",
        "headerf",
        "headerl",
        "headerr",
        "info",
        "keywords",
        "latentstyles",
        "listoverridetable",
        "listtable",
        "nonshppict",
        "object",
        "operator",
        "panose",
        "pgdsctbl",
        "pict",
        "printim",
        "private",
        "revtbl",
        "revtim",
        "rsidtbl",
        "shp",
        "shpinst",
        "stylesheet",
        "subject",
        "themedata",
        "title",
        "txe",
        "xe",
        "xmlnstbl",
        "bkmkstart",
        "bkmkend",
        "mmathPr",
        "wgrffmtfilter",
    };
    return skipped;
}

// Holds the state of one pass over the data and serves a single read call. Text moves through
// stages: raw bytes in mBytes, runs in mParagraph, then finished paragraphs that go to mBuilder or
// wait in mCell, mRows or mFootnotes. Bytes must be flushed before the state that describes them
// changes, or they would take on the new format.
class Reader
{
public:
    // Only a reference to the data is kept, so the bytes must outlive the reader.
    Reader(const QByteArray& data, QTextDocument& document) : mData(data), mBuilder(document) {}

    void read()
    {
        skipWhitespace();
        // Besides naming the format, this makes sure that the loop's first byte opens the document
        // group, so that state() has a group to return.
        if (!QByteArrayView(mData).sliced(mPos).startsWith("{\\rtf"))
            fail(QStringLiteral("The data is not RTF."));
        while (mPos < mData.size()) {
            const char c = mData[mPos];
            if (c == '{') {
                ++mPos;
                openGroup();
                skipSpacesBeforeDestination();
            } else if (c == '}') {
                ++mPos;
                // The outermost group stays on the stack, because finishDocument still reads its
                // state. Bytes after its brace are ignored.
                if (mGroups.size() == 1)
                    break;
                closeGroup();
            } else if (c == '\\') {
                ++mPos;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Bare line breaks only lay out the RTF source. A break that ends a paragraph has
                // a backslash before it and goes through controlSymbol.
                ++mPos;
            } else {
                ++mPos;
                textByte(uchar(c));
            }
        }
        // The document's own group closes here, or a document cut short ends where it stops.
        finishDocument();
    }

private:
    Group& state() { return mGroups.back(); }
    const Group& state() const { return mGroups.back(); }

    void skipWhitespace()
    {
        while (mPos < mData.size() &&
               (mData[mPos] == ' ' || mData[mPos] == '\r' || mData[mPos] == '\n' || mData[mPos] == '\t'))
            ++mPos;
    }

    // Some writers put a space between a group's brace and its destination ("{ \\fonttbl"): it is no
    // text of the document then.
    void skipSpacesBeforeDestination()
    {
        // Looks ahead without moving mPos: in "{ \b bold}" the space stays and is read as text,
        // while in "{ \fonttbl" the position jumps to the backslash.
        qsizetype at = mPos;
        while (at < mData.size() && (mData[at] == ' ' || mData[at] == '\r' || mData[at] == '\n'))
            ++at;
        if (at == mPos || at + 1 >= mData.size() || mData[at] != '\\')
            return;
        qsizetype end = at + 1;
        while (end < mData.size() && std::isalpha(uchar(mData[end])))
            ++end;
        const QByteArray word = mData.mid(at + 1, end - at - 1);
        if (mData[at + 1] == '*' || word == "fonttbl" || word == "colortbl" ||
            skippedDestinations().contains(word))
            mPos = at;
    }

    void openGroup()
    {
        // Bytes read so far belong to the enclosing group and must take its format before the copy
        // is pushed.
        flushBytes();
        if (int(mGroups.size()) >= RtfReader::kMaxGroupDepth)
            fail(QStringLiteral("The RTF nests groups deeper than %1.").arg(RtfReader::kMaxGroupDepth));
        mGroups.push_back(mGroups.empty() ? Group() : mGroups.back());
        // Cleared in the copy, since only the level that opened the note may bring back the anchor
        // paragraph when it closes.
        state().opensFootnote = false;
        mGroupStart = true;
        mSkip = 0;
    }

    [[nodiscard]] bool inFootnote() const { return !mAnchorParagraphs.empty(); }

    void closeGroup()
    {
        // Has to come before the pop, while the state these bytes were read in is still on top.
        flushBytes();
        if (mGroups.empty())
            return;
        // A font entry may end with its group instead of a ';'.
        if (state().destination == Destination::FontTable)
            finishFontEntry(false);
        // A last paragraph without its own \par is kept if it has text. Then the paragraph the
        // note stood in returns, and the text after the note goes on in it.
        if (state().opensFootnote) {
            if (!mParagraph.runs.empty())
                mFootnotes.push_back(takeParagraph());
            mParagraph = std::move(mAnchorParagraphs.back());
            mAnchorParagraphs.pop_back();
        }
        mGroups.pop_back();
        mGroupStart = false;
        mSkip = 0;
    }

    // Control words and symbols.

    void controlWord()
    {
        if (mPos >= mData.size())
            return;
        const char first = mData[mPos];
        // A symbol is one character and takes no number or closing space. Pending bytes are not
        // flushed here: the two bytes of one character may come as two \' escapes and have to be
        // decoded together.
        if (!std::isalpha(uchar(first))) {
            ++mPos;
            controlSymbol(first);
            mGroupStart = false;
            return;
        }
        // Text read so far takes the state it was read in, before the word changes it.
        flushBytes();
        const qsizetype start = mPos;
        while (mPos < mData.size() && std::isalpha(uchar(mData[mPos])))
            ++mPos;
        // A word longer than any known one is unknown whatever its length; its letters are never text.
        const QByteArray word = mData.mid(start, std::min<qsizetype>(mPos - start, kMaxWordLength + 1));
        std::optional<int> parameter;
        bool negative = false;
        if (mPos < mData.size() && mData[mPos] == '-') {
            negative = true;
            ++mPos;
        }
        qint64 value = 0;
        int digits = 0;
        while (mPos < mData.size() && std::isdigit(uchar(mData[mPos]))) {
            // Leading zeros count as digits too. Ten digits pass and are clamped to int below, so
            // 9999999999 becomes 2147483647; an eleventh digit fails.
            if (++digits > kMaxParameterDigits)
                fail(QStringLiteral("The RTF has a number too long to read."));
            value = value * 10 + (mData[mPos] - '0');
            ++mPos;
        }
        if (digits > 0)
            parameter = int(std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX));
        // One space only ends the word and is no text; a second one is kept.
        if (mPos < mData.size() && mData[mPos] == ' ')
            ++mPos;
        const bool groupStart = mGroupStart;
        mGroupStart = false;
        // Comes before the test for skipped groups: binary data can stand in those too, and a
        // brace byte inside it would upset the count of groups.
        if (word == "bin") {
            binary(parameter.value_or(0));
            return;
        }
        if (state().destination == Destination::Skip)
            return;
        if (mSkip > 0 && word != "u") {
            --mSkip;
            return;
        }
        // Tried only for the first word after a brace; words that open nothing go on to apply.
        if (groupStart && destination(word))
            return;
        apply(word, parameter);
    }

    void controlSymbol(char symbol)
    {
        if (symbol == '\'') {
            // Without two hex digits the escape gives nothing, and the characters after the quote
            // are read as ordinary input.
            if (mPos + 2 > mData.size() || !std::isxdigit(uchar(mData[mPos])) ||
                !std::isxdigit(uchar(mData[mPos + 1])))
                return;
            // \'e9 gives byte 233, which joins the plain bytes around it and is decoded with them.
            const int byte = QByteArray(mData.constData() + mPos, 2).toInt(nullptr, 16);
            mPos += 2;
            textByte(uchar(byte), true);
            return;
        }
        if (symbol == '*') {
            // An optional destination: skipped unless its word is one we read.
            if (mGroupStart)
                state().destination = Destination::Skip;
            return;
        }
        if (state().destination == Destination::Skip)
            return;
        // In a fallback an escaped symbol counts as one character.
        if (mSkip > 0) {
            --mSkip;
            return;
        }
        // Escaped backslashes and braces stay bytes and decode in order with their neighbours. The
        // characters for '~', '-' and '_' are Unicode already (no-break space, soft hyphen,
        // no-break hyphen) and go through text.
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            textByte(uchar(symbol));
            break;
        case '~':
            text(QString(QChar(0x00A0)));
            break;
        case '-':
            text(QString(QChar(0x00AD)));
            break;
        case '_':
            text(QString(QChar(0x2011)));
            break;
        case '\r':
        case '\n':
            paragraphEnd();
            break;
        case '\t':
            text(QStringLiteral("\t"));
            break;
        default:
            break;
        }
    }

    // A destination word at a group's start; true when the word opened one.
    bool destination(const QByteArray& word)
    {
        if (word == "fonttbl") {
            state().destination = Destination::FontTable;
            return true;
        }
        // A \footnote inside a note is not opened again: its text joins the outer note, and at
        // most one anchor paragraph waits.
        if (word == "footnote" && !inFootnote()) {
            // The paragraph the note is anchored in waits; the note's own paragraphs are kept aside.
            flushBytes();
            mAnchorParagraphs.push_back(std::move(mParagraph));
            // A moved-from paragraph has no promised content, so it is reset before the note's
            // text goes in.
            mParagraph = {};
            state().opensFootnote = true;
            return true;
        }
        if (word == "colortbl") {
            state().destination = Destination::ColorTable;
            // Components left from an unfinished entry must not reach the first colour of this
            // table.
            mColorEntry = {};
            return true;
        }
        if (skippedDestinations().contains(word)) {
            state().destination = Destination::Skip;
            return true;
        }
        return false;
    }

    // \binN: N bytes of binary data, never text.
    void binary(int length)
    {
        if (length < 0)
            fail(QStringLiteral("The RTF has binary data of negative length."));
        // The data begins after the one space that ended the word, which controlWord has already
        // passed. A length beyond the end stops at the end, and the document finishes as one cut
        // short.
        mPos = std::min(mData.size(), mPos + qsizetype(length));
    }

    void apply(const QByteArray& word, std::optional<int> parameter)
    {
        // The destination decides what a word means: \f picks a font in text but starts an entry
        // in the font table.
        switch (state().destination) {
        case Destination::FontTable:
            fontTableWord(word, parameter);
            return;
        case Destination::ColorTable:
            colorTableWord(word, parameter);
            return;
        case Destination::Skip:
            return;
        case Destination::Text:
            break;
        }
        // A word without a number counts as 1 here. Branches where a missing number means 0, such
        // as the indents, read parameter themselves.
        const int value = parameter.value_or(1);
        // A switch goes off only by an explicit zero: \b and \b1 turn bold on, \b0 turns it off.
        const bool on = !parameter || *parameter != 0;
        // This reference and the next point into the top group, so no branch below may push or pop
        // a group.
        CharState& chars = state().chars;
        ParaState& para = state().para;

        // Document.
        if (word == "ansi")
            mCodePage = kDefaultCodePage;
        else if (word == "mac")
            mCodePage = kMacCodePage;
        else if (word == "pc")
            mCodePage = 437;
        else if (word == "pca")
            mCodePage = 850;
        else if (word == "ansicpg" && parameter && *parameter > 0)
            mCodePage = *parameter;
        else if (word == "deff")
            mDefaultFont = value;
        else if (word == "uc")
            state().unicodeSkip = std::clamp(value, 0, 16);
        else if (word == "u")
            unicode(parameter.value_or(0));

        // Special characters and breaks.
        else if (word == "par" || word == "sect" || word == "page")
            paragraphEnd();
        else if (word == "line")
            text(QString(QChar::LineSeparator));
        else if (word == "tab")
            text(QStringLiteral("\t"));
        else if (word == "emdash")
            text(QString(QChar(0x2014)));
        else if (word == "endash")
            text(QString(QChar(0x2013)));
        else if (word == "emspace")
            text(QString(QChar(0x2003)));
        else if (word == "enspace")
            text(QString(QChar(0x2002)));
        else if (word == "bullet")
            text(QString(QChar(0x2022)));
        else if (word == "lquote")
            text(QString(QChar(0x2018)));
        else if (word == "rquote")
            text(QString(QChar(0x2019)));
        else if (word == "ldblquote")
            text(QString(QChar(0x201C)));
        else if (word == "rdblquote")
            text(QString(QChar(0x201D)));

        // Characters.
        else if (word == "plain")
            chars = plainChars();
        else if (word == "f")
            chars.font = value;
        else if (word == "fs")
            chars.halfPoints = value > 0 ? std::min(value, 32767) : kDefaultHalfPoints;
        else if (word == "b")
            chars.bold = on;
        else if (word == "i")
            chars.italic = on;
        else if (word == "strike" || word == "striked")
            chars.strike = on;
        else if (word == "v")
            chars.hidden = on;
        else if (word == "ul" || word == "ulth")
            chars.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        else if (word == "ulnone")
            chars.underline = QTextCharFormat::NoUnderline;
        else if (word == "uld" || word == "ulthd")
            chars.underline = QTextCharFormat::DotLine;
        else if (word == "uldash" || word == "ulthdash")
            chars.underline = QTextCharFormat::DashUnderline;
        else if (word == "uldashd")
            chars.underline = QTextCharFormat::DashDotLine;
        else if (word == "uldashdd")
            chars.underline = QTextCharFormat::DashDotDotLine;
        else if (word == "ulwave" || word == "ulhwave")
            chars.underline = QTextCharFormat::WaveUnderline;
        else if (word == "uldb" || word == "ulw")
            chars.underline = QTextCharFormat::SingleUnderline;
        else if (word == "ulc")
            chars.underlineColor = value;
        else if (word == "cf")
            chars.color = value;
        else if (word == "cb" || word == "highlight" || word == "chcbpat")
            chars.background = value;
        else if (word == "super")
            chars.vertical = QTextCharFormat::AlignSuperScript;
        else if (word == "sub")
            chars.vertical = QTextCharFormat::AlignSubScript;
        else if (word == "nosupersub")
            chars.vertical = QTextCharFormat::AlignNormal;
        else if (word == "caps")
            chars.capitalization = on ? QFont::AllUppercase : QFont::MixedCase;
        else if (word == "scaps")
            chars.capitalization = on ? QFont::SmallCaps : QFont::MixedCase;
        else if (word == "expnd")
            chars.letterSpacing =
                std::clamp(parameter.value_or(0) / 4.0, -kMaxLetterSpacing, kMaxLetterSpacing);
        else if (word == "expndtw")
            chars.letterSpacing = pointsOfTwips(parameter, kMaxLetterSpacing);
        else if (word == "outl")
            chars.outline = on;
        else if (word == "strokewidth")
            chars.strokeWidth = pointsOfTwips(parameter, kMaxStrokeWidth);
        else if (word == "strokec")
            chars.strokeColor = value;

        // Paragraphs.
        else if (word == "pard")
            para = ParaState();
        else if (word == "ql")
            para.alignment = Qt::AlignLeft;
        else if (word == "qc")
            para.alignment = Qt::AlignHCenter;
        else if (word == "qr")
            para.alignment = Qt::AlignRight;
        else if (word == "qj")
            para.alignment = Qt::AlignJustify;
        else if (word == "li")
            para.leftIndent = pointsOfTwips(parameter);
        else if (word == "ri")
            para.rightIndent = pointsOfTwips(parameter);
        else if (word == "fi")
            para.firstIndent = pointsOfTwips(parameter);
        else if (word == "sb")
            para.spaceBefore = pointsOfTwips(parameter);
        else if (word == "sa")
            para.spaceAfter = pointsOfTwips(parameter);
        else if (word == "sl")
            para.lineSpacing = std::clamp(parameter.value_or(0), -kMaxTwips, kMaxTwips);
        else if (word == "slmult")
            para.lineMultiple = on;
        else if (word == "slleading")
            para.leading = pointsOfTwips(parameter);
        else if (word == "rtlpar")
            para.direction = Qt::RightToLeft;
        else if (word == "ltrpar")
            para.direction = Qt::LeftToRight;
        else if (word == "tqr")
            para.nextTabType = QTextOption::RightTab;
        else if (word == "tqc")
            para.nextTabType = QTextOption::CenterTab;
        else if (word == "tqdec")
            para.nextTabType = QTextOption::DelimiterTab;
        else if (word == "tx" || word == "tb")
            addTab(para, parameter.value_or(0));

        // Tables.
        else if (word == "intbl")
            para.inTable = true;
        else if (word == "trowd")
            mDefinitions.clear();
        else if (word == "cellx")
            addCellDefinition(value);
        else if (word == "clmgf")
            mNextDefinition.mergeFirst = true;
        else if (word == "clmrg")
            mNextDefinition.mergeNext = true;
        else if (word == "clvmgf")
            mNextDefinition.verticalFirst = true;
        else if (word == "clvmrg")
            mNextDefinition.verticalNext = true;
        else if (word == "clbrdrt")
            mBorderSide = 0;
        else if (word == "clbrdrl")
            mBorderSide = 1;
        else if (word == "clbrdrb")
            mBorderSide = 2;
        else if (word == "clbrdrr")
            mBorderSide = 3;
        else if (word == "brdrw" && mBorderSide >= 0)
            mNextDefinition.border[mBorderSide] = std::clamp(value, 0, 2000) / kTwipsPerPoint;
        else if (word == "brdrcf" && mBorderSide >= 0)
            mNextDefinition.borderColor[mBorderSide] = value;
        else if (word == "brdrnone" && mBorderSide >= 0)
            mNextDefinition.border[mBorderSide] = 0;
        else if (word == "cell")
            cellEnd();
        else if (word == "row")
            rowEnd();
        // A table inside a cell is read into that cell: its cells side by side, its rows as lines.
        else if (word == "nestcell")
            mNestedCellEnded = true;
        else if (word == "nestrow")
            nestedRowEnd();
    }

    CharState plainChars() const
    {
        // The default font is set by number instead of being left at -1, so that codePage finds
        // that font's own page as well.
        CharState chars;
        chars.font = mDefaultFont;
        return chars;
    }

    void addTab(ParaState& para, int twips)
    {
        // Tab stops beyond the limit are dropped, whereas too many fonts or colours fail the
        // reading.
        if (para.tabs.size() < RtfReader::kMaxTableEntries)
            para.tabs.append(QTextOption::Tab(pointsOfTwips(twips), para.nextTabType));
        // A type word holds for one stop: \tqr\tx1440\tx2880 gives a right tab at 72 points and a
        // left one at 144.
        para.nextTabType = QTextOption::LeftTab;
    }

    void addCellDefinition(int right)
    {
        if (int(mDefinitions.size()) >= RtfReader::kMaxTableColumns)
            fail(QStringLiteral("The RTF has a table row of more than %1 cells.")
                     .arg(RtfReader::kMaxTableColumns));
        mNextDefinition.right = std::clamp(right, -kMaxTwips, kMaxTwips);
        // The words ahead of \cellx described this cell, so what they collected is stored and a
        // fresh definition begins. With the border side unset, a \brdrw before the next \clbrdr
        // word is ignored instead of changing a side named for the previous cell.
        mDefinitions.push_back(mNextDefinition);
        mNextDefinition = {};
        mBorderSide = -1;
    }

    // Tables of fonts and colours.

    void fontTableWord(const QByteArray& word, std::optional<int> parameter)
    {
        if (word == "f") {
            // A new number also ends an entry that had no ';'.
            finishFontEntry(false);
            mFontEntry = parameter.value_or(0);
        } else if (word == "u" && mFontEntry) {
            // Earlier bytes are decoded first so that the name keeps its order.
            flushFontName();
            const int code = parameter.value_or(0);
            if (mFontNameText.size() < 1024)
                mFontNameText.append(QChar(char16_t(code < 0 ? code + 65536 : code)));
            mSkip = state().unicodeSkip;
        } else if (word == "uc") {
            state().unicodeSkip = std::clamp(parameter.value_or(1), 0, 16);
        } else if (word == "fcharset") {
            mFontCharset = parameter.value_or(0);
        } else if (word == "cpg") {
            mFontCodePage = parameter.value_or(0);
        }
    }

    int fontEntryCodePage() const
    {
        // An explicit \cpg wins over the character set: \fcharset204 alone gives 1251, and with
        // \cpg1252 added it gives 1252. With neither, the document's page is used.
        const int page = mFontCodePage > 0 ? mFontCodePage : codePageOfCharset(mFontCharset);
        return page ? page : mCodePage;
    }

    void flushFontName()
    {
        if (!mFontName.isEmpty())
            mFontNameText += decode(mFontName, fontEntryCodePage());
        mFontName.clear();
    }

    void finishFontEntry(bool complete)
    {
        // Nothing may be open here, as when a brace closes right after the ';' that ended the
        // entry.
        if (!mFontEntry)
            return;
        flushFontName();
        // A ';' completes an entry even without a name; one cut off by a brace or the next \f is
        // kept only if it has a name.
        if (complete || !mFontNameText.isEmpty()) {
            // Counts entries, not distinct numbers: a repeated number replaces the earlier font
            // but still counts.
            if (++mFontEntries > RtfReader::kMaxTableEntries)
                fail(QStringLiteral("The RTF has more than %1 fonts.").arg(RtfReader::kMaxTableEntries));
            Font font;
            // 0 is stored as it is, so text in this font follows the document's page in force when
            // the text is read.
            font.codePage = mFontCodePage > 0 ? mFontCodePage : codePageOfCharset(mFontCharset);
            font.name = mFontNameText.trimmed();
            mFonts.insert(*mFontEntry, font);
        }
        mFontEntry.reset();
        mFontNameText.clear();
        mFontCharset = 0;
        mFontCodePage = 0;
    }

    void colorTableWord(const QByteArray& word, std::optional<int> parameter)
    {
        // \red300 is cut to 255, and a missing number counts as 0.
        const int value = std::clamp(parameter.value_or(0), 0, 255);
        if (word == "red")
            mColorEntry.red = value;
        else if (word == "green")
            mColorEntry.green = value;
        else if (word == "blue")
            mColorEntry.blue = value;
        else
            return;
        // Tells a black entry, written out in zeros, from an entry without components.
        mColorEntry.set = true;
    }

    // A byte of the font or colour table; an escaped ';' is part of a name.
    void tableByte(uchar byte, bool escaped)
    {
        // Bytes ahead of the first \f belong to no entry and are dropped; a name keeps no more
        // than 1024 bytes between flushes.
        if (state().destination == Destination::FontTable) {
            if (byte == ';' && !escaped)
                finishFontEntry(true);
            else if (mFontEntry && mFontName.size() < 1024)
                mFontName.append(char(byte));
        } else if (state().destination == Destination::ColorTable && byte == ';' && !escaped) {
            if (mColors.size() >= RtfReader::kMaxTableEntries)
                fail(QStringLiteral("The RTF has more than %1 colours.").arg(RtfReader::kMaxTableEntries));
            // An empty entry still takes its place, as an invalid colour: in "\colortbl;\red255;"
            // index 0 is invalid and index 1 is red.
            mColors.append(mColorEntry.set ? QColor(mColorEntry.red, mColorEntry.green, mColorEntry.blue)
                                           : QColor());
            mColorEntry = {};
        }
    }

    // Text.

    int codePage() const
    {
        // The font's page wins over the document's. A font missing from the table, or one with
        // page 0, leaves the choice to mCodePage.
        const auto font = mFonts.constFind(state().chars.font);
        if (font != mFonts.constEnd() && font->codePage > 0)
            return font->codePage;
        return mCodePage;
    }

    void textByte(uchar byte, bool escaped = false)
    {
        // Once text has come, a word in this group can no longer open a destination.
        mGroupStart = false;
        if (state().destination == Destination::Skip)
            return;
        if (mSkip > 0) {
            --mSkip;
            return;
        }
        if (state().destination != Destination::Text) {
            tableByte(byte, escaped);
            return;
        }
        // Tested after the fallback count, which hidden text has to use up too.
        if (state().chars.hidden)
            return;
        const int page = codePage();
        // mBytes holds bytes of a single page. They are gathered and not decoded one by one,
        // because a character may take two: \'82\'a0 in page 932 is one kana, and neither byte
        // gives it alone.
        if (page != mBytesCodePage)
            flushBytes();
        mBytesCodePage = page;
        mBytes.append(char(byte));
    }

    QString decode(const QByteArray& bytes, int page)
    {
        // Decoders are kept by page, so each is looked up by name only once in a reading.
        auto decoder = mDecoders.find(page);
        if (decoder == mDecoders.end())
            decoder = mDecoders.try_emplace(page, codecName(page), QStringDecoder::Flag::Stateless).first;
        // When Qt has no decoder of that name, each byte becomes the Latin-1 character of the same
        // value.
        if (!decoder->second.isValid())
            return QString::fromLatin1(bytes);
        // A character left incomplete by the last call must not spill into this one.
        decoder->second.resetState();
        return decoder->second.decode(bytes);
    }

    void flushBytes()
    {
        if (mBytes.isEmpty())
            return;
        const QByteArray bytes = mBytes;
        mBytes.clear();
        appendText(decode(bytes, mBytesCodePage));
    }

    void unicode(int code)
    {
        flushBytes();
        const auto unit = char16_t(code < 0 ? code + 65536 : code);
        if (!state().chars.hidden)
            appendText(QString(QChar(unit)));
        // Set for hidden text too, since its fallback has to be counted off as well.
        mSkip = state().unicodeSkip;
    }

    void text(const QString& characters)
    {
        // Needed for symbols such as \~, before which controlWord does not flush; the character
        // would otherwise overtake the bytes ahead of it.
        flushBytes();
        if (!state().chars.hidden)
            appendText(characters);
    }

    void appendText(const QString& characters)
    {
        if (characters.isEmpty())
            return;
        mNestedRowEnded = false;
        if (mNestedCellEnded) {
            // Cleared before the call to itself, which would not end otherwise. The tab waits for
            // text, so the last cell of a nested row leaves none at the end of its line.
            mNestedCellEnded = false;
            appendText(QStringLiteral("\t"));
        }
        // Runs over the whole reading, with added tabs and footnotes included, and counts UTF-16
        // units.
        mTextLength += characters.size();
        if (mTextLength > RtfReader::kMaxTextLength)
            fail(QStringLiteral("The RTF text is longer than %1 characters.").arg(RtfReader::kMaxTextLength));
        const QTextCharFormat format = charFormat(state().chars);
        if (!mParagraph.runs.empty() && mParagraph.runs.back().format == format)
            mParagraph.runs.back().text.append(characters);
        else
            mParagraph.runs.push_back({characters, format});
    }

    // Index 0, an index outside the table and an empty entry give an invalid colour, so the
    // callers need not check the numbers found in the text.
    QColor color(int index) const { return index > 0 && index < mColors.size() ? mColors[index] : QColor(); }

    QTextCharFormat charFormat(const CharState& chars) const
    {
        QTextCharFormat format;
        const auto font = mFonts.constFind(chars.font >= 0 ? chars.font : mDefaultFont);
        if (font != mFonts.constEnd() && !font->name.isEmpty())
            format.setFontFamilies({font->name});
        // The size is written each time, while most other properties stay unset unless the text
        // asked for them. \fs25 gives 12.5 points.
        format.setFontPointSize(chars.halfPoints / 2.0);
        if (chars.bold)
            format.setFontWeight(QFont::Bold);
        if (chars.italic)
            format.setFontItalic(true);
        if (chars.strike)
            format.setFontStrikeOut(true);
        if (chars.underline != QTextCharFormat::NoUnderline)
            format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(chars.underline));
        if (color(chars.underlineColor).isValid())
            format.setUnderlineColor(color(chars.underlineColor));
        if (color(chars.color).isValid())
            format.setForeground(color(chars.color));
        if (color(chars.background).isValid())
            format.setBackground(color(chars.background));
        if (chars.vertical != QTextCharFormat::AlignNormal)
            format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(chars.vertical));
        if (chars.capitalization != QFont::MixedCase)
            format.setFontCapitalization(QFont::Capitalization(chars.capitalization));
        if (chars.letterSpacing != 0) {
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(chars.letterSpacing);
        }
        // \outl without a width draws a stroke of 3; a \strokewidth other than zero wins over it.
        const double stroke = chars.strokeWidth != 0 ? chars.strokeWidth : (chars.outline ? 3.0 : 0.0);
        TextAttributes::setStrokeWidth(format, stroke);
        if (stroke != 0)
            TextAttributes::setStrokeColor(format, color(chars.strokeColor));
        return format;
    }

    QTextBlockFormat blockFormat(const ParaState& para) const
    {
        QTextBlockFormat format;
        if (para.alignment)
            format.setAlignment(*para.alignment);
        if (para.leftIndent != 0)
            format.setLeftMargin(para.leftIndent);
        if (para.rightIndent != 0)
            format.setRightMargin(para.rightIndent);
        if (para.firstIndent != 0)
            format.setTextIndent(para.firstIndent);
        if (para.spaceBefore != 0)
            format.setTopMargin(para.spaceBefore);
        if (para.spaceAfter != 0)
            format.setBottomMargin(para.spaceAfter);
        // \sl has several readings. With \slmult, 240 is single spacing, so 360 gives 360 * 100 /
        // 240 = 150 percent. Without it a positive value is a least height, 480 giving 24 points,
        // and a negative one an exact height, -480 giving 24 points as well. The leading is used
        // only when \sl is 0.
        if (para.lineSpacing != 0 && para.lineMultiple)
            format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            format.setLineHeight(para.lineSpacing / kTwipsPerPoint, QTextBlockFormat::MinimumHeight);
        else if (para.lineSpacing < 0)
            format.setLineHeight(-para.lineSpacing / kTwipsPerPoint, QTextBlockFormat::FixedHeight);
        else if (para.leading != 0)
            format.setLineHeight(para.leading, QTextBlockFormat::LineDistanceHeight);
        if (para.direction)
            format.setLayoutDirection(*para.direction);
        if (!para.tabs.isEmpty())
            format.setTabPositions(para.tabs);
        return format;
    }

    // Paragraphs and tables.

    // The current paragraph, ended by \par, \cell or the end of the document.
    Paragraph takeParagraph()
    {
        flushBytes();
        mNestedCellEnded = false;
        Paragraph paragraph = std::move(mParagraph);
        mParagraph = {};
        // Read when the paragraph ends, so the state in force at its \par shapes the whole of it,
        // whatever held at its start.
        paragraph.block = blockFormat(state().para);
        // An empty paragraph has no run to take a format from; the current state gives a blank
        // line its font and size.
        paragraph.charFormat =
            paragraph.runs.empty() ? charFormat(state().chars) : paragraph.runs.front().format;
        return paragraph;
    }

    void nestedRowEnd()
    {
        // Outside a table the word acts like \par. Inside one, a nested row with cells A and B
        // becomes a single paragraph of the outer cell: A, a tab, B.
        if (!state().para.inTable) {
            paragraphEnd();
            return;
        }
        mCell.paragraphs.push_back(takeParagraph());
        mNestedRowEnded = true;
    }

    void paragraphEnd()
    {
        // Tested before the table: a note anchored in a cell inherits inTable, but its paragraphs
        // must not land in that cell.
        if (inFootnote()) {
            mFootnotes.push_back(takeParagraph());
            return;
        }
        const bool inTable = state().para.inTable;
        // Read first, because takeParagraph clears the flag.
        const bool endsNestedRow = mNestedCellEnded;
        Paragraph paragraph = takeParagraph();
        if (inTable) {
            mCell.paragraphs.push_back(std::move(paragraph));
            mNestedRowEnded = endsNestedRow;
            return;
        }
        // The first paragraph outside a table shows that the table is over, so the rows held back
        // go out ahead of it.
        flushTable();
        emitParagraph(paragraph);
    }

    // The last paragraph has no \par of its own; in a table, an empty one is only the state \row left.
    void finishDocument()
    {
        if (mGroups.empty())
            return;
        const bool inTable = state().para.inTable;
        Paragraph paragraph = takeParagraph();
        if (inTable) {
            if (!paragraph.runs.empty()) {
                // Text with no \cell or \row after it is kept as the last cell of a last row.
                mCell.paragraphs.push_back(std::move(paragraph));
                rowEnd();
            }
            flushTable();
            emitFootnotes();
            return;
        }
        flushTable();
        // The notes go before the empty paragraph a last \par leaves, after a last line without one.
        if (paragraph.runs.empty()) {
            emitFootnotes();
            emitParagraph(paragraph);
        } else {
            emitParagraph(paragraph);
            emitFootnotes();
        }
    }

    // The notes, each a paragraph of its own after the text, without the space after their mark.
    void emitFootnotes()
    {
        for (Paragraph& note : mFootnotes) {
            // The blank may fill whole runs: of the runs " " and " See page 3" the first is erased
            // and the second becomes "See page 3". A paragraph of nothing but white space ends
            // without runs and is left out.
            while (!note.runs.empty()) {
                QString& first = note.runs.front().text;
                qsizetype blank = 0;
                while (blank < first.size() && first[blank].isSpace())
                    ++blank;
                first.remove(0, blank);
                if (!first.isEmpty())
                    break;
                note.runs.erase(note.runs.begin());
            }
            if (!note.runs.empty())
                emitParagraph(note);
        }
        mFootnotes.clear();
    }

    void cellEnd()
    {
        // A cell holding a nested table ends in an empty paragraph that only closes it.
        Paragraph last = takeParagraph();
        if (!(mNestedRowEnded && last.runs.empty()))
            mCell.paragraphs.push_back(std::move(last));
        mNestedRowEnded = false;
        mRow.cells.push_back(std::move(mCell));
        mCell = {};
        // Counted over the whole document, so many small tables reach the limit just as one large
        // table does.
        mCells += 1;
        if (mCells > RtfReader::kMaxTableCells)
            fail(QStringLiteral("The RTF tables have more than %1 cells.").arg(RtfReader::kMaxTableCells));
    }

    void rowEnd()
    {
        flushBytes();
        // Closes a last cell that has content but no \cell of its own.
        if (!mCell.paragraphs.empty() || !mParagraph.runs.empty())
            cellEnd();
        // Copied and not moved, because a row without its own \trowd uses the definitions of the
        // row before. As they are taken at \row, they may also stand after the row's cells.
        mRow.definitions = mDefinitions;
        if (!mRow.cells.empty())
            mRows.push_back(std::move(mRow));
        mRow = {};
        mParagraph = {};
    }

    void emitParagraph(const Paragraph& paragraph)
    {
        mBuilder.beginBlock(paragraph.block, paragraph.charFormat);
        for (const Run& run : paragraph.runs)
            mBuilder.appendText(run.text, run.format);
    }

    void flushTable()
    {
        // Paragraphs in a cell that is still open are closed into a last row before the table is
        // built.
        if (!mCell.paragraphs.empty())
            rowEnd();
        if (mRows.empty())
            return;
        std::vector<Row> rows = std::move(mRows);
        // Emptied at once, so that a further call finds nothing to emit.
        mRows.clear();
        // The widest row sets the number of columns; shorter rows leave their last cells empty.
        int columns = 1;
        for (const Row& row : rows)
            columns = std::max(columns, int(row.cells.size()));

        QTextTableFormat format;
        format.setBorderCollapse(true);
        format.setBorder(0);
        format.setCellPadding(0);
        format.setCellSpacing(0);
        const std::vector<CellDefinition>& widths = rows.front().definitions;
        // Widths come from the first row alone, and only if it defines each column. right is a
        // position, not a width: 1440 and 4320 give columns of 72 and 144 points. A position to
        // the left of the one before gives a width of 0.
        if (int(widths.size()) == columns) {
            QList<QTextLength> constraints;
            int left = 0;
            for (const CellDefinition& cell : widths) {
                constraints.append(
                    QTextLength(QTextLength::FixedLength, std::max(0, cell.right - left) / kTwipsPerPoint));
                left = cell.right;
            }
            format.setColumnWidthConstraints(constraints);
        }
        QTextTable* table = mBuilder.insertTable(int(rows.size()), columns, format);

        // Merges: a cell marked as continuing its left or upper neighbour joins that cell, as long as
        // the cells joined make a rectangle; otherwise each stays a cell of its own.
        const int rowCount = int(rows.size());
        const auto index = [&](int r, int c) {
            return std::size_t(r) * std::size_t(columns) + std::size_t(c);
        };
        // Holds for each cell the index of the cell it joins, or its own. Going left to right and
        // downwards, a chain of continued cells leads back to its first: in a table of 2 by 2
        // whose other three cells are marked as continuing, all four get 0.
        std::vector<int> owner(std::size_t(rowCount) * std::size_t(columns), -1);
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columns; ++c) {
                const CellDefinition* definition = c < int(rows[std::size_t(r)].definitions.size())
                                                       ? &rows[std::size_t(r)].definitions[std::size_t(c)]
                                                       : nullptr;
                int joined = int(index(r, c));
                // When a cell carries both marks, the left neighbour wins, except in the first
                // column, which has none.
                if (definition && definition->mergeNext && c > 0)
                    joined = owner[index(r, c - 1)];
                else if (definition && definition->verticalNext && r > 0)
                    joined = owner[index(r - 1, c)];
                owner[index(r, c)] = joined;
            }
        }
        // Marks the cells taken up by a merge. Its top left cell stays unmarked, since that one
        // receives the content.
        std::vector<bool> covered(owner.size(), false);
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int self = int(index(r, c));
                if (owner[index(r, c)] != self || covered[index(r, c)])
                    continue;
                int spanColumns = 1;
                while (c + spanColumns < columns && owner[index(r, c + spanColumns)] == self)
                    ++spanColumns;
                int spanRows = 1;
                while (r + spanRows < rowCount && owner[index(r + spanRows, c)] == self)
                    ++spanRows;
                // The spans were measured along the first row and first column only, so the cells
                // between are checked too. Three cells joined in an L measure 2 by 2, but the
                // fourth has another owner, and nothing is merged.
                bool rectangle = true;
                for (int rr = r; rr < r + spanRows; ++rr) {
                    for (int cc = c; cc < c + spanColumns; ++cc)
                        rectangle = rectangle && owner[index(rr, cc)] == self && !covered[index(rr, cc)];
                }
                if (!rectangle || (spanRows == 1 && spanColumns == 1))
                    continue;
                for (int rr = r; rr < r + spanRows; ++rr) {
                    for (int cc = c; cc < c + spanColumns; ++cc)
                        covered[index(rr, cc)] = rr != r || cc != c;
                }
                // Done before the paragraphs of these rows go in, so there is no content of theirs
                // to bring together.
                table->mergeCells(r, c, spanRows, spanColumns);
            }
        }

        for (int r = 0; r < rowCount; ++r) {
            const Row& row = rows[std::size_t(r)];
            for (int c = 0; c < int(row.cells.size()); ++c) {
                // The paragraphs of a covered cell are not emitted. Cells whose merge was given up
                // are not covered, and they are filled like the rest.
                if (covered[index(r, c)])
                    continue;
                if (c < int(row.definitions.size()))
                    applyBorders(*table, r, c, row.definitions[std::size_t(c)]);
                mBuilder.enterCell(*table, r, c);
                for (const Paragraph& paragraph : row.cells[std::size_t(c)].paragraphs)
                    emitParagraph(paragraph);
            }
        }
        mBuilder.endTable(*table);
    }

    void applyBorders(QTextTable& table, int row, int column, const CellDefinition& definition) const
    {
        // Starts from the cell's present format, because setFormat replaces it and Qt keeps the
        // spans of a merged cell there.
        QTextTableCellFormat format = table.cellAt(row, column).format().toTableCellFormat();
        format.setTopBorder(definition.border[0]);
        format.setLeftBorder(definition.border[1]);
        format.setBottomBorder(definition.border[2]);
        format.setRightBorder(definition.border[3]);
        const QColor colours[4] = {color(definition.borderColor[0]), color(definition.borderColor[1]),
                                   color(definition.borderColor[2]), color(definition.borderColor[3])};
        // Without a valid colour the side keeps the brush it has.
        if (colours[0].isValid())
            format.setTopBorderBrush(colours[0]);
        if (colours[1].isValid())
            format.setLeftBorderBrush(colours[1]);
        if (colours[2].isValid())
            format.setBottomBorderBrush(colours[2]);
        if (colours[3].isValid())
            format.setRightBorderBrush(colours[3]);
        table.cellAt(row, column).setFormat(format);
    }

    struct Font
    {
        QString name;
        int codePage = 0;
    };
    struct ColorEntry
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool set = false;
    };

    const QByteArray& mData;
    qsizetype mPos = 0;
    TextDocumentBuilder mBuilder;
    // The last element is the state in force. Empty only until the first brace is read, as the
    // outermost group is not popped.
    std::vector<Group> mGroups;
    // True from an opening brace to the first word, symbol or text byte; bare line breaks do not
    // end it.
    bool mGroupStart = false;
    // Filled only while a footnote is being read, which is what inFootnote tests.
    std::vector<Paragraph> mAnchorParagraphs;
    // A nested table's cell ended: a tab goes before its next cell's text.
    bool mNestedCellEnded = false;
    // A nested table's row ended and no text followed it yet.
    bool mNestedRowEnded = false;
    std::vector<Paragraph> mFootnotes;
    int mSkip = 0;

    int mCodePage = kDefaultCodePage;
    int mDefaultFont = -1;
    QHash<int, Font> mFonts;
    int mFontEntries = 0;
    // The number of the font entry being read; unset between entries.
    std::optional<int> mFontEntry;
    // Name bytes not yet decoded; mFontNameText holds the part decoded ahead of them.
    QByteArray mFontName;
    QString mFontNameText;
    int mFontCharset = 0;
    int mFontCodePage = 0;
    QList<QColor> mColors;
    ColorEntry mColorEntry;
    std::unordered_map<int, QStringDecoder> mDecoders;

    QByteArray mBytes;
    // The page of the bytes waiting in mBytes, which the next byte may no longer share.
    int mBytesCodePage = kDefaultCodePage;
    qsizetype mTextLength = 0;

    Paragraph mParagraph;
    Cell mCell;
    Row mRow;
    std::vector<Row> mRows;
    // Kept from row to row until \trowd clears it.
    std::vector<CellDefinition> mDefinitions;
    CellDefinition mNextDefinition;
    // Index into border and borderColor, or -1 while no side has been named since the last \cellx.
    int mBorderSide = -1;
    int mCells = 0;
};

} // namespace

AttributedString RtfReader::read(const QByteArray& data, QString* error)
{
    if (data.size() > kMaxInputSize) {
        if (error)
            *error = QStringLiteral("The RTF is larger than %1 bytes.").arg(kMaxInputSize);
        return {};
    }
    AttributedString text;
    try {
        // The document is filled in place, so a failure leaves it half built; the local text is
        // then dropped and an empty one returned. On success error is left untouched.
        Reader(data, text.edit()).read();
    } catch (const Failure& failure) {
        if (error)
            *error = failure.reason;
        return {};
    }
    return text;
}

} // namespace pf
