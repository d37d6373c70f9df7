#include "platform/PropertyList.h"

#include <charconv>
#include <cmath>

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pf {

namespace {

constexpr int kMaxDepth = 512;

class Reader
{
public:
    explicit Reader(const QByteArray& xml) : mXml(xml) {}

    std::optional<QVariant> run(QString* error)
    {
        std::optional<QVariant> result;
        if (nextElement() && mXml.name() == QLatin1String("plist")) {
            if (nextElement())
                result = readValue(0);
            else
                fail(QStringLiteral("empty plist"));
            if (result && nextElement())
                fail(QStringLiteral("more than one value in plist"));
            skipToEnd();
        } else if (!mFailed) {
            fail(QStringLiteral("the root element is not <plist>"));
        }
        if (mXml.hasError() && !mFailed)
            fail(mXml.errorString());
        if (mFailed) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(mXml.lineNumber()).arg(mError);
            return std::nullopt;
        }
        return result;
    }

private:
    // Advances to the next start element inside the current one; false at its end element or on error.
    bool nextElement()
    {
        while (!mXml.atEnd()) {
            switch (mXml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!mXml.isWhitespace()) {
                    fail(QStringLiteral("unexpected text"));
                    return false;
                }
                break;
            case QXmlStreamReader::Invalid:
                fail(mXml.errorString());
                return false;
            default:
                break;
            }
        }
        return false;
    }

    void skipToEnd()
    {
        while (!mFailed && !mXml.atEnd()) {
            if (mXml.readNext() == QXmlStreamReader::Invalid)
                fail(mXml.errorString());
            else if (mXml.isStartElement() || (mXml.isCharacters() && !mXml.isWhitespace()))
                fail(QStringLiteral("content after the plist"));
        }
    }

    std::optional<QVariant> fail(const QString& message)
    {
        if (!mFailed) {
            mFailed = true;
            mError = message;
        }
        return std::nullopt;
    }

    std::optional<QString> elementText()
    {
        const QString text = mXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (mXml.hasError()) {
            fail(mXml.errorString());
            return std::nullopt;
        }
        return text;
    }

    std::optional<QVariant> readValue(int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("nesting too deep"));
        const QStringView name = mXml.name();
        if (name == QLatin1String("dict"))
            return readDict(depth);
        if (name == QLatin1String("array"))
            return readArray(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool value = name == QLatin1String("true");
            if (nextElement() || mFailed)
                return fail(QStringLiteral("<true/> and <false/> must be empty"));
            return QVariant(value);
        }
        // The name is gone once the text is read.
        const ScalarTag tag = scalarTag(name);
        if (tag == ScalarTag::Unknown)
            return fail(QStringLiteral("unknown element <%1>").arg(name));
        auto text = elementText();
        if (!text)
            return std::nullopt;
        switch (tag) {
        case ScalarTag::String:
            return QVariant(std::move(*text));
        case ScalarTag::Integer:
            return parseInteger(text->trimmed());
        case ScalarTag::Real:
            return parseReal(text->trimmed());
        case ScalarTag::Date:
            return parseDate(text->trimmed());
        case ScalarTag::Data:
            return parseData(*text);
        case ScalarTag::Unknown:
            break;
        }
        return std::nullopt;
    }

    enum class ScalarTag
    {
        String,
        Integer,
        Real,
        Date,
        Data,
        Unknown
    };

    static ScalarTag scalarTag(QStringView name)
    {
        if (name == QLatin1String("string"))
            return ScalarTag::String;
        if (name == QLatin1String("integer"))
            return ScalarTag::Integer;
        if (name == QLatin1String("real"))
            return ScalarTag::Real;
        if (name == QLatin1String("date"))
            return ScalarTag::Date;
        if (name == QLatin1String("data"))
            return ScalarTag::Data;
        return ScalarTag::Unknown;
    }

    std::optional<QVariant> readDict(int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            if (mXml.name() != QLatin1String("key"))
                return fail(QStringLiteral("dict entry without <key>"));
            auto key = elementText();
            if (!key)
                return std::nullopt;
            if (!nextElement())
                return fail(QStringLiteral("key \"%1\" has no value").arg(*key));
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            // Written lists hold their keys in order: the hint makes each insertion constant time.
            map.insert(map.cend(), *key, *value);
        }
        if (mFailed)
            return std::nullopt;
        return QVariant(map);
    }

    std::optional<QVariant> readArray(int depth)
    {
        QVariantList list;
        while (nextElement()) {
            auto value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        if (mFailed)
            return std::nullopt;
        return QVariant(list);
    }

    std::optional<QVariant> parseInteger(const QString& text)
    {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok, 10);
        if (ok)
            return QVariant(value);
        // Values above INT64_MAX are legal in property lists.
        const quint64 unsignedValue = text.toULongLong(&ok, 10);
        if (ok)
            return QVariant(unsignedValue);
        return fail(QStringLiteral("bad integer \"%1\"").arg(text));
    }

    std::optional<QVariant> parseReal(const QString& text)
    {
        if (text == QLatin1String("nan"))
            return QVariant(std::nan(""));
        if (text == QLatin1String("inf") || text == QLatin1String("+infinity"))
            return QVariant(HUGE_VAL);
        if (text == QLatin1String("-inf") || text == QLatin1String("-infinity"))
            return QVariant(-HUGE_VAL);
        const QByteArray bytes = text.toLatin1();
        double value = 0;
        const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
        if (ec != std::errc() || end != bytes.constData() + bytes.size() || bytes.isEmpty())
            return fail(QStringLiteral("bad real \"%1\"").arg(text));
        return QVariant(value);
    }

    std::optional<QVariant> parseDate(const QString& text)
    {
        QDateTime date = QDateTime::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return fail(QStringLiteral("bad date \"%1\"").arg(text));
        return QVariant(date.toUTC());
    }

    std::optional<QVariant> parseData(QStringView text)
    {
        // Base64 broken into lines and indented: the blanks go in the same pass that narrows it.
        QByteArray compact(text.size(), Qt::Uninitialized);
        qsizetype length = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == ' ' || u == '\n' || u == '\r' || u == '\t')
                continue;
            if (u > 0x7F)
                return fail(QStringLiteral("bad base64 in <data>"));
            compact[length++] = char(u);
        }
        compact.truncate(length);
        auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("bad base64 in <data>"));
        return QVariant(std::move(decoded.decoded));
    }

    QXmlStreamReader mXml;
    bool mFailed = false;
    QString mError;
};

class Writer
{
public:
    explicit Writer(QByteArray* out) : mXml(out)
    {
        mXml.setAutoFormatting(true);
        mXml.setAutoFormattingIndent(-1);
    }

    bool run(const QVariant& value, QString* error)
    {
        mXml.writeStartDocument();
        mXml.writeStartElement(QStringLiteral("plist"));
        mXml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        bool ok = writeValue(value, 0);
        mXml.writeEndElement();
        mXml.writeEndDocument();
        // Text reaches the writer in a form XML carries, so an error here is the writer's own.
        if (ok && mXml.hasError())
            ok = fail(QStringLiteral("the property list could not be written as XML"));
        if (!ok && error)
            *error = mError;
        return ok;
    }

private:
    bool writeValue(const QVariant& value, int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("nesting too deep"));
        switch (value.typeId()) {
        case QMetaType::QVariantMap:
            return writeMap(value.toMap(), depth);
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            QVariantMap map;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                map.insert(it.key(), it.value());
            return writeMap(map, depth);
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return writeList(value.toList(), depth);
        case QMetaType::QString:
            writeTextElement(QStringLiteral("string"), value.toString());
            return true;
        case QMetaType::Bool:
            mXml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::SChar:
            mXml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return true;
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            mXml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            mXml.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
            return true;
        case QMetaType::QDateTime:
            mXml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
            return true;
        case QMetaType::QByteArray:
            mXml.writeTextElement(QStringLiteral("data"),
                                  QString::fromLatin1(value.toByteArray().toBase64()));
            return true;
        default:
            return fail(QStringLiteral("a property list cannot hold a value of type %1")
                            .arg(QLatin1String(value.typeName() ? value.typeName() : "invalid")));
        }
    }

    bool writeMap(const QVariantMap& map, int depth)
    {
        mXml.writeStartElement(QStringLiteral("dict"));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeTextElement(QStringLiteral("key"), it.key());
            if (!writeValue(it.value(), depth + 1))
                return false;
        }
        mXml.writeEndElement();
        return true;
    }

    bool writeList(const QVariantList& list, int depth)
    {
        mXml.writeStartElement(QStringLiteral("array"));
        for (const QVariant& item : list)
            if (!writeValue(item, depth + 1))
                return false;
        mXml.writeEndElement();
        return true;
    }

    void writeTextElement(const QString& name, QStringView text)
    {
        mXml.writeStartElement(name);
        writeText(text);
        mXml.writeEndElement();
    }

    // Characters XML 1.0 cannot carry are mended one by one: a lone surrogate (text cut inside a
    // character) becomes U+FFFD, other ones are dropped. A carriage return goes as a reference, since a
    // reader turns a raw one into a line feed.
    void writeText(QStringView text)
    {
        const auto plain = [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD) || u == 0x9 || u == 0xA;
        };
        qsizetype at = 0;
        while (at < text.size() && plain(text[at]))
            ++at;
        if (at == text.size()) {
            mXml.writeCharacters(text.toString());
            return;
        }
        QString run = text.first(at).toString();
        run.reserve(text.size());
        for (; at < text.size(); ++at) {
            const QChar c = text[at];
            if (plain(c)) {
                run += c;
            } else if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
                run += c;
                run += text[++at];
            } else if (c.isSurrogate()) {
                run += QChar(QChar::ReplacementCharacter);
            } else if (c == u'\r') {
                mXml.writeCharacters(run);
                run.clear();
                mXml.writeEntityReference(QStringLiteral("#13"));
            }
        }
        if (!run.isEmpty())
            mXml.writeCharacters(run);
    }

    static QString realText(double value)
    {
        if (std::isnan(value))
            return QStringLiteral("nan");
        if (std::isinf(value))
            return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }

    bool fail(const QString& message)
    {
        mError = message;
        return false;
    }

    QXmlStreamWriter mXml;
    QString mError;
};

} // namespace

std::optional<QVariant> PropertyList::read(const QByteArray& xml, QString* error)
{
    return Reader(xml).run(error);
}

std::optional<QVariant> PropertyList::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return read(file.readAll(), error);
}

QByteArray PropertyList::write(const QVariant& value, QString* error)
{
    QByteArray out;
    if (!Writer(&out).run(value, error))
        return {};
    return out;
}

bool PropertyList::writeFile(const QVariant& value, const QString& path, QString* error)
{
    const QByteArray bytes = write(value, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace pf
