/*
 * Turns a text document into a CBOR map and back. Tables of attributes, each pairing an archive
 * name with a Qt property and its permitted range, drive both directions, so writing and reading
 * cannot drift apart on names. The writer gathers distinct paragraph and character formats in two
 * lists and lets the flow of paragraphs and tables refer to them by index; the reader therefore
 * loads the lists before the flow. Reading checks each value it uses and throws at the first
 * fault, and readInto turns the exceptions into messages.
 */
#include "platform/TextArchive.h"

#include <cmath>
#include <span>
#include <vector>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLength>
#include <QTextOption>
#include <QTextTable>

#include "platform/TextAttributes.h"
#include "platform/TextDocumentBuilder.h"

namespace pf {

namespace {

// Stored under "format" in the root map; data with any other value there is reported as not being
// an archive, rather than as damaged.
constexpr char kFormatName[] = "attributed-text";

// Limits on what an archive may ask of the reader.
constexpr int kMaxTableDepth = 8;
// Limits the rows and the columns of one table, and also the header row count and the length of a
// list of column widths.
constexpr qint64 kMaxTableSide = 1000;
// Counts the cells of all tables of an archive together, nested ones included. The side limit
// alone would let a single table ask for 1000 × 1000, a million cells.
constexpr qint64 kMaxCells = 100000;
// Applies to the paragraph formats and the character formats separately.
constexpr qsizetype kMaxFormats = 65536;
constexpr double kMaxLength = 1.0e6;

// Decides how a property is stored as CBOR and how it is checked on reading. A new kind needs a
// case in both attributeValue and attributeOf.
enum class Kind
{
    Bool,
    Int,
    Double,
    String,
    StringList,
    Color,
    Brush,
    Pen,
    Length,
    LengthList,
    Tabs,
};

// One property the archive keeps. The range is inclusive and is looked at only for Int and Double;
// the other kinds have checks of their own and leave it at zero.
struct Attribute
{
    // The key in the archive. Changing it makes archives already written lose the attribute
    // without an error, because the reader ignores names it does not know.
    const char* name;
    int id;
    Kind kind;
    double min = 0;
    double max = 0;
};

using F = QTextFormat;

// Used for runs, for a paragraph's own character format and, together with kCellAttributes, for
// table cells. A property that is not listed here is not archived.
const Attribute kCharAttributes[] = {
    {"families", F::FontFamilies, Kind::StringList},
    {"styleName", F::FontStyleName, Kind::String},
    {"size", F::FontPointSize, Kind::Double, 0.01, 16384},
    {"weight", F::FontWeight, Kind::Int, 1, 1000},
    {"italic", F::FontItalic, Kind::Bool},
    {"underlineStyle", F::TextUnderlineStyle, Kind::Int, 0, 7},
    {"underlineColor", F::TextUnderlineColor, Kind::Color},
    {"overline", F::FontOverline, Kind::Bool},
    {"strikeOut", F::FontStrikeOut, Kind::Bool},
    {"capitalization", F::FontCapitalization, Kind::Int, 0, 4},
    {"letterSpacing", F::FontLetterSpacing, Kind::Double, -TextArchive::kMaxLetterSpacing,
     TextArchive::kMaxLetterSpacing},
    {"letterSpacingType", F::FontLetterSpacingType, Kind::Int, 0, 1},
    {"wordSpacing", F::FontWordSpacing, Kind::Double, -10000, 10000},
    {"stretch", F::FontStretch, Kind::Int, 1, 4000},
    {"kerning", F::FontKerning, Kind::Bool},
    {"fixedPitch", F::FontFixedPitch, Kind::Bool},
    {"styleHint", F::FontStyleHint, Kind::Int, 0, 8},
    {"verticalAlignment", F::TextVerticalAlignment, Kind::Int, 0, 6},
    {"baselineOffset", F::TextBaselineOffset, Kind::Double, -1000, 1000},
    {"superScriptBaseline", F::TextSuperScriptBaseline, Kind::Double, -1000, 1000},
    {"subScriptBaseline", F::TextSubScriptBaseline, Kind::Double, -1000, 1000},
    {"color", F::ForegroundBrush, Kind::Brush},
    {"background", F::BackgroundBrush, Kind::Brush},
    {"outline", F::TextOutline, Kind::Pen},
    {"strokeWidth", TextAttributes::kStrokeWidth, Kind::Double, -TextArchive::kMaxStrokeWidth,
     TextArchive::kMaxStrokeWidth},
    {"strokeColor", TextAttributes::kStrokeColor, Kind::Color},
    {"isAnchor", F::IsAnchor, Kind::Bool},
    {"anchorHref", F::AnchorHref, Kind::String},
    {"toolTip", F::TextToolTip, Kind::String},
};

// Margins, indents and line heights may be negative, so their ranges are symmetrical about zero.
const Attribute kBlockAttributes[] = {
    {"alignment", F::BlockAlignment, Kind::Int, 0, 0x1FF},
    {"topMargin", F::BlockTopMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"bottomMargin", F::BlockBottomMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"leftMargin", F::BlockLeftMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"rightMargin", F::BlockRightMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"textIndent", F::TextIndent, Kind::Double, -kMaxLength, kMaxLength},
    {"indent", F::BlockIndent, Kind::Int, 0, 1000},
    {"lineHeight", F::LineHeight, Kind::Double, -kMaxLength, kMaxLength},
    {"lineHeightType", F::LineHeightType, Kind::Int, 0, 4},
    {"nonBreakableLines", F::BlockNonBreakableLines, Kind::Bool},
    {"tabs", F::TabPositions, Kind::Tabs},
    {"direction", F::LayoutDirection, Kind::Int, 0, 2},
    {"background", F::BackgroundBrush, Kind::Brush},
    {"headingLevel", F::HeadingLevel, Kind::Int, 0, 6},
    {"lineBreakMode", TextAttributes::kLineBreakMode, Kind::Int, 0, TextAttributes::kLastLineBreakMode},
};

// Table formats are stored with their table rather than in a shared list. The header row count is
// bounded here by the largest table and in readTable by the table's own rows.
const Attribute kTableAttributes[] = {
    {"border", F::FrameBorder, Kind::Double, 0, kMaxLength},
    {"borderColor", F::FrameBorderBrush, Kind::Brush},
    {"borderStyle", F::FrameBorderStyle, Kind::Int, 0, 10},
    {"borderCollapse", F::TableBorderCollapse, Kind::Bool},
    {"cellSpacing", F::TableCellSpacing, Kind::Double, 0, kMaxLength},
    {"cellPadding", F::TableCellPadding, Kind::Double, 0, kMaxLength},
    {"columnWidths", F::TableColumnWidthConstraints, Kind::LengthList},
    {"headerRows", F::TableHeaderRowCount, Kind::Int, 0, kMaxTableSide},
    {"alignment", F::BlockAlignment, Kind::Int, 0, 0x1FF},
    {"width", F::FrameWidth, Kind::Length},
    {"height", F::FrameHeight, Kind::Length},
    {"margin", F::FrameMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"topMargin", F::FrameTopMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"bottomMargin", F::FrameBottomMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"leftMargin", F::FrameLeftMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"rightMargin", F::FrameRightMargin, Kind::Double, -kMaxLength, kMaxLength},
    {"padding", F::FramePadding, Kind::Double, 0, kMaxLength},
    {"position", F::CssFloat, Kind::Int, 0, 2},
    {"background", F::BackgroundBrush, Kind::Brush},
};

// A cell's format is a character format with these besides.
const Attribute kCellAttributes[] = {
    {"topBorder", F::TableCellTopBorder, Kind::Double, 0, kMaxLength},
    {"bottomBorder", F::TableCellBottomBorder, Kind::Double, 0, kMaxLength},
    {"leftBorder", F::TableCellLeftBorder, Kind::Double, 0, kMaxLength},
    {"rightBorder", F::TableCellRightBorder, Kind::Double, 0, kMaxLength},
    {"topBorderStyle", F::TableCellTopBorderStyle, Kind::Int, 0, 10},
    {"bottomBorderStyle", F::TableCellBottomBorderStyle, Kind::Int, 0, 10},
    {"leftBorderStyle", F::TableCellLeftBorderStyle, Kind::Int, 0, 10},
    {"rightBorderStyle", F::TableCellRightBorderStyle, Kind::Int, 0, 10},
    {"topBorderColor", F::TableCellTopBorderBrush, Kind::Brush},
    {"bottomBorderColor", F::TableCellBottomBorderBrush, Kind::Brush},
    {"leftBorderColor", F::TableCellLeftBorderBrush, Kind::Brush},
    {"rightBorderColor", F::TableCellRightBorderBrush, Kind::Brush},
    {"topPadding", F::TableCellTopPadding, Kind::Double, 0, kMaxLength},
    {"bottomPadding", F::TableCellBottomPadding, Kind::Double, 0, kMaxLength},
    {"leftPadding", F::TableCellLeftPadding, Kind::Double, 0, kMaxLength},
    {"rightPadding", F::TableCellRightPadding, Kind::Double, 0, kMaxLength},
};

// Reading stops at the first fault with its description.
struct Damage
{
    // A clause without a capital or a full stop, as readInto puts it into a sentence of its own.
    QString reason;
};

// Never returns, which the checks below rely on: they go straight on to use the value once the
// test has passed.
[[noreturn]] void damaged(const QString& reason)
{
    throw Damage{reason};
}

// Writing.

QCborArray colorValue(const QColor& color)
{
    // Keeps 16 bits for each channel, so colours finer than 8 bits survive. Opaque red becomes
    // [65535, 0, 0, 65535].
    const QRgba64 rgba = color.rgba64();
    return {rgba.red(), rgba.green(), rgba.blue(), rgba.alpha()};
}

// An explicit "no brush" is stored as a word, as it is not the same as an absent property. For any
// other brush only the colour is kept; a pattern or gradient comes back as a solid brush.
QCborValue brushValue(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return QStringLiteral("none");
    return colorValue(brush.color());
}

// Stores the type's number and the raw value: 50 percent gives [2, 50.0]. lengthOf expects exactly
// this pair.
QCborArray lengthValue(const QTextLength& length)
{
    return {int(length.type()), length.rawValue()};
}

// Gives the CBOR form of one property, which attributeOf reads back. writeAttributes asks only for
// properties that are set, so the defaults Qt returns for missing ones do not get into the
// archive.
QCborValue attributeValue(const QTextFormat& format, const Attribute& attribute)
{
    switch (attribute.kind) {
    case Kind::Bool:
        return format.boolProperty(attribute.id);
    case Kind::Int:
        return format.intProperty(attribute.id);
    case Kind::Double:
        return format.doubleProperty(attribute.id);
    case Kind::String:
        return format.stringProperty(attribute.id);
    case Kind::StringList:
        return QCborArray::fromStringList(format.property(attribute.id).toStringList());
    case Kind::Color:
        return colorValue(format.colorProperty(attribute.id));
    case Kind::Brush:
        return brushValue(format.brushProperty(attribute.id));
    case Kind::Pen: {
        const QPen pen = format.penProperty(attribute.id);
        return QCborMap{{QStringLiteral("width"), pen.widthF()},
                        {QStringLiteral("color"), colorValue(pen.color())},
                        {QStringLiteral("style"), int(pen.style())}};
    }
    case Kind::Length:
        return lengthValue(format.lengthProperty(attribute.id));
    case Kind::LengthList: {
        QCborArray lengths;
        for (const QTextLength& length : format.lengthVectorProperty(attribute.id))
            lengths.append(lengthValue(length));
        return lengths;
    }
    case Kind::Tabs: {
        QCborArray tabs;
        // The tab list has an accessor only on the block format, hence the conversion. Each tab
        // becomes a position, a type and the delimiter's UTF-16 code.
        for (const QTextOption::Tab& tab : format.toBlockFormat().tabPositions())
            tabs.append(QCborArray{tab.position, int(tab.type), int(tab.delimiter.unicode())});
        return tabs;
    }
    }
    // Each kind returns from its case above, so this is reached only with a value outside the
    // enumeration.
    return {};
}

void writeAttributes(QCborMap& map, const QTextFormat& format, std::span<const Attribute> attributes)
{
    for (const Attribute& attribute : attributes) {
        // Only properties that are set are written, so an attribute that was left unset comes back
        // unset and not as an explicit default.
        if (!format.hasProperty(attribute.id))
            continue;
        // Four channels cannot express an invalid colour: it would come back as a valid one.
        // Leaving it out keeps it unset.
        if (attribute.kind == Kind::Color && !format.colorProperty(attribute.id).isValid())
            continue;
        map.insert(QString::fromLatin1(attribute.name), attributeValue(format, attribute));
    }
}

// Writes one document. The format lists and their hashes fill up as the flow is walked, and the
// indexes in the flow refer to them, so an instance cannot be used for a second document.
class Writer
{
public:
    QByteArray write(const QTextDocument& document)
    {
        QCborMap root;
        root.insert(QStringLiteral("format"), QString::fromLatin1(kFormatName));
        root.insert(QStringLiteral("version"), TextArchive::kVersion);
        // The flow comes first because writing it is what fills the format lists. Inserted into
        // the root before that, they would go in as empty copies.
        const QCborArray flow = writeFlow(document.rootFrame()->begin());
        root.insert(QStringLiteral("charFormats"), mCharFormats);
        root.insert(QStringLiteral("blockFormats"), mBlockFormats);
        root.insert(QStringLiteral("flow"), flow);
        return QCborValue(root).toCbor();
    }

private:
    // Returns the format's position in the list, adding it if it is new. The encoded bytes serve
    // as the key: writeAttributes inserts names in the order of the attribute table, so equal sets
    // of attributes encode to equal bytes.
    static int indexOf(const QCborMap& format, QCborArray& formats, QHash<QByteArray, int>& indexes)
    {
        const QByteArray key = QCborValue(format).toCbor();
        const auto found = indexes.constFind(key);
        if (found != indexes.constEnd())
            return *found;
        formats.append(format);
        // The hash has to grow together with the list, since it holds positions in it.
        indexes.insert(key, int(formats.size() - 1));
        return int(formats.size() - 1);
    }
    int charFormat(const QTextCharFormat& format)
    {
        // Formats that differ only in properties outside the table give the same map and so share
        // an index. A format with nothing to archive gives an empty map, which still gets an
        // index.
        QCborMap map;
        writeAttributes(map, format, kCharAttributes);
        return indexOf(map, mCharFormats, mCharIndexes);
    }
    int blockFormat(const QTextBlockFormat& format)
    {
        QCborMap map;
        writeAttributes(map, format, kBlockAttributes);
        return indexOf(map, mBlockFormats, mBlockIndexes);
    }

    // Lists paragraphs and tables in document order. It calls writeTable, which calls it again for
    // each cell, so nested tables are kept as tables at any depth of the document.
    QCborArray writeFlow(QTextFrame::iterator it)
    {
        QCborArray flow;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(frame)) {
                    flow.append(writeTable(*table));
                } else {
                    // A plain frame keeps its paragraphs, not the frame.
                    for (const QCborValue& item : writeFlow(frame->begin()))
                        flow.append(item);
                }
            } else if (it.currentBlock().isValid()) {
                flow.append(writeBlock(it.currentBlock()));
            }
        }
        return flow;
    }

    QCborMap writeBlock(const QTextBlock& block)
    {
        QCborArray runs;
        // No index is negative, so the first run always starts a new entry.
        int lastFormat = -1;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // Paragraph and frame marks are taken out because readBlock refuses a run that holds
            // any; the structure is already expressed by the flow.
            if (TextDocumentBuilder::hasStructure(text))
                text = TextDocumentBuilder::withoutStructure(text);
            if (text.isEmpty())
                continue;
            const int format = charFormat(fragment.charFormat());
            // Qt splits fragments by the whole format, including properties the archive leaves
            // out, so neighbours may well share an index. "ab" and "cd", both with format 3,
            // become one run ["abcd", 3].
            if (format == lastFormat) {
                // toArray returns a copy, so the extended run has to be put back into the list.
                QCborArray last = runs.last().toArray();
                last[0] = QString(last[0].toString() + text);
                runs[runs.size() - 1] = last;
            } else {
                runs.append(QCborArray{text, format});
                lastFormat = format;
            }
        }
        // The paragraph's own character format is kept beside its runs, because an empty paragraph
        // has no run to carry a font.
        return QCborMap{{QStringLiteral("block"), blockFormat(block.blockFormat())},
                        {QStringLiteral("charFormat"), charFormat(block.charFormat())},
                        {QStringLiteral("runs"), runs}};
    }

    // Stores the table's format, its size and a list of cells. Each cell carries its own position,
    // so positions covered by a span need no entry: a 2 × 2 table with its top row merged has
    // three cells.
    QCborMap writeTable(const QTextTable& table)
    {
        QCborMap format;
        writeAttributes(format, table.format(), kTableAttributes);
        QCborArray cells;
        for (int row = 0; row < table.rows(); ++row) {
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue; // covered by a spanning cell
                QCborMap cellFormat;
                // Both sets go into one map. Their names do not overlap, which must stay so when
                // attributes are added, or one would overwrite the other.
                writeAttributes(cellFormat, cell.format(), kCharAttributes);
                writeAttributes(cellFormat, cell.format(), kCellAttributes);
                cells.append(QCborMap{{QStringLiteral("row"), row},
                                      {QStringLiteral("column"), column},
                                      {QStringLiteral("rowSpan"), cell.rowSpan()},
                                      {QStringLiteral("columnSpan"), cell.columnSpan()},
                                      {QStringLiteral("format"), cellFormat},
                                      {QStringLiteral("flow"), writeFlow(cell.begin())}});
            }
        }
        return QCborMap{{QStringLiteral("table"), format},
                        {QStringLiteral("rows"), table.rows()},
                        {QStringLiteral("columns"), table.columns()},
                        {QStringLiteral("cells"), cells}};
    }

    // Distinct formats in order of first use; the flow refers to them by position.
    QCborArray mCharFormats;
    QCborArray mBlockFormats;
    // Maps a format's encoded bytes to its position in the list, which spares a search through the
    // list for every run.
    QHash<QByteArray, int> mCharIndexes;
    QHash<QByteArray, int> mBlockIndexes;
};

// Reading.

qint64 integer(const QCborValue& value, qint64 min, qint64 max, const char* what)
{
    // A key that is absent gives an undefined value, which is not an integer, so missing and wrong
    // values fail alike. A floating-point 3.0 is refused as well.
    if (!value.isInteger() || value.toInteger() < min || value.toInteger() > max)
        damaged(QStringLiteral("%1 is missing or out of range").arg(QString::fromLatin1(what)));
    return value.toInteger();
}

double number(const QCborValue& value, double min, double max, const char* what)
{
    // Whole numbers are accepted where a double is expected; anything that is not a number becomes
    // NaN.
    const double result = value.isInteger() ? double(value.toInteger()) : value.toDouble(qQNaN());
    // NaN compares false with both limits and would slip past them, hence the separate test for
    // finite values.
    if (!(value.isInteger() || value.isDouble()) || !std::isfinite(result) || result < min || result > max)
        damaged(QStringLiteral("%1 is not a number in range").arg(QString::fromLatin1(what)));
    return result;
}

QColor colorOf(const QCborValue& value, const char* what)
{
    // toArray gives an empty array for a value of another type, so it can be called before the
    // type is checked.
    const QCborArray channels = value.toArray();
    if (!value.isArray() || channels.size() != 4)
        damaged(QStringLiteral("%1 is not a colour").arg(QString::fromLatin1(what)));
    quint16 c[4];
    // The range makes the narrowing to 16 bits lossless.
    for (int i = 0; i < 4; ++i)
        c[i] = quint16(integer(channels[i], 0, 0xFFFF, what));
    return QColor::fromRgba64(c[0], c[1], c[2], c[3]);
}

QTextLength lengthOf(const QCborValue& value, const char* what)
{
    const QCborArray pair = value.toArray();
    if (!value.isArray() || pair.size() != 2)
        damaged(QStringLiteral("%1 is not a length").arg(QString::fromLatin1(what)));
    // The number is checked before it becomes an enumeration value, so QTextLength sees only its
    // three types.
    const auto type = QTextLength::Type(integer(pair[0], 0, 2, what));
    return QTextLength(type, number(pair[1], -kMaxLength, kMaxLength, what));
}

// Checks a value against its attribute and returns it in the type Qt keeps for the property. That
// type matters: the typed getters of QTextFormat return a default when the variant holds something
// else.
QVariant attributeOf(const QCborValue& value, const Attribute& attribute)
{
    const char* what = attribute.name;
    switch (attribute.kind) {
    case Kind::Bool:
        if (!value.isBool())
            damaged(QStringLiteral("%1 is not a truth value").arg(QString::fromLatin1(what)));
        return value.toBool();
    case Kind::Int:
        // Narrowed to int on purpose, since intProperty answers 0 for a variant that holds a
        // 64-bit number. The attribute ranges all fit an int.
        return int(integer(value, qint64(attribute.min), qint64(attribute.max), what));
    case Kind::Double:
        return number(value, attribute.min, attribute.max, what);
    case Kind::String:
        if (!value.isString())
            damaged(QStringLiteral("%1 is not a text").arg(QString::fromLatin1(what)));
        return value.toString();
    case Kind::StringList: {
        QStringList strings;
        const QCborArray array = value.toArray();
        if (!value.isArray())
            damaged(QStringLiteral("%1 is not a list of texts").arg(QString::fromLatin1(what)));
        // Checked item by item, as toString would turn an item of another type into an empty text.
        for (const QCborValue& item : array) {
            if (!item.isString())
                damaged(QStringLiteral("%1 is not a list of texts").arg(QString::fromLatin1(what)));
            strings.append(item.toString());
        }
        return strings;
    }
    case Kind::Color:
        return colorOf(value, what);
    case Kind::Brush:
        // The counterpart of brushValue: any other text falls through to colorOf, which refuses
        // it.
        if (value.isString() && value.toString() == QLatin1String("none"))
            return QBrush(Qt::NoBrush);
        return QBrush(colorOf(value, what));
    case Kind::Pen: {
        const QCborMap pen = value.toMap();
        if (!value.isMap())
            damaged(QStringLiteral("%1 is not a pen").arg(QString::fromLatin1(what)));
        // A pen is written with all three parts, so a missing one counts as damage. Its width may
        // be zero but not negative.
        return QPen(colorOf(pen.value(QStringLiteral("color")), what),
                    number(pen.value(QStringLiteral("width")), 0, kMaxLength, what),
                    Qt::PenStyle(integer(pen.value(QStringLiteral("style")), 0, 5, what)));
    }
    case Kind::Length:
        return QVariant::fromValue(lengthOf(value, what));
    case Kind::LengthList: {
        const QCborArray array = value.toArray();
        // A list of widths has no use for more entries than a table may have columns.
        if (!value.isArray() || array.size() > kMaxTableSide)
            damaged(QStringLiteral("%1 is not a list of lengths").arg(QString::fromLatin1(what)));
        // Qt keeps length lists as lists of variants.
        QVariantList lengths;
        for (const QCborValue& item : array)
            lengths.append(QVariant::fromValue(lengthOf(item, what)));
        return lengths;
    }
    case Kind::Tabs: {
        const QCborArray array = value.toArray();
        if (!value.isArray())
            damaged(QStringLiteral("%1 is not a list of tabs").arg(QString::fromLatin1(what)));
        QList<QVariant> tabs;
        for (const QCborValue& item : array) {
            const QCborArray tab = item.toArray();
            if (!item.isArray() || tab.size() != 3)
                damaged(QStringLiteral("%1 is not a list of tabs").arg(QString::fromLatin1(what)));
            // Position, type and delimiter code, in the order attributeValue writes them; the type
            // is range-checked before the conversion.
            tabs.append(
                QVariant::fromValue(QTextOption::Tab(number(tab[0], -kMaxLength, kMaxLength, what),
                                                     QTextOption::TabType(integer(tab[1], 0, 3, what)),
                                                     QChar(char16_t(integer(tab[2], 0, 0xFFFF, what))))));
        }
        return tabs;
    }
    }
    return {};
}

// Looks up only the names in the table, so unknown keys in the map are ignored. Properties the map
// does not mention stay unset.
void readAttributes(QTextFormat& format, const QCborMap& map, std::span<const Attribute> attributes)
{
    for (const Attribute& attribute : attributes) {
        const QCborValue value = map.value(QLatin1StringView(attribute.name));
        // Only an absent key is skipped; a null stored under the name goes to attributeOf and is
        // refused as a wrong type.
        if (!value.isUndefined())
            format.setProperty(attribute.id, attributeOf(value, attribute));
    }
}

// Rebuilds a document through the builder, checking as it goes. It reports faults by throwing,
// possibly after part of the text is already in the document, so the caller must deal with a
// half-filled one.
class Reader
{
public:
    explicit Reader(QTextDocument& document) : mBuilder(document) {}

    // The order matters: format and version decide whether the rest can be understood, and the
    // flow can only refer to formats that have been loaded.
    void read(const QCborMap& root)
    {
        const QCborValue format = root.value(QStringLiteral("format"));
        if (!format.isString() || format.toString() != QLatin1String(kFormatName))
            throw NotAnArchive{};
        // A missing version, zero or a negative number is damage; only a number above the current
        // version is reported as newer.
        const qint64 version = integer(root.value(QStringLiteral("version")), 1, INT_MAX, "the version");
        if (version > TextArchive::kVersion)
            throw NewerVersion{version};
        for (const QCborValue& map : formatList(root, "charFormats")) {
            QTextCharFormat charFormat;
            readAttributes(charFormat, map.toMap(), kCharAttributes);
            mCharFormats.push_back(charFormat);
        }
        for (const QCborValue& map : formatList(root, "blockFormats")) {
            QTextBlockFormat blockFormat;
            readAttributes(blockFormat, map.toMap(), kBlockAttributes);
            mBlockFormats.push_back(blockFormat);
        }
        readFlow(root.value(QStringLiteral("flow")), 0);
    }

    // Thrown when the root map does not name this format. Public, like the one below, so that
    // readInto can catch it and give a message of its own.
    struct NotAnArchive
    {
    };
    struct NewerVersion
    {
        qint64 version;
    };

private:
    // Fetches one of the two format lists and checks that every entry is a map. Without that,
    // toMap in read would quietly turn a wrong entry into an empty format.
    static QCborArray formatList(const QCborMap& root, const char* key)
    {
        const QCborValue value = root.value(QString::fromLatin1(key));
        const QCborArray list = value.toArray();
        if (!value.isArray() || list.size() > kMaxFormats)
            damaged(QStringLiteral("%1 is not a list").arg(QString::fromLatin1(key)));
        for (const QCborValue& item : list) {
            if (!item.isMap())
                damaged(
                    QStringLiteral("%1 holds something other than formats").arg(QString::fromLatin1(key)));
        }
        return list;
    }

    // Looks up a format by an index from the archive. With an empty list the upper limit is -1, so
    // every index is refused. The reference stays valid during the flow, as the lists no longer
    // grow by then.
    template <class Format>
    static const Format& formatAt(const std::vector<Format>& formats, const QCborValue& index,
                                  const char* what)
    {
        return formats[std::size_t(integer(index, 0, qint64(formats.size()) - 1, what))];
    }

    // Reads the items of a document or a cell in order. The depth is the number of tables around
    // the flow: 0 for the document itself, 1 inside a cell of an outer table.
    void readFlow(const QCborValue& value, int depth)
    {
        const QCborArray flow = value.toArray();
        if (!value.isArray())
            damaged(QStringLiteral("a flow is not a list"));
        for (const QCborValue& item : flow) {
            const QCborMap map = item.toMap();
            if (!item.isMap())
                damaged(QStringLiteral("a flow holds something other than paragraphs and tables"));
            // The "table" key alone decides. Any other map is taken as a paragraph and fails in
            // readBlock if it has no paragraph format.
            if (map.contains(QStringLiteral("table")))
                readTable(map, depth + 1);
            else
                readBlock(map);
        }
    }

    void readBlock(const QCborMap& block)
    {
        // Both formats are required. The paragraph is begun before its runs are read, so one with
        // an empty list of runs still becomes an empty paragraph.
        mBuilder.beginBlock(
            formatAt(mBlockFormats, block.value(QStringLiteral("block")), "a paragraph format"),
            formatAt(mCharFormats, block.value(QStringLiteral("charFormat")), "a character format"));
        const QCborValue runsValue = block.value(QStringLiteral("runs"));
        if (!runsValue.isArray())
            damaged(QStringLiteral("a paragraph has no runs"));
        for (const QCborValue& runValue : runsValue.toArray()) {
            const QCborArray run = runValue.toArray();
            if (!runValue.isArray() || run.size() != 2 || !run[0].isString())
                damaged(QStringLiteral("a run is not a text and a format"));
            const QString text = run[0].toString();
            // Paragraphs and tables may come only from the flow's own items, so marks for them
            // inside a text are refused. writeBlock removes them, so archives it writes pass.
            if (TextDocumentBuilder::hasStructure(text))
                damaged(QStringLiteral("a run holds paragraph or frame marks"));
            mBuilder.appendText(text, formatAt(mCharFormats, run[1], "a character format"));
        }
    }

    // Works in two passes: first the size, positions and spans of all cells are checked without
    // touching the document, then the table is inserted, merged and filled.
    void readTable(const QCborMap& map, int depth)
    {
        // Bounds the recursion through readFlow: the eighth level is still read, the ninth is
        // refused.
        if (depth > kMaxTableDepth)
            damaged(QStringLiteral("tables are nested deeper than %1").arg(kMaxTableDepth));
        const QCborValue formatValue = map.value(QStringLiteral("table"));
        if (!formatValue.isMap())
            damaged(QStringLiteral("a table has no format"));
        QTextTableFormat format;
        readAttributes(format, formatValue.toMap(), kTableAttributes);
        const int rows = int(integer(map.value(QStringLiteral("rows")), 1, kMaxTableSide, "the rows"));
        const int columns =
            int(integer(map.value(QStringLiteral("columns")), 1, kMaxTableSide, "the columns"));
        // Added up over all tables so far and checked before anything of that size is allocated.
        // One table adds at most a million, so the 64-bit sum cannot overflow.
        mCells += qint64(rows) * columns;
        if (mCells > kMaxCells)
            damaged(QStringLiteral("the tables have more than %1 cells").arg(kMaxCells));
        if (format.headerRowCount() > rows)
            damaged(QStringLiteral("a table has more header rows than rows"));
        const QCborValue cellsValue = map.value(QStringLiteral("cells"));
        if (!cellsValue.isArray())
            damaged(QStringLiteral("a table has no cells"));
        const QCborArray cells = cellsValue.toArray();

        // Spans first, each over cells no other span covers, then the cells' formats and text.
        std::vector<bool> covered(std::size_t(rows) * std::size_t(columns), false);
        // Keeps a checked position together with the cell's map, so the second pass need not check
        // it again.
        struct Cell
        {
            int row;
            int column;
            QCborMap map;
        };
        std::vector<Cell> layout;
        std::vector<Span> spans;
        for (const QCborValue& cellValue : cells) {
            const QCborMap cell = cellValue.toMap();
            if (!cellValue.isMap())
                damaged(QStringLiteral("a table holds something other than cells"));
            const int row = int(integer(cell.value(QStringLiteral("row")), 0, rows - 1, "a cell's row"));
            const int column =
                int(integer(cell.value(QStringLiteral("column")), 0, columns - 1, "a cell's column"));
            // The limit depends on where the cell starts, which keeps the span inside the grid:
            // from row 2 of 5, at most 3 rows.
            const int rowSpan =
                int(integer(cell.value(QStringLiteral("rowSpan")), 1, rows - row, "a row span"));
            const int columnSpan =
                int(integer(cell.value(QStringLiteral("columnSpan")), 1, columns - column, "a column span"));
            // Marks the cell's rectangle in a grid stored row by row: row 1, column 2 of a
            // 4-column table is entry 6. Spans are at least 1, so a position listed twice is
            // caught as an overlap too. A position that no cell covers is accepted.
            for (int r = row; r < row + rowSpan; ++r) {
                for (int c = column; c < column + columnSpan; ++c) {
                    if (covered[std::size_t(r) * std::size_t(columns) + std::size_t(c)])
                        damaged(QStringLiteral("cells of a table overlap"));
                    covered[std::size_t(r) * std::size_t(columns) + std::size_t(c)] = true;
                }
            }
            layout.push_back({row, column, cell});
            // A cell of one row and one column needs no merging.
            if (rowSpan > 1 || columnSpan > 1)
                spans.push_back({row, column, rowSpan, columnSpan});
        }

        // Inserted only after all positions and spans have passed, so mergeCells gets rectangles
        // that lie within the table and do not overlap.
        QTextTable* table = mBuilder.insertTable(rows, columns, format);
        // Merged while the cells are still empty, so there is no text to be moved between them.
        for (const Span& span : spans)
            table->mergeCells(span.row, span.column, span.rows, span.columns);
        for (const Cell& cell : layout) {
            const QCborValue cellFormat = cell.map.value(QStringLiteral("format"));
            // A cell may do without a format, but one that is present has to be a map.
            if (!cellFormat.isUndefined()) {
                if (!cellFormat.isMap())
                    damaged(QStringLiteral("a cell's format is not a format"));
                QTextTableCellFormat format;
                // Both sets are read from the same map, the way writeTable stores them.
                readAttributes(format, cellFormat.toMap(), kCharAttributes);
                readAttributes(format, cellFormat.toMap(), kCellAttributes);
                table->cellAt(cell.row, cell.column).setFormat(format);
            }
            // Points the builder at the cell, so that the paragraphs of its flow go there. The
            // depth is passed on as it is, since readFlow adds one when it meets a table.
            mBuilder.enterCell(*table, cell.row, cell.column);
            readFlow(cell.map.value(QStringLiteral("flow")), depth);
        }
        // Called once all cells are filled. For a nested table this happens before the outer table
        // enters its next cell.
        mBuilder.endTable(*table);
    }

    // A merged rectangle, in the order of mergeCells' arguments.
    struct Span
    {
        int row;
        int column;
        int rows;
        int columns;
    };

    TextDocumentBuilder mBuilder;
    std::vector<QTextCharFormat> mCharFormats;
    std::vector<QTextBlockFormat> mBlockFormats;
    // Cells of all tables met so far; it belongs to the whole archive and is not reset from one
    // table to the next.
    qint64 mCells = 0;
};

} // namespace

QByteArray TextArchive::write(const AttributedString& text)
{
    // A null text gives empty data, which readInto refuses. An empty text that is not null gives
    // an archive that can be read back.
    if (text.isNull())
        return {};
    return Writer().write(*text.document());
}

AttributedString TextArchive::read(const QByteArray& data, QString* error)
{
    AttributedString text;
    // Reads into a text of its own, so on failure the half-read content is dropped and does not
    // reach the caller.
    if (!readInto(data, text.edit(), error))
        return AttributedString();
    return text;
}

namespace {

// One empty paragraph in no list: the reader gives it both its formats anew.
bool isFresh(const QTextDocument& document)
{
    // An empty document counts one character, the end of its only paragraph.
    return document.characterCount() == 1 && !document.firstBlock().textList();
}

} // namespace

// Replaces the document's content and returns whether the whole archive was read. Data that is not
// a CBOR map is turned away before the document is touched; a fault found later leaves it cleared
// or partly filled.
bool TextArchive::readInto(const QByteArray& data, QTextDocument& document, QString* error)
{
    // The message is optional. Returning false lets each failure leave the method in one
    // statement.
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QCborParserError parseError;
    const QCborValue root = QCborValue::fromCbor(data, &parseError);
    // Empty data, broken CBOR and a root other than a map all get the same message as a foreign
    // format.
    if (data.isEmpty() || parseError.error != QCborError::NoError || !root.isMap())
        return fail(QStringLiteral("The data is not an archived text."));
    try {
        // A fresh document is read into as it is: clearing it would only make its root frame again.
        if (!isFresh(document))
            document.clear();
        Reader(document).read(root.toMap());
    } catch (const Reader::NotAnArchive&) {
        return fail(QStringLiteral("The data is not an archived text."));
    } catch (const Reader::NewerVersion& newer) {
        return fail(QStringLiteral("The archived text is of version %1; this program reads up to version %2.")
                        .arg(newer.version)
                        .arg(kVersion));
    } catch (const Damage& damage) {
        return fail(QStringLiteral("The archived text is damaged: %1.").arg(damage.reason));
    }
    return true;
}

} // namespace pf
