/*
 * Parses vCard text into cards in a single pass. readFile loads the file and hands its bytes to
 * read, which decodes them, takes lines from PhysicalLines, joins folded ones and has
 * parseContentLine cut each into name, parameters and raw value. Values are stored still escaped;
 * components, listValues and text unescape them on demand, since an escaped separator can be told
 * from a real one only before that. Limits on records, values, line length and listed problems
 * bound the result, and broken lines are listed and passed over.
 */
#include "merge/mrg_VCardReader.h"

#include <QCoreApplication>

#include "foundation/CReportError.h"
#include "merge/mrg_SourceLimits.h"
#include "merge/mrg_TextDecoding.h"
#include "platform/RegularFile.h"

namespace {

// How many lines are read between two looks at the cancel flag.
constexpr int kCancelCheckLines = 1024;

// The context has to match the one in the QT_TRANSLATE_NOOP marks below, or their messages would
// not be found.
QString tr(const char* text)
{
    return QCoreApplication::translate("MergeWizard", text);
}

// Problems listed one by one; those past it are counted.
constexpr qsizetype kMaxProblems = 100;

// The physical lines of a text, taken one at a time with one line of look-ahead; lines end at a line
// feed, a carriage return or both. Views into the text, which outlives them.
class PhysicalLines
{
public:
    explicit PhysicalLines(const QString& text) : mText(text) {}

    // The end of the text still counts as the start of a line: "a\n" gives "a" and then an empty
    // line, after which mNext is 3, past the size of 2.
    [[nodiscard]] bool hasNext() const { return mNext <= mText.size(); }
    [[nodiscard]] QStringView peek() const { return QStringView(mText).mid(mNext, endOf(mNext) - mNext); }
    QStringView take()
    {
        const qsizetype end = endOf(mNext);
        const QStringView line = QStringView(mText).mid(mNext, end - mNext);
        // A carriage return and line feed together end one line; taken singly they would add an
        // empty line and put the line numbers off.
        const bool crlf = end + 1 < mText.size() && mText.at(end) == u'\r' && mText.at(end + 1) == u'\n';
        mNext = end + (crlf ? 2 : 1);
        ++mNumber;
        return line;
    }
    // The 1-based number of the line taken last.
    [[nodiscard]] int number() const { return mNumber; }

private:
    [[nodiscard]] qsizetype endOf(qsizetype from) const
    {
        qsizetype end = from;
        while (end < mText.size() && mText.at(end) != u'\n' && mText.at(end) != u'\r')
            ++end;
        return end;
    }

    const QString& mText;
    qsizetype mNext = 0;
    int mNumber = 0;
};

bool isContinuation(QStringView line)
{
    return !line.isEmpty() && (line.front() == u' ' || line.front() == u'\t');
}

bool isQuotedPrintable(const mrg_VCardProperty& property)
{
    for (const QString& encoding : property.parameters.values(QStringLiteral("ENCODING")))
        if (encoding.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(const QString& value)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An "=" without two hex digits after it is kept as it stands: "=41=" gives the bytes of
        // "A=".
        if (c == u'=' && i + 2 < value.size() && hexValue(value.at(i + 1)) >= 0 &&
            hexValue(value.at(i + 2)) >= 0) {
            bytes.append(char(hexValue(value.at(i + 1)) * 16 + hexValue(value.at(i + 2))));
            i += 2;
        } else {
            bytes.append(QString(c).toUtf8());
        }
    }
    return bytes;
}

// Splits at separators outside double quotes.
QStringList splitOutsideQuotes(const QString& text, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    // The last field is added even when empty, so there is at least one and callers can use
    // front(). Quotes stay in the fields; unquote removes them.
    fields.append(field);
    return fields;
}

QString unquote(QString value)
{
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return value;
}

// Name, parameters and the raw value of one content line; false without a colon or a name.
bool parseContentLine(const QString& line, mrg_VCardProperty* property, QString* value)
{
    // A colon inside a quoted parameter does not end the head. For
    // item1.TEL;PREF;TYPE="home,cell":123 the group is item1, the name TEL, and TYPE gets the
    // values PREF and home,cell, the latter as one value.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'"')
            quoted = !quoted;
        else if (line.at(i) == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    // Refuses both a missing colon (-1) and a colon in front (0), which leaves no name.
    if (colon <= 0)
        return false;
    const QStringList head = splitOutsideQuotes(line.left(colon), u';');
    QString name = head.front().trimmed();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
        property->group = name.left(dot);
        name = name.mid(dot + 1);
    }
    if (name.isEmpty())
        return false;
    property->name = name.toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString parameter = head.at(i).trimmed();
        if (parameter.isEmpty())
            continue;
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals < 0) {
            const QString bare = parameter.toUpper();
            const bool encoding =
                bare == u"QUOTED-PRINTABLE" || bare == u"BASE64" || bare == u"8BIT" || bare == u"7BIT";
            property->parameters.insert(encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), bare);
            continue;
        }
        const QString key = parameter.left(equals).trimmed().toUpper();
        for (const QString& v : splitOutsideQuotes(parameter.mid(equals + 1), u','))
            property->parameters.insert(key, unquote(v.trimmed()));
    }
    *value = line.mid(colon + 1);
    return true;
}

} // namespace

bool mrg_VCardProperty::hasType(const QString& type) const
{
    // A quoted list such as "home,cell" is stored as one value, so each value is split again here.
    for (const QString& value : parameters.values(QStringLiteral("TYPE")))
        for (const QString& part : value.split(u','))
            if (part.trimmed().compare(type, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QStringList mrg_VCardProperty::components() const
{
    return mrg_VCardReader::split(rawValue, u';');
}

QStringList mrg_VCardProperty::listValues() const
{
    return mrg_VCardReader::split(rawValue, u',');
}

QString mrg_VCardProperty::text() const
{
    return mrg_VCardReader::unescape(rawValue);
}

const mrg_VCardProperty* mrg_VCard::property(const QString& name) const
{
    // The comparison is exact and parsed names are upper case, so callers pass TEL, not tel. The
    // pointer leads into properties and holds only until that list changes.
    for (const mrg_VCardProperty& p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

QList<const mrg_VCardProperty*> mrg_VCard::all(const QString& name) const
{
    QList<const mrg_VCardProperty*> found;
    for (const mrg_VCardProperty& p : properties)
        if (p.name == name)
            found.append(&p);
    return found;
}

QString mrg_VCardReader::unescape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end escapes nothing and is kept.
        if (c != u'\\' || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        result.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
    }
    return result;
}

QStringList mrg_VCardReader::split(const QString& text, QChar separator)
{
    QStringList fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the escaped character so that it cannot split. In a\;b;c the separator at
        // index 2 is skipped and the one at 4 splits, giving "a;b" and "c".
        if (text.at(i) == u'\\') {
            ++i;
        } else if (text.at(i) == separator) {
            fields.append(unescape(text.mid(start, i - start)));
            start = i + 1;
        }
    }
    fields.append(unescape(text.mid(start)));
    return fields;
}

mrg_VCardReader::Result mrg_VCardReader::read(const QByteArray& bytes, const std::atomic<bool>* cancelled,
                                              qsizetype maxValues)
{
    Result result;
    QString text;
    // A file that is not UTF-8 throughout is read as Windows-1252; each value is read again from its
    // bytes then, in the character set it names or as UTF-8 where it is that.
    bool asWindows1252 = false;
    if (!mrg_TextDecoding::decode(bytes, &text, &asWindows1252)) {
        CReportError::ReportError(__FILE__, __LINE__);
        result.problems.append(tr("The file is not a text file."));
        return result;
    }

    PhysicalLines lines(text);
    qsizetype problemsLeftOut = 0;
    const auto problem = [&](int line, const char* message) {
        if (result.problems.size() < kMaxProblems)
            result.problems.append(tr("Line %1: %2").arg(line).arg(tr(message)));
        else
            ++problemsLeftOut;
    };
    const auto tooLong = [&](const QString& text, int number) {
        if (text.size() <= mrg_SourceLimits::kMaxLineLength)
            return false;
        problem(number, QT_TRANSLATE_NOOP("MergeWizard", "the line is too long; it was left out."));
        return true;
    };

    bool inCard = false;
    int cardLine = 0;
    mrg_VCard card;
    qsizetype properties = 0;
    // The cap on values ends the reading between cards; a card it cuts is left out whole.
    bool cardCut = false;
    // The cap on values waits for the open card to end. With maxValues 3 and cards of two values
    // each, the second card reaches the cap with its first value, its second value sets cardCut,
    // END drops the card, and one card is returned.
    const auto full = [&] {
        return result.cards.size() >= mrg_SourceLimits::kMaxRecords || (properties >= maxValues && !inCard);
    };
    int looked = 0;
    while (lines.hasNext() && !full()) {
        QString line = lines.take().toString();
        const int number = lines.number();
        // looked counts turns of this loop, so a folded property counts once however many lines it
        // spans. The cards read so far are dropped so that a partial list is not taken for the
        // whole.
        if (cancelled && ++looked % kCancelCheckLines == 0 && *cancelled) {
            result.cards.clear();
            result.problems = QStringList{tr("Reading the file was cancelled.")};
            return result;
        }
        // Comes before the test for a continuation, which a line of spaces alone would pass.
        if (line.trimmed().isEmpty())
            continue;
        if (isContinuation(line)) {
            problem(number, QT_TRANSLATE_NOOP("MergeWizard", "a continued line follows no property."));
            continue;
        }
        // Folded continuations; past the length limit they are only passed over.
        while (lines.hasNext() && isContinuation(lines.peek())) {
            // The size is tested before appending, so the line can pass the limit by one piece,
            // and that is what tooLong then sees. The rest still has to be taken here, or each
            // piece would be reported as a continuation without a property.
            const QStringView next = lines.take();
            if (line.size() <= mrg_SourceLimits::kMaxLineLength)
                line += next.mid(1);
        }
        if (tooLong(line, number))
            continue;

        mrg_VCardProperty property;
        QString value;
        if (!parseContentLine(line, &property, &value)) {
            problem(number, QT_TRANSLATE_NOOP("MergeWizard", "the line is not a property (a broken fold?)."));
            continue;
        }
        if (isQuotedPrintable(property)) {
            // A soft line break ends a line with "=" and goes on at the next one, indented or not.
            while (value.endsWith(u'=') && lines.hasNext() &&
                   value.size() <= mrg_SourceLimits::kMaxLineLength) {
                value.chop(1);
                QStringView next = lines.take();
                if (isContinuation(next))
                    next = next.mid(1);
                value += next;
            }
            if (tooLong(value, number))
                continue;
            const QString charset = property.parameters.value(QStringLiteral("CHARSET"));
            // Decoded only once all lines are joined, since a soft break may fall inside a
            // character: "=C3=" and "=A9" join to "=C3=A9", which is a single é in UTF-8.
            value = mrg_TextDecoding::fromCharset(decodeQuotedPrintable(value), charset);
            // Raw line breaks in a decoded value stand for escaped ones.
            value.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(u'\n', QLatin1String("\\n"));
        } else if (asWindows1252) {
            // Where no CHARSET is named, the bytes C3 A9 in a file that also holds a lone E9 were
            // first read as two characters; they are restored here and read as UTF-8, giving é,
            // while the lone E9 falls back to Windows-1252 and gives é as well. In a file decoded
            // otherwise, CHARSET plays no part for plain values.
            value = mrg_TextDecoding::fromCharset(mrg_TextDecoding::toWindows1252(value),
                                                  property.parameters.value(QStringLiteral("CHARSET")));
        }
        property.rawValue = value;

        if (property.name == u"BEGIN" &&
            value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // A BEGIN within a card closes the open one with what it holds, so a missing END does
            // not cost its properties. The problem names the line where the open card began.
            if (inCard) {
                problem(cardLine, QT_TRANSLATE_NOOP("MergeWizard", "a card has no end."));
                if (!cardCut)
                    result.cards.append(card);
            }
            inCard = true;
            cardLine = number;
            card = mrg_VCard();
            continue;
        }
        if (!inCard) {
            problem(number, QT_TRANSLATE_NOOP("MergeWizard", "a property outside a card."));
            continue;
        }
        // END closes the card whatever its value is.
        if (property.name == u"END") {
            if (!cardCut)
                result.cards.append(card);
            inCard = false;
            continue;
        }
        // Kept apart from properties and not counted against maxValues. A card of an unknown
        // version is still read.
        if (property.name == u"VERSION") {
            card.version = value.trimmed();
            if (card.version != u"2.1" && card.version != u"3.0" && card.version != u"4.0")
                problem(number, QT_TRANSLATE_NOOP("MergeWizard", "an unknown vCard version."));
            continue;
        }
        if (properties >= maxValues) {
            // Not reset anywhere: properties does not shrink, so a card begun after a missing END
            // is left out as well, and reading stops at the next END.
            cardCut = true;
            continue;
        }
        card.properties.append(property);
        ++properties;
    }
    // full() is false while a cut card is still open at the end of the text, so cardCut is tested
    // as well; the branch below would otherwise append that card.
    if (full() || cardCut) {
        // Blank lines after the last card read are nothing left out.
        while (lines.hasNext() && lines.peek().trimmed().isEmpty())
            lines.take();
        if (cardCut || lines.hasNext())
            result.problems.append(tr("Only the first %1 cards were read.").arg(result.cards.size()));
    } else if (inCard) {
        problem(cardLine, QT_TRANSLATE_NOOP("MergeWizard", "a card has no end."));
        result.cards.append(card);
    }
    if (problemsLeftOut > 0)
        result.problems.append(tr("%1 more lines could not be read.").arg(problemsLeftOut));
    // One report covers the whole reading, however many problems were listed.
    if (!result.problems.isEmpty())
        CReportError::ReportError(__FILE__, __LINE__);
    return result;
}

mrg_VCardReader::Result mrg_VCardReader::readFile(const QString& path, const std::atomic<bool>* cancelled)
{
    const pf::RegularFile::Contents contents = pf::RegularFile::read(path, mrg_SourceLimits::kMaxFileBytes);
    if (!contents.ok()) {
        CReportError::ReportError(__FILE__, __LINE__);
        Result result;
        result.problems.append(tr("%1 cannot be read. %2").arg(path, contents.error));
        return result;
    }
    if (!contents.cut)
        return read(contents.bytes, cancelled);
    // Without the partial last line, half a property cannot be read as a whole one. A card left
    // open by the cut is handled like any other card without an end.
    Result result = read(mrg_TextDecoding::wholeLines(contents.bytes), cancelled);
    result.problems.prepend(tr("Only the first %1 MB of the file were read.")
                                .arg(mrg_SourceLimits::kMaxFileBytes / (1024 * 1024)));
    return result;
}
