/*
 * Converts EPS line art into the packed Dap graphic. ConvertStream checks the signature, scans the
 * groups to settle the number of colour sets, then runs the body twice through the same tokenizer
 * and operator table: the first pass measures a box for each group, the second scales the points
 * into that box and builds items. The first group supplies the master items; later groups are
 * matched against them and add just their colours. The sets are then sorted by name and
 * MakeGraphicFile writes header, names and items. A handler that returns false ends the conversion
 * with an empty result.
 */
#include "engine/epsdap/mw_EPSDapGraphicConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QFile>

#include "engine/epsdap/mw_EPSConversionSupport.h"
#include "foundation/CReportError.h"

namespace {

constexpr const char* kSource = "RividOri/Source/DrawEngine/Graphics/mw_EPStoDapGraphic";

constexpr std::size_t kMaxLineLength = 254;
constexpr std::size_t kNameAreaSize = 1000;
constexpr std::size_t kMaxOperands = 4096;
// Larger files are not clip art; reading them whole would only waste memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// The largest value a packed 12-bit coordinate can hold.
constexpr double kCoordinateRange = 4095.0;
// Matching of items between colour sets starts exact and loosens by this much per round.
constexpr int kToleranceStep = 500;
constexpr int kMaxTolerance = 5000;
constexpr uint8_t kHighestGreyCode = 16;

constexpr std::string_view kSignature = "%!PS";
constexpr std::string_view kEndSetup = "%%EndSetup";
constexpr std::string_view kTrailer = "%%Trailer";
constexpr std::string_view kPageTrailer = "%%PageTrailer";
constexpr std::string_view kNote = "%%Note:";
constexpr std::string_view kAI3Note = "%AI3_Note:";
constexpr std::string_view kSymbolName = "0SYMBOL";
constexpr const char* kColorName = "Color";
constexpr const char* kMonoName = "B/W";

constexpr char kPrefixUnnamed = '0';
constexpr char kPrefixClassColours = '1';
constexpr char kPrefixDirectColours = '2';

// The values stay below 8 because MakeGraphicFile puts them in one byte with the cap bits (0x10,
// 0x20) and the join bits (0x40, 0x80).
enum PaintType : uint8_t
{
    kStroke = 2,
    kFillStroke = 3,
    kFill = 5,
    kClosedStroke = 6,
    kClosedFillStroke = 7
};

void Report(const char* message, int line)
{
    CReportError::ReportError(message, kSource, line);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed as tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// An optional "-", digits and at most one ".".
bool NumberTest(std::string_view token)
{
    // A lone "-" or "." has no digit and goes to the operator table, as do forms such as "+5" or
    // "1e3"; ".5" and "5." are numbers.
    std::size_t i = token.starts_with('-') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < token.size(); ++i) {
        const char ch = token[i];
        if (ch >= '0' && ch <= '9') {
            digit = true;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Also gives the stride of an item's colour list: two codes per colour set for these paint types,
// one for the others.
bool HasTwoColours(uint8_t paintType)
{
    return paintType == kFillStroke || paintType == kClosedFillStroke;
}

uint8_t CapBits(int cap)
{
    // Cap 1 has no bit of its own; 0 and 2 are marked. JoinBits does the same two bits higher.
    return cap == 0 ? 0x10 : cap == 2 ? 0x20 : 0;
}

uint8_t JoinBits(int join)
{
    return join == 0 ? 0x40 : join == 2 ? 0x80 : 0;
}

void Put16(QByteArray& out, std::size_t offset, uint16_t value)
{
    // Overwrites bytes that must already exist, high byte first; Append16 writes the same order at
    // the end.
    out[qsizetype(offset)] = char(value >> 8);
    out[qsizetype(offset + 1)] = char(value & 0xFF);
}

void Append16(QByteArray& out, uint16_t value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

} // namespace

// One operator. DoToken checks that the stack holds at least this many operands before it calls
// the handler, which is why several handlers ignore what Pop returns.
struct mw_EPSDapGraphicConverter::DispatchRow
{
    std::string_view token;
    std::size_t operands;
    bool (*handler)(mw_EPSDapGraphicConverter&);
};

// ---------------------------------------------------------------------------------------------------
// Entry points

QByteArray mw_EPSDapGraphicConverter::ConvertEPS(const QByteArray& data, const QString& /*name*/,
                                                 int graphicType)
{
    if (data.isEmpty()) {
        Report("No EPS data to convert.", __LINE__);
        return {};
    }
    mw_EPSDapGraphicConverter converter(data, graphicType);
    return converter.ConvertStream();
}

QByteArray mw_EPSDapGraphicConverter::ConvertEPSFile(const QString& path, int graphicType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) {
        Report("EPS file cannot be read.", __LINE__);
        return {};
    }
    return ConvertEPS(file.readAll(), path, graphicType);
}

QByteArray mw_EPSDapGraphicConverter::ConvertEPS(const QUrl& fileUrl, int graphicType)
{
    if (!fileUrl.isLocalFile()) {
        Report("EPS URL is not a file.", __LINE__);
        return {};
    }
    return ConvertEPSFile(fileUrl.toLocalFile(), graphicType);
}

mw_EPSDapGraphicConverter::mw_EPSDapGraphicConverter(const QByteArray& data, int graphicType)
    : m_data(data), m_graphicType(graphicType)
{}

// ---------------------------------------------------------------------------------------------------
// Lines

namespace {

// Reads the line at position up to its carriage return; the end of the data or a line longer than the
// limit ends the reading.
bool ReadLine(const QByteArray& data, std::size_t* position, std::string_view* line)
{
    const std::size_t start = *position;
    const std::size_t size = std::size_t(data.size());
    // The carriage return may be at most 254 characters after the start. A line feed is no line
    // end and stays in the text. On failure the position does not move, and text after the last
    // carriage return is not delivered.
    const std::size_t limit = std::min(size, start + kMaxLineLength + 1);
    for (std::size_t i = start; i < limit; ++i) {
        if (data[qsizetype(i)] == '\r') {
            *line = std::string_view(data.constData() + start, i - start);
            *position = i + 1;
            return true;
        }
    }
    return false;
}

} // namespace

QByteArray mw_EPSDapGraphicConverter::ConvertStream()
{
    std::string_view line;
    // The signature may stand anywhere in the first line, so bytes in front of it do not matter.
    if (!ReadLine(m_data, &m_position, &line) || line.find(kSignature) == std::string_view::npos) {
        Report("Not an EPS file.", __LINE__);
        return {};
    }
    m_position = 0;
    ScanIllustrator11Colorsets();
    QByteArray out;
    if (!ConvertIllustrator11toFileGraphic() || !MakeGraphicFile(&out))
        return {};
    return out;
}

void mw_EPSDapGraphicConverter::ScanIllustrator11Colorsets()
{
    // The number of groups closed so far is also the index of the group now open, so a note names
    // slot m_names[groups]. Nested groups change just the depth.
    std::size_t groups = 0, notes = 0, nameBytes = 0;
    int depth = 0;
    bool nameAreaFull = false;
    std::string_view line;
    while (ReadLine(m_data, &m_position, &line)) {
        if (line == "u") {
            ++depth;
        } else if (StartsWith(line, "U")) {
            if (depth > 0 && --depth == 0)
                ++groups;
        } else if (depth > 0 && (StartsWith(line, kNote) || StartsWith(line, kAI3Note))) {
            const std::string_view text =
                line.substr(StartsWith(line, kNote) ? kNote.size() : kAI3Note.size());
            if (text.empty())
                continue;
            // Notes are counted even when no slot is left, so that the totals of groups and notes
            // can still be compared below.
            ++notes;
            if (groups >= kMaxGroups)
                continue;
            std::string& name = m_names[groups];
            // A name costs its text plus a prefix and a terminator, and a later note in the same
            // group replaces the earlier one. "Red" takes 5 bytes; "Blue" in its place gives 5 - 5
            // + 4 + 2 = 6.
            const std::size_t newBytes = nameBytes - (name.empty() ? 0 : name.size() + 1) + text.size() + 2;
            if (newBytes > kNameAreaSize) {
                nameAreaFull = true;
                break;
            }
            name = kPrefixUnnamed;
            name.append(text);
            nameBytes = newBytes;
        }
    }
    m_position = 0;

    // Several colour sets need more than one group and as many notes as groups: three groups with
    // one note each give three sets. When the names or groups exceed their limits, the whole
    // drawing becomes a single set.
    if (!nameAreaFull && groups > 1 && notes > 1 && groups == notes && groups < kMaxGroups) {
        m_multiColorset = true;
        m_colorsetCount = groups;
    } else if (nameAreaFull || (groups >= kMaxGroups && groups == notes)) {
        m_colorsetCount = 1;
    } else if (m_graphicType == 1) {
        // With 0 sets the graphic is written without set names and without colours in its items.
        m_colorsetCount = 0;
    } else {
        // The stored name still carries its "0" prefix here, which is why kSymbolName starts with
        // one.
        m_colorsetCount = EqualNoCase(m_names[0], kSymbolName) ? 0 : 1;
    }
}

bool mw_EPSDapGraphicConverter::ConvertIllustrator11toFileGraphic()
{
    // The body starts after the set-up section.
    std::string_view line;
    bool found = false;
    // The marker's line must be free of line feeds; one that holds any is passed over and the
    // search goes on.
    while (!found && ReadLine(m_data, &m_position, &line))
        found = StartsWith(line, kEndSetup) && line.find('\n') == std::string_view::npos;
    if (!found) {
        Report("EPS has no end of set-up.", __LINE__);
        return false;
    }
    const std::size_t bodyStart = m_position;
    // Measuring has to finish first, since the scale of a group depends on all its points. Reading
    // position, operands, groups, line width and path start afresh, so that the second pass meets
    // the same points under the same group index. The boxes are kept, being what the first pass
    // gathers.
    for (const bool measuring : {true, false}) {
        m_position = bodyStart;
        m_measuring = measuring;
        m_stack.clear();
        m_markDepth = m_groupDepth = 0;
        m_groupIndex = 0;
        m_compound = false;
        m_newPath = true;
        m_movePending = m_hasCurrentPoint = false;
        m_lineWidth = 0;
        m_outlineWidth = 0;
        m_box = nullptr;
        m_path.Clear();
        if (!DoIllustrator11toFileGraphic())
            return false;
    }
    if (m_multiColorset)
        SortColorsets();
    return true;
}

bool mw_EPSDapGraphicConverter::DoIllustrator11toFileGraphic()
{
    // Without several colour sets the whole body is one group, opened here and closed at the
    // trailer. The file's own u and U then merely nest inside it.
    if (!m_multiColorset && !StartGroup())
        return false;
    std::string_view line;
    while (ReadLine(m_data, &m_position, &line)) {
        if (line.starts_with('%')) {
            // A trailer counts only when it is the whole line; other comment lines are skipped.
            if (line != kTrailer && line != kPageTrailer)
                continue;
            if (!m_multiColorset)
                return EndGroup();
            // SortColorsets and the output rely on one set of colours per counted group, so each
            // of those groups must have been closed by now.
            if (m_groupIndex != m_colorsetCount) {
                Report("EPS groups do not match its colour sets.", __LINE__);
                return false;
            }
            return true;
        }
        if (!DoLine(line))
            return false;
    }
    Report("EPS ends before its trailer.", __LINE__);
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Tokens

bool mw_EPSDapGraphicConverter::DoLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        if (ch == ' ') {
            ++i;
        } else if (ch == '(') {
            // A string, skipped with the character after its closing parenthesis.
            ++i;
            // A backslash takes the next character with it, so in (a\)b) the string ends at the
            // second closing parenthesis.
            while (i < line.size() && line[i] != ')')
                i += line[i] == '\\' ? 2 : 1;
            i += 2;
        } else if (ch == '[' || ch == ']') {
            // Brackets need no space around them: "[]0 d" splits into "[", "]", "0" and "d".
            if (!DoToken(line.substr(i, 1)))
                return false;
            ++i;
        } else {
            const std::size_t end = std::min(line.find(' ', i), line.size());
            if (!DoToken(line.substr(i, end - i)))
                return false;
            i = end;
        }
    }
    return true;
}

bool mw_EPSDapGraphicConverter::DoToken(std::string_view token)
{
    if (NumberTest(token)) {
        // Numbers between brackets are dropped, so "[ 3 2 ] 0 d" leaves a single 0 for d to take
        // off the stack.
        if (m_markDepth > 0)
            return true;
        const double value = std::strtod(std::string(token).c_str(), nullptr);
        // A very long run of digits turns into infinity, which would spoil the boxes and scales.
        if (!std::isfinite(value) || m_stack.size() >= kMaxOperands) {
            Report("EPS number out of range.", __LINE__);
            return false;
        }
        m_stack.push_back(value);
        return true;
    }
    const auto& rows = DispatchArray();
    // The search stops before the last row, so an unknown token ends on that row, the catch-all.
    // It must therefore stay last in the table.
    const auto row =
        std::find_if(rows.begin(), rows.end() - 1, [&](const DispatchRow& r) { return r.token == token; });
    if (m_stack.size() < row->operands) {
        Report("EPS operator lacks operands.", __LINE__);
        return false;
    }
    return row->handler(*this);
}

bool mw_EPSDapGraphicConverter::Pop(double* value)
{
    if (m_stack.empty()) {
        Report("EPS operand stack is empty.", __LINE__);
        *value = 0;
        return false;
    }
    *value = m_stack.back();
    m_stack.pop_back();
    return true;
}

bool mw_EPSDapGraphicConverter::PopPoint(int* x, int* y)
{
    double px = 0, py = 0;
    // y was pushed after x and comes off first.
    return Pop(&py) && Pop(&px) && ConvertXYToDapGraphic(px, py, x, y);
}

const std::vector<mw_EPSDapGraphicConverter::DispatchRow>& mw_EPSDapGraphicConverter::DispatchArray()
{
    using C = mw_EPSDapGraphicConverter;
    // Upper and lower case of the line and curve operators share a handler. The count in each row
    // is the least the handler takes off the stack; x and X have a fifth operand on top, which
    // SetCMYK discards.
    static const std::vector<DispatchRow> rows = {
        {"m", 2, [](C& c) { return c.MoveTo(); }},
        {"l", 2, [](C& c) { return c.LineTo(); }},
        {"c", 6, [](C& c) { return c.CurveTo(); }},
        {"L", 2, [](C& c) { return c.LineTo(); }},
        {"C", 6, [](C& c) { return c.CurveTo(); }},
        {"y", 4, [](C& c) { return c.yCurveTo(); }},
        {"Y", 4, [](C& c) { return c.yCurveTo(); }},
        {"v", 4, [](C& c) { return c.vCurveTo(); }},
        {"V", 4, [](C& c) { return c.vCurveTo(); }},
        {"g", 1, [](C& c) { return c.SetGray(true); }},
        {"G", 1, [](C& c) { return c.SetGray(false); }},
        {"k", 4, [](C& c) { return c.SetCMYK(true, false); }},
        {"x", 5, [](C& c) { return c.SetCMYK(true, true); }},
        {"K", 4, [](C& c) { return c.SetCMYK(false, false); }},
        {"X", 5, [](C& c) { return c.SetCMYK(false, true); }},
        {"F", 0, [](C& c) { return c.Paint(kFill, false); }},
        {"f", 0, [](C& c) { return c.Paint(kFill, true); }},
        {"S", 0, [](C& c) { return c.Paint(kStroke, false); }},
        {"s", 0, [](C& c) { return c.Paint(kClosedStroke, true); }},
        {"B", 0, [](C& c) { return c.Paint(kFillStroke, false); }},
        {"b", 0, [](C& c) { return c.Paint(kClosedFillStroke, true); }},
        {"M", 1, [](C& c) { return c.Pop(&c.m_miterLimit); }},
        {"i", 1, [](C& c) { return c.Pop(&c.m_flatness); }},
        {"J", 1,
         [](C& c) {
             double v = 0;
             c.Pop(&v);
             // Clamping comes before the conversion, because turning a double too large for int
             // into one is undefined; CapBits knows 0 to 2.
             c.m_lineCap = int(std::clamp(v, 0.0, 2.0));
             return true;
         }},
        {"j", 1,
         [](C& c) {
             double v = 0;
             c.Pop(&v);
             c.m_lineJoin = int(std::clamp(v, 0.0, 2.0));
             return true;
         }},
        {"w", 1,
         [](C& c) {
             double v = 0;
             c.Pop(&v);
             // The sign is dropped and the width rounded to thousandths: -0.25456 becomes 0.255.
             c.m_lineWidth = std::round(std::fabs(v) * 1000.0) / 1000.0;
             // A box is set only inside a group of the second pass. A width given elsewhere is
             // kept in m_lineWidth, and SetUpXYTranslation scales it when the next group opens.
             if (c.m_box) {
                 const double width = c.m_lineWidth * c.m_scaleY;
                 c.m_outlineWidth = uint16_t(std::min(width, kCoordinateRange));
             }
             return true;
         }},
        {"d", 1,
         [](C& c) {
             double v = 0;
             return c.Pop(&v);
         }},
        {"u", 0, [](C& c) { return c.StartGroup(); }},
        {"U", 0, [](C& c) { return c.EndGroup(); }},
        {"*u", 0,
         [](C& c) {
             // While this flag is set, Paint makes no item and just records the paint type for the
             // closing operator.
             c.m_compound = true;
             c.m_compoundPaintType = 0;
             return true;
         }},
        {"*U", 0, [](C& c) { return c.EndCompoundPath(); }},
        {"[", 0,
         [](C& c) {
             ++c.m_markDepth;
             return true;
         }},
        {"]", 0,
         [](C& c) {
             // A closing bracket without an opening one leaves the depth at 0, so that numbers are
             // not taken or dropped by mistake later.
             c.m_markDepth = std::max(0, c.m_markDepth - 1);
             return true;
         }},
        {"N", 0,
         [](C& c) {
             c.m_newPath = true;
             return true;
         }},
        {"n", 0,
         [](C& c) {
             c.m_newPath = true;
             return true;
         }},
        {"A", 1, [](C& c) { return c.m_stack.clear(), true; }},
        {"R", 1, [](C& c) { return c.m_stack.clear(), true; }},
        {"O", 1, [](C& c) { return c.m_stack.clear(), true; }},
        {"D", 1, [](C& c) { return c.m_stack.clear(), true; }},
        {"Q", 0, [](C& c) { return c.m_stack.clear(), true; }},
        {"q", 0, [](C& c) { return c.m_stack.clear(), true; }},
        // Catches every operator not in the table.
        {"", 0,
         [](C& c) {
             if (!c.m_measuring)
                 Report("EPS operator not supported.", __LINE__);
             c.m_stack.clear();
             return false;
         }},
    };
    return rows;
}

// ---------------------------------------------------------------------------------------------------
// Coordinates

void mw_EPSDapGraphicConverter::ExpandEnclosingBoxWithOutline(double x, double y)
{
    EpsBoundingBox& box = m_boxes[m_groupIndex];
    // The box takes in half the line width on each side of a point: (10, 20) with width 2 covers 9
    // to 11 and 19 to 21. Curve control points count too, and since a curve stays within the hull
    // of its points, it stays inside the box.
    const double half = m_lineWidth / 2;
    if (!box.started) {
        box = {x - half, x + half, y - half, y + half, true};
        return;
    }
    box.minX = std::min(box.minX, x - half);
    box.maxX = std::max(box.maxX, x + half);
    box.minY = std::min(box.minY, y - half);
    box.maxY = std::max(box.maxY, y + half);
}

bool mw_EPSDapGraphicConverter::SetUpXYTranslation()
{
    const EpsBoundingBox& box = m_boxes[m_groupIndex];
    const double width = box.maxX - box.minX;
    const double height = box.maxY - box.minY;
    // A group without extent in either direction cannot be scaled into the graphic's box.
    if (!box.started || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        Report("EPS group has an empty box.", __LINE__);
        return false;
    }
    m_box = &box;
    // Each direction has its own scale, so every group fills the full 0 to 4095 square and groups
    // of different size can be compared. A box of 200 by 100 gives 20.475 and 40.95; the real
    // proportions survive in the size fields of the header.
    m_scaleX = kCoordinateRange / width;
    m_scaleY = kCoordinateRange / height;
    // Outline widths follow the vertical scale and are cut to whole units: width 2 at 40.95 is
    // 81.9, stored as 81.
    m_outlineWidth = uint16_t(std::min(m_lineWidth * m_scaleY, kCoordinateRange));
    return true;
}

bool mw_EPSDapGraphicConverter::ConvertXYToDapGraphic(double x, double y, int* outX, int* outY)
{
    *outX = *outY = 0;
    if (m_groupDepth == 0) {
        Report("EPS point outside a group.", __LINE__);
        return false;
    }
    // The measuring pass needs only the box; its callers get 0, 0 and leave the path builder
    // alone.
    if (m_measuring) {
        ExpandEnclosingBoxWithOutline(x, y);
        return true;
    }
    // Adding 0.5 rounds to the nearest unit, and y is turned over because it grows upwards in EPS.
    // In a box 200 wide and 100 high, starting at 0, x = 50 gives 1024.25 and so 1024; y = 100
    // gives 0 and y = 0 gives 4095.
    const double dx = (x - m_box->minX) * m_scaleX + 0.5;
    const double dy = ((m_box->maxY - m_box->minY) - (y - m_box->minY)) * m_scaleY + 0.5;
    // The measuring pass saw the same points, so anything outside the box is a fault of the input.
    if (!(dx >= 0 && dx < kCoordinateRange + 1) || !(dy >= 0 && dy < kCoordinateRange + 1)) {
        Report("BAD_COORDS: Can't pack coordinate into 24 bits.", __LINE__);
        return false;
    }
    *outX = int(dx);
    *outY = int(dy);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Paths

bool mw_EPSDapGraphicConverter::DoMovetoPending()
{
    // A move is held back until a segment follows, so that a move without one does not reach the
    // builder, where PackHeader would refuse a path ending in it.
    if (m_movePending) {
        m_movePending = false;
        return m_measuring || m_path.Path_Moveto(m_pendingX, m_pendingY);
    }
    // A segment needs a current point to start from.
    if (!m_hasCurrentPoint) {
        Report("EPS path segment without a current point.", __LINE__);
        return false;
    }
    return true;
}

bool mw_EPSDapGraphicConverter::MoveTo()
{
    int x = 0, y = 0;
    if (!PopPoint(&x, &y))
        return false;
    if (m_newPath) {
        m_path.Clear();
        m_newPath = false;
    }
    // The point is kept twice: as the move to be written later and as the current point that
    // vCurveTo starts from.
    m_movePending = m_hasCurrentPoint = true;
    m_pendingX = m_currentX = x;
    m_pendingY = m_currentY = y;
    return true;
}

bool mw_EPSDapGraphicConverter::LineTo()
{
    int x = 0, y = 0;
    if (!PopPoint(&x, &y) || !DoMovetoPending())
        return false;
    m_currentX = x;
    m_currentY = y;
    return m_measuring || m_path.Path_AddVertex(x, y);
}

bool mw_EPSDapGraphicConverter::CurveTo()
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    // Operands come off the stack last point first.
    if (!PopPoint(&x3, &y3) || !PopPoint(&x2, &y2) || !PopPoint(&x1, &y1) || !DoMovetoPending())
        return false;
    m_currentX = x3;
    m_currentY = y3;
    return m_measuring || m_path.Path_AddCurve(x1, y1, x2, y2, x3, y3);
}

bool mw_EPSDapGraphicConverter::yCurveTo()
{
    // This form gives the first control point and the end; the end serves as second control point
    // too.
    int x1 = 0, y1 = 0, x3 = 0, y3 = 0;
    if (!PopPoint(&x3, &y3) || !PopPoint(&x1, &y1) || !DoMovetoPending())
        return false;
    m_currentX = x3;
    m_currentY = y3;
    return m_measuring || m_path.Path_AddCurve(x1, y1, x3, y3, x3, y3);
}

bool mw_EPSDapGraphicConverter::vCurveTo()
{
    int x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    if (!PopPoint(&x3, &y3) || !PopPoint(&x2, &y2) || !DoMovetoPending())
        return false;
    // The current point doubles as the first control point, so it must be read before the end
    // point replaces it.
    const int x0 = m_currentX, y0 = m_currentY;
    m_currentX = x3;
    m_currentY = y3;
    return m_measuring || m_path.Path_AddCurve(x0, y0, x2, y2, x3, y3);
}

// ---------------------------------------------------------------------------------------------------
// Paint

bool mw_EPSDapGraphicConverter::SetGray(bool fill)
{
    // Gray counts from black to white and the palette from white to black, hence 1 - gray: 0.5
    // finds code 9, the ramp entry holding 0.50, and 1 finds code 1.
    double gray = 0;
    Pop(&gray);
    (fill ? m_fillCode : m_strokeCode) = mw_EPSConversionSupport::MatchCMYtoPalette(0, 0, 0, 1 - gray);
    return true;
}

bool mw_EPSDapGraphicConverter::SetCMYK(bool fill, bool dropTint)
{
    // Operands come off in reverse, so the tint of x and X, which lies on top, has to go first or
    // each colour part would shift by one.
    double tint = 0, c = 0, m = 0, y = 0, k = 0;
    if (dropTint)
        Pop(&tint);
    Pop(&k);
    Pop(&y);
    Pop(&m);
    Pop(&c);
    (fill ? m_fillCode : m_strokeCode) = mw_EPSConversionSupport::MatchCMYtoPalette(c, m, y, k);
    return true;
}

bool mw_EPSDapGraphicConverter::Paint(uint8_t paintType, bool close)
{
    m_closed = close;
    m_newPath = true;
    // After painting there is no current point, so a segment without a new move is reported by
    // DoMovetoPending.
    m_movePending = m_hasCurrentPoint = false;
    if (m_compound) {
        m_compoundPaintType = paintType;
        return true;
    }
    return MakeItem(paintType);
}

bool mw_EPSDapGraphicConverter::EndCompoundPath()
{
    m_compound = false;
    // Type 0 means that nothing was painted since the compound path began, so there is no item to
    // make.
    return m_compoundPaintType == 0 || MakeItem(m_compoundPaintType);
}

void mw_EPSDapGraphicConverter::StuffColors(GraphicItem& item) const
{
    // With two colours the fill comes before the stroke. All sets use this order, as
    // MergeSlaveIntoMaster appends the codes without looking at them.
    if (item.paintType == kStroke || item.paintType == kClosedStroke) {
        item.colors.push_back(m_strokeCode);
    } else if (item.paintType == kFill) {
        item.colors.push_back(m_fillCode);
    } else {
        item.colors.push_back(m_fillCode);
        item.colors.push_back(m_strokeCode);
    }
}

bool mw_EPSDapGraphicConverter::MakeItem(uint8_t paintType)
{
    // A move with one line packs to 2 + 6 + 1 = 9 bytes, so 8 or fewer means there is no segment
    // to draw. The measuring pass stops here too, which leaves the item lists to the second pass.
    if (m_measuring || m_path.Path_GetSize() <= 8)
        return true;
    GraphicItem item;
    item.paintType = paintType;
    item.join = uint8_t(m_lineJoin);
    item.cap = uint8_t(m_lineCap);
    item.outlineWidth = m_outlineWidth;
    if (!m_path.Path_End(item.path))
        return false;
    StuffColors(item);
    // One code above the limit is enough to mark the whole group as drawn in direct colours, which
    // EndTopLevelGroup turns into the name prefix.
    if (std::any_of(item.colors.begin(), item.colors.end(),
                    [](uint8_t code) { return code > kHighestGreyCode; }))
        m_groupHasColor = true;
    (m_groupIndex == 0 ? m_master : m_slave).push_back(std::move(item));
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Groups

bool mw_EPSDapGraphicConverter::StartGroup()
{
    // Nested groups only raise the depth; boxes, colours and items belong to the outermost group.
    if (m_groupDepth++ > 0)
        return true;
    // The index is checked before it reaches the arrays of boxes and names.
    if (m_groupIndex >= kMaxGroups) {
        Report("EPS has too many groups.", __LINE__);
        return false;
    }
    m_groupHasColor = false;
    m_slave.clear();
    if (m_measuring) {
        // An emptied box takes its extent from the first point that follows.
        m_boxes[m_groupIndex] = {};
        return true;
    }
    return SetUpXYTranslation();
}

bool mw_EPSDapGraphicConverter::EndGroup()
{
    if (m_groupDepth == 0) {
        Report("EPS group ends without a start.", __LINE__);
        return false;
    }
    if (--m_groupDepth > 0)
        return true;
    if (!m_measuring && !EndTopLevelGroup())
        return false;
    // Without a box, a line width set between groups is remembered but not scaled with the old
    // group's factor.
    m_box = nullptr;
    ++m_groupIndex;
    return true;
}

bool mw_EPSDapGraphicConverter::EndTopLevelGroup()
{
    std::string& name = m_names[m_groupIndex];
    // A group without a note gets the prefix alone, so that there is a first character to replace
    // here and to strip in MakeGraphicFile.
    if (name.empty())
        name = kPrefixUnnamed;
    name[0] = m_groupHasColor ? kPrefixDirectColours : kPrefixClassColours;
    if (m_groupIndex == 0) {
        m_anyColor = m_groupHasColor;
        if (m_master.size() > 0x7FFF) {
            Report("EPS has too many items.", __LINE__);
            return false;
        }
        return true;
    }
    MergeSlaveIntoMaster();
    return true;
}

// Compares shape and line style but not colour, since colour is what differs between sets. The
// vertex count and the kind bytes must agree exactly; the tolerance applies to each coordinate on
// its own.
bool mw_EPSDapGraphicConverter::CompareTwoGraphicItems(const GraphicItem& a, const GraphicItem& b,
                                                       int tolerance)
{
    if (a.paintType != b.paintType || a.join != b.join || a.cap != b.cap || a.path.size() != b.path.size())
        return false;
    // A plain fill has no outline, so its width is ignored.
    if (a.paintType != kFill && a.outlineWidth != b.outlineWidth)
        return false;
    if (a.path[0] != b.path[0] || a.path[1] != b.path[1])
        return false;
    const std::size_t vertices = (std::size_t(a.path[0]) << 8) | a.path[1];
    // Kind bytes follow the count and the vertices: with 5 vertices they start at 2 + 15 = 17.
    const std::size_t kindsAt = 2 + 3 * vertices;
    if (!std::equal(a.path.begin() + std::ptrdiff_t(kindsAt), a.path.end(),
                    b.path.begin() + std::ptrdiff_t(kindsAt)))
        return false;
    auto coordinates = [](const std::vector<uint8_t>& p, std::size_t v) {
        const uint8_t* at = p.data() + 2 + 3 * v;
        // Undoes the packing of Stuff24Bits: 0x12, 0x45, 0x36 gives back 0x123 and 0x456.
        return std::pair<int, int>((at[0] << 4) | (at[2] >> 4), (at[1] << 4) | (at[2] & 15));
    };
    for (std::size_t v = 0; v < vertices; ++v) {
        const auto [ax, ay] = coordinates(a.path, v);
        const auto [bx, by] = coordinates(b.path, v);
        if (std::abs(ax - bx) > tolerance || std::abs(ay - by) > tolerance)
            return false;
    }
    return true;
}

void mw_EPSDapGraphicConverter::MergeSlaveIntoMaster()
{
    for (GraphicItem& item : m_master)
        item.matched = false;
    std::size_t unmatched = m_master.size();
    if (m_slave.size() > m_master.size())
        Report("EPS colour set has more items than the first.", __LINE__);
    // Exact matches are taken before looser ones, so a near neighbour cannot claim an item that
    // fits another master exactly. The tolerance runs 0, 500 and so on to 5000; from 4500 it
    // exceeds the coordinate range, and just style and path structure still decide. The round at
    // 5500 settles whatever is left, which ends the loop.
    for (int tolerance = 0; unmatched > 0; tolerance += kToleranceStep) {
        for (GraphicItem& master : m_master) {
            if (master.matched)
                continue;
            if (tolerance > kMaxTolerance) {
                // Every master item must gain one set of codes per group, matched or not, or the
                // sets after it would shift. Code 0 fills the gap; MatchCMYtoPalette does not
                // return it.
                master.colors.insert(master.colors.end(), HasTwoColours(master.paintType) ? 2 : 1, 0);
                master.matched = true;
                m_mismatch = true;
                --unmatched;
                continue;
            }
            const auto match = std::find_if(m_slave.begin(), m_slave.end(), [&](const GraphicItem& slave) {
                return CompareTwoGraphicItems(master, slave, tolerance);
            });
            if (match == m_slave.end())
                continue;
            master.colors.insert(master.colors.end(), match->colors.begin(), match->colors.end());
            master.matched = true;
            // A used item is removed so that it can serve only one master item.
            m_slave.erase(match);
            --unmatched;
        }
    }
    if (m_mismatch)
        Report("EPS colour set has items without a match.", __LINE__);
    m_slave.clear();
}

void mw_EPSDapGraphicConverter::SortColorsets()
{
    std::vector<std::size_t> order(m_colorsetCount);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // order[i] is the old index of the set that moves to place i. The prefix takes part in the
    // comparison, so sets with class colours ("1") come before those with direct colours ("2").
    // Names 2Alpha, 1Red, 1blue give the order 2, 1, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return LessNoCase(m_names[a], m_names[b]); });
    std::array<std::string, kMaxGroups> names;
    for (std::size_t i = 0; i < order.size(); ++i)
        names[i] = m_names[order[i]];
    m_names = std::move(names);
    for (GraphicItem& item : m_master) {
        // Codes move in blocks of one set. With the order 2, 1, 0 a plain fill with codes 30, 5, 9
        // becomes 9, 5, 30.
        const std::size_t perSet = HasTwoColours(item.paintType) ? 2 : 1;
        std::vector<uint8_t> colors(item.colors.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            std::copy_n(item.colors.begin() + std::ptrdiff_t(order[i] * perSet), perSet,
                        colors.begin() + std::ptrdiff_t(i * perSet));
        item.colors = std::move(colors);
    }
}

// ---------------------------------------------------------------------------------------------------
// Output

bool mw_EPSDapGraphicConverter::MakeGraphicFile(QByteArray* out) const
{
    if (m_colorsetCount > kMaxGroups) {
        Report("EPS has too many colour sets.", __LINE__);
        return false;
    }
    QByteArray names;
    uint8_t classColourSets = 0;
    if (m_multiColorset) {
        for (std::size_t i = 0; i < m_colorsetCount; ++i) {
            // The prefix is left out of the written name; it counts the class colour sets just
            // below. Each name ends with a zero byte.
            names.append(m_names[i].data() + 1, qsizetype(m_names[i].size() - 1));
            names.append('\0');
            if (m_names[i][0] == kPrefixClassColours)
                ++classColourSets;
        }
    } else if (m_colorsetCount == 1) {
        // A single set gets a fixed name, whatever notes the file holds.
        names.append(m_anyColor ? kColorName : kMonoName);
        names.append('\0');
        classColourSets = m_anyColor ? 0 : 1;
    }

    const EpsBoundingBox& box = m_boxes[0];
    QByteArray& o = *out;
    // The header has 14 bytes, and those not set below stay zero. Width and height come from the
    // first group's box in EPS units, held between 1 and 65535.
    o = QByteArray(14, '\0');
    Put16(o, 2, uint16_t(std::clamp(box.maxX - box.minX, 1.0, 65535.0)));
    Put16(o, 4, uint16_t(std::clamp(box.maxY - box.minY, 1.0, 65535.0)));
    Put16(o, 6, uint16_t(m_master.size()));
    o[8] = char(m_colorsetCount);
    o[9] = char(classColourSets);
    Put16(o, 10, uint16_t(names.size()));
    o.append(names);

    for (const GraphicItem& item : m_master) {
        // Paint type, cap and join share one byte: fill and stroke (3) with cap 0 and join 0 gives
        // 0x53. A reader needs the type to know whether a width follows, as a plain fill has none.
        o.append(char(item.paintType | CapBits(item.cap) | JoinBits(item.join)));
        if (item.paintType != kFill)
            Append16(o, item.outlineWidth);
        if (m_colorsetCount > 0) {
            std::vector<uint8_t> colors = item.colors;
            for (std::size_t i = 0; i < std::min<std::size_t>(2, colors.size()); ++i)
                colors[i] = std::max<uint8_t>(colors[i], 1);
            o.append(reinterpret_cast<const char*>(colors.data()), qsizetype(colors.size()));
        }
        Append16(o, uint16_t(item.path.size()));
        o.append(reinterpret_cast<const char*>(item.path.data()), qsizetype(item.path.size()));
        // Checking after each item stops the growth early, and the cleared output keeps a partial
        // graphic from being used.
        if (std::size_t(o.size()) > kMaxOutput) {
            Report("EPS graphic is too large.", __LINE__);
            o.clear();
            return false;
        }
    }
    return true;
}
