#include "merge/mrg_DelimitedTextReader.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QCoreApplication>

#include "foundation/CReportError.h"
#include "merge/mrg_SourceLimits.h"
#include "merge/mrg_TextDecoding.h"
#include "platform/RegularFile.h"

namespace {

// How many characters are read between two looks at the cancel flag.
constexpr qsizetype kCancelCheckChars = 1 << 16;

constexpr QChar kQuote = u'"';

// Line and paragraph separators end a line as well as line feeds and carriage returns.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString failure(const char* message, int line)
{
    CReportError::ReportError(__FILE__, line);
    return QCoreApplication::translate("MergeWizard", message);
}

QString uiText(const char* message)
{
    return QCoreApplication::translate("MergeWizard", message);
}

} // namespace

QChar mrg_DelimitedTextReader::delimiterOf(const QString& text)
{
    bool quoted = false;
    bool comma = false, tab = false, semicolon = false;
    for (const QChar c : text) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && isLineBreak(c))
            break;
        else if (!quoted) {
            comma = comma || c == u',';
            tab = tab || c == u'\t';
            semicolon = semicolon || c == u';';
        }
    }
    if (comma)
        return u',';
    if (tab)
        return u'\t';
    if (semicolon)
        return u';';
    return u',';
}

mrg_DelimitedTextReader::Result mrg_DelimitedTextReader::parseText(const QString& text,
                                                                   const std::atomic<bool>* cancelled)
{
    Result result;
    const QChar delimiter = delimiterOf(text);
    QStringList row;
    QString field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field had quotes: keep its inner blanks
    qsizetype trailing = 0; // blanks after the last quoted or kept character
    qsizetype rowLength = 0;
    qsizetype values = 0;
    bool cutRow = false;    // the rest of the row is left out
    bool cutFields = false; // some row had more values than are kept
    bool cutRecords = false;

    const auto endPiece = [&] {
        if (!wasQuoted)
            field = field.trimmed();
        else
            field.chop(trailing);
        if (row.size() < mrg_SourceLimits::kMaxFields)
            row.append(field);
        else
            cutFields = true;
        field.clear();
        wasQuoted = false;
        trailing = 0;
    };
    const auto endRow = [&] {
        endPiece();
        values += row.size();
        // A fresh list: clear() on a shared list would allocate the capacity of the longest row again
        // for every row after it.
        result.rows.append(std::exchange(row, QStringList()));
        rowLength = 0;
        cutRow = false;
        cutRecords =
            result.rows.size() >= mrg_SourceLimits::kMaxRecords || values >= mrg_SourceLimits::kMaxValues;
    };

    qsizetype i = 0;
    for (; i < text.size() && !cutRecords; ++i) {
        if (cancelled && i % kCancelCheckChars == 0 && *cancelled) {
            result.rows.clear();
            result.error =
                failure(QT_TRANSLATE_NOOP("MergeWizard", "Reading the file was cancelled."), __LINE__);
            return result;
        }
        const QChar c = text.at(i);
        // The line break that ends a row is no character of it.
        const bool rowEnd = !quoted && isLineBreak(c);
        if (!rowEnd && ++rowLength > mrg_SourceLimits::kMaxLineLength && !cutRow) {
            cutRow = true;
            result.cuts.append(uiText("Row %1 is longer than %2 characters; the rest of it was left out.")
                                   .arg(result.rows.size() + 1)
                                   .arg(mrg_SourceLimits::kMaxLineLength));
        }
        // Past the limit only the row's end is looked for.
        if (cutRow && (quoted || !isLineBreak(c))) {
            if (c == kQuote)
                quoted = !quoted;
            continue;
        }
        if (quoted) {
            if (c != kQuote)
                field.append(c);
            else if (i + 1 < text.size() && text.at(i + 1) == kQuote)
                field.append(kQuote), ++i;
            else
                quoted = false, trailing = 0;
            continue;
        }
        if (c == delimiter) {
            endPiece();
        } else if (isLineBreak(c)) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else if (c == kQuote && !wasQuoted && field.trimmed().isEmpty()) {
            field.clear();
            quoted = wasQuoted = true;
        } else {
            field.append(c);
            trailing = isBlank(c) ? trailing + 1 : 0;
        }
    }
    if (quoted && !cutRecords) {
        result.rows.clear();
        result.error = failure(QT_TRANSLATE_NOOP("MergeWizard", "A quoted field is not closed."), __LINE__);
        return result;
    }
    if (cutRecords) {
        if (i < text.size())
            result.cuts.append(uiText("Only the first %1 rows were read.").arg(result.rows.size()));
    } else {
        // The text after the last line break is one more line, empty or not.
        endRow();
    }
    if (cutFields)
        result.cuts.append(uiText("Rows with more than %1 values were cut after the %1th.")
                               .arg(mrg_SourceLimits::kMaxFields));

    int most = 0;
    int least = std::numeric_limits<int>::max();
    for (const QStringList& r : result.rows) {
        most = std::max(most, int(r.size()));
        least = std::min(least, int(r.size()));
    }
    result.maxFieldCount = most;
    result.minFieldCount = result.rows.isEmpty() ? 0 : least;
    return result;
}

mrg_DelimitedTextReader::Result mrg_DelimitedTextReader::parseBytes(const QByteArray& bytes,
                                                                    const std::atomic<bool>* cancelled)
{
    QString text;
    if (!mrg_TextDecoding::decode(bytes, &text)) {
        Result result;
        result.error = failure(QT_TRANSLATE_NOOP("MergeWizard", "The file is not a text file."), __LINE__);
        return result;
    }
    return parseText(text, cancelled);
}

mrg_DelimitedTextReader::Result mrg_DelimitedTextReader::parseFile(const QString& path,
                                                                   const std::atomic<bool>* cancelled)
{
    const pf::RegularFile::Contents contents = pf::RegularFile::read(path, mrg_SourceLimits::kMaxFileBytes);
    if (!contents.ok()) {
        Result result;
        result.error = failure(QT_TRANSLATE_NOOP("MergeWizard", "The file cannot be read."), __LINE__) +
                       u' ' + contents.error;
        return result;
    }
    Result result =
        parseBytes(contents.cut ? mrg_TextDecoding::wholeLines(contents.bytes) : contents.bytes, cancelled);
    if (contents.cut && result.ok())
        result.cuts.prepend(uiText("Only the first %1 MB of the file were read.")
                                .arg(mrg_SourceLimits::kMaxFileBytes / (1024 * 1024)));
    return result;
}
