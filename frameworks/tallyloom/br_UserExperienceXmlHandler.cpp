/*
 * Creates and extends XML logs that are complete documents after each write. recordHeader builds a
 * document holding only the header and replaces whatever stands at the path. recordDataPackages
 * parses the existing file, copies its tokens to a buffer and puts the new blocks in front of the
 * root's end tag. Both build the whole result in memory and pass it to writeAtomically last, so a
 * failure before that leaves the file as it was.
 */
#include "tallyloom/br_UserExperienceXmlHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "common/br_Failure.h"
#include "common/br_PrivateFiles.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_LogHeader.h"

namespace UEC = UserExperienceContants;

namespace {

QString name(const char* constant)
{
    return QString::fromLatin1(constant);
}

// QSaveFile writes to a temporary file that takes the real name only in commit(); leaving earlier
// discards it and keeps the old log. Permissions are set before the bytes go in, so the content is
// not exposed under wider ones, and a short write counts as a failure.
void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    BR_FAIL_IF(!file.open(QIODevice::WriteOnly) || !file.setPermissions(br_PrivateFiles::kFile));
    BR_FAIL_IF(file.write(bytes) != bytes.size());
    BR_FAIL_IF(!file.commit());
}

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString br_UserExperienceXmlHandler::formatTime(const QDateTime& time)
{
    // An invalid time is replaced by the current one. The C locale keeps digits and separators the
    // same on every machine, and HH counts 24 hours, so 2 pm is written as 14.
    const QDateTime local = (time.isValid() ? time : QDateTime::currentDateTime()).toLocalTime();
    return QLocale::c().toString(local, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QString br_UserExperienceXmlHandler::xmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    // Works on whole code points: an emoji is two surrogates in UTF-16, and testing those one by
    // one would reject both. A forbidden character is replaced, not dropped, so "a", U+0001, "b"
    // stays three characters long.
    for (const char32_t c : text.toUcs4())
        safe += allowedInXml(c) ? QString::fromUcs4(&c, 1) : QString(QChar::ReplacementCharacter);
    return safe;
}

void br_UserExperienceXmlHandler::writeText(QXmlStreamWriter& writer, QStringView text)
{
    // For "a\rb" the loop finds the return at 1, writes "a" and the reference, and sets start to
    // 2; the call after the loop writes "b". Text without a return goes out entirely in that last
    // call.
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', start)) {
        writer.writeCharacters(text.sliced(start, at - start).toString());
        writer.writeEntityReference(QStringLiteral("#13"));
        start = at + 1;
    }
    writer.writeCharacters(text.sliced(start).toString());
}

void br_UserExperienceXmlHandler::writeTextElement(QXmlStreamWriter& writer, const char* element,
                                                   QStringView text)
{
    writer.writeStartElement(name(element));
    writeText(writer, text);
    writer.writeEndElement();
}

void br_UserExperienceXmlHandler::headerBlcok(QXmlStreamWriter& writer, const QVariantMap& header,
                                              const QString& fileName)
{
    // The dictionary is checked before the first element is written, so an incomplete header
    // produces no root at all.
    const std::optional<br_LogHeader> fields = br_LogHeader::fromDictionary(header);
    BR_FAIL_IF(!fields);
    writer.writeStartElement(name(UEC::xmlRootTag));
    writer.writeAttribute(name(UEC::xmlCompanyAttribute), name(UEC::xmlCompanyName));
    writeTextElement(writer, UEC::xmlLogFileElement, xmlSafe(fileName));
    writeTextElement(writer, UEC::xmlTimeElement, formatTime(QDateTime::currentDateTime()));
    writeTextElement(writer, UEC::xmlUserID, xmlSafe(fields->userID));
    writeTextElement(writer, UEC::xmlProductID, QString::number(fields->productID));
    writeTextElement(writer, UEC::xmlProductVersion, xmlSafe(fields->productVersion));
    writeTextElement(writer, UEC::xmlInstanceID, xmlSafe(fields->instanceID));
    writer.writeEndElement();
}

void br_UserExperienceXmlHandler::dataBlock(QXmlStreamWriter& writer, const br_DataPackage& event)
{
    writer.writeStartElement(name(UEC::xmlEventDataBlock));
    writeTextElement(writer, UEC::xmlEventDataTime, formatTime(event.eventTime()));
    writeTextElement(writer, UEC::xmlEventType, QString::number(event.eventType()));
    writeTextElement(writer, UEC::xmlEventID, QString::number(event.eventID()));
    // An event without a message gets no message element, rather than an empty one.
    if (!event.eventMessage().isEmpty())
        writeTextElement(writer, UEC::xmlEventMessage, xmlSafe(event.eventMessage()));
    writer.writeEndElement();
}

bool br_UserExperienceXmlHandler::recordHeader(const QVariantMap& header, const QString& path)
{
    return BR_GUARDED(false, [&] {
        BR_FAIL_IF(path.isEmpty());
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        writer.writeProcessingInstruction(name(UEC::xmlTarget), name(UEC::xmlPIData));
        headerBlcok(writer, header, QFileInfo(path).fileName());
        BR_FAIL_IF(writer.hasError());
        writeAtomically(path, bytes);
        return true;
    });
}

void br_UserExperienceXmlHandler::recordDataPackages(const QList<br_DataPackage>& events, const QString& path)
{
    BR_GUARDED_VOID([&] {
        BR_FAIL_IF(path.isEmpty());
        QFile file(path);
        // A file that cannot be read or parsed receives nothing, without a report.
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray original = file.readAll();
        file.close();

        // Copy the document token by token and add the blocks before the root's end.
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        QXmlStreamReader reader(original);
        int depth = 0;
        bool sawRoot = false;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                writer.writeStartDocument();
                break;
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                break;
            case QXmlStreamReader::StartElement:
                sawRoot = true;
                // Depth tells the root's end from the others: the root raises it to 1, a header
                // element to 2 and back to 1. Only the root's end tag brings it to 0, and the
                // events are written there, while the writer still has the root open.
                ++depth;
                writer.writeCurrentToken(reader);
                break;
            case QXmlStreamReader::Characters:
                // The reader has already decoded the references, so returns must be turned into
                // references again on each copy.
                writeText(writer, reader.text());
                break;
            case QXmlStreamReader::EndElement:
                if (--depth == 0) {
                    for (const br_DataPackage& event : events)
                        dataBlock(writer, event);
                }
                writer.writeCurrentToken(reader);
                break;
            default:
                writer.writeCurrentToken(reader);
                break;
            }
        }
        // A truncated file shows its error only after part of it has been copied; the buffer is
        // then dropped and the file on disk stays untouched.
        if (reader.hasError() || !sawRoot)
            return;
        BR_FAIL_IF(writer.hasError());
        writeAtomically(path, bytes);
    });
}

void br_UserExperienceXmlHandler::recordDataPackage(const br_DataPackage& event, const QString& path)
{
    // Each call parses and rewrites the whole file, so several events are cheaper handed over as
    // one list.
    recordDataPackages({event}, path);
}
