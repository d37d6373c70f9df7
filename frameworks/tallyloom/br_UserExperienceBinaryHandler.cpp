/*
 * Encodes the header and events as byte blocks and appends them to a log file. The record methods
 * build their blocks first and then pass them to appendToFile(), the one place that touches the
 * file. A block that cannot be built comes back empty, so a bad event is skipped while the rest of
 * its batch is written, and a bad header leaves the file untouched. Nothing is kept between calls:
 * the caller must create the file and record the header before events.
 */
#include "tallyloom/br_UserExperienceBinaryHandler.h"

#include <cstring>

#include <QFile>
#include <QLocale>
#include <QtEndian>

#include "common/br_Failure.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_LogHeader.h"

namespace UEC = UserExperienceContants;

namespace {

// Copies the text's UTF-8 bytes into a zero-filled field; a longer text is a failure.
void putText(QByteArray& buffer, int offset, int width, const QByteArray& text)
{
    // The width counts UTF-8 bytes, not characters. A text that fills its field exactly has no
    // zero after it.
    BR_FAIL_IF(text.size() > width);
    std::memcpy(buffer.data() + offset, text.constData(), static_cast<size_t>(text.size()));
}

template <class Integer> void putInteger(QByteArray& buffer, int offset, Integer value)
{
    // Writes as many bytes as the type has, without a bounds check, so the type argument must
    // match the field's width.
    qToLittleEndian(value, buffer.data() + offset);
}

} // namespace

QByteArray br_UserExperienceBinaryHandler::headerBlock(const QVariantMap& header)
{
    return BR_GUARDED(QByteArray(), [&] {
        const std::optional<br_LogHeader> fields = br_LogHeader::fromDictionary(header);
        BR_FAIL_IF(!fields);
        // The zero fill pads texts shorter than their fields.
        QByteArray block(UEC::headerTotalLength, '\0');
        int offset = 0;
        // The order of these fields is the file format; each offset step must use the width of the
        // field just written.
        putText(block, offset, UEC::fileIDLength, QByteArray(UEC::fileID));
        offset += UEC::fileIDLength;
        putText(block, offset, UEC::userIDLength, fields->userID.toUtf8());
        offset += UEC::userIDLength;
        putInteger<qint32>(block, offset, fields->productID);
        offset += UEC::productIDLength;
        putText(block, offset, UEC::productVerLength, fields->productVersion.toUtf8());
        offset += UEC::productVerLength;
        putText(block, offset, UEC::instanceIDLength, fields->instanceID.toUtf8());
        return block;
    });
}

QByteArray br_UserExperienceBinaryHandler::dataBlock(const br_DataPackage& event)
{
    return BR_GUARDED(QByteArray(), [&] {
        BR_FAIL_IF(!event.eventTime().isValid());
        const QByteArray message = event.eventMessage().toUtf8();
        // The stored size covers the whole block, its own size field included, so a reader can add
        // it to a block's start to find the next.
        const qsizetype size = UEC::blockLength + message.size();
        BR_FAIL_IF(size > std::numeric_limits<qint32>::max());
        QByteArray block(size, '\0');
        putInteger<qint32>(block, 0, static_cast<qint32>(size));
        // 5 March 2024, 14:07:09 local time becomes "03052024140709". The C locale keeps the
        // digits ASCII whatever the user's settings.
        const QByteArray stamp =
            QLocale::c()
                .toString(event.eventTime().toLocalTime(), QStringLiteral("MMddyyyyHHmmss"))
                .toLatin1();
        BR_FAIL_IF(stamp.size() > UEC::dateTimeLength);
        putText(block, UEC::blockSizeLength, UEC::dateTimeLength, stamp);
        const int typeOffset = UEC::blockSizeLength + UEC::dateTimeLength;
        // The casts keep the low 16 bits: an event type of 65537 is stored as 1.
        putInteger<quint16>(block, typeOffset, static_cast<quint16>(event.eventType()));
        putInteger<quint16>(block, typeOffset + UEC::eventTypeLength, static_cast<quint16>(event.eventID()));
        std::memcpy(block.data() + UEC::blockLength, message.constData(),
                    static_cast<size_t>(message.size()));
        return block;
    });
}

bool br_UserExperienceBinaryHandler::appendToFile(const QList<QByteArray>& blocks, const QString& path)
{
    return BR_GUARDED(false, [&] {
        // Opening for append would create a missing file, which would then hold events without a
        // header.
        BR_FAIL_IF(path.isEmpty() || !QFile::exists(path));
        QFile file(path);
        // Unbuffered, so a full disk fails the write that meets it rather than a later flush.
        BR_FAIL_IF(!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        // The file length up to the last complete block. It moves on only after a full write, so
        // it is the right length to cut back to.
        qint64 whole = file.size();
        for (const QByteArray& block : blocks) {
            if (block.isEmpty())
                continue;
            if (file.write(block) != block.size()) {
                // A reader walks the blocks by their sizes: a torn one would garble all that follows.
                file.resize(whole);
                BR_FAIL();
            }
            whole += block.size();
        }
        BR_FAIL_IF(!file.flush());
        file.close();
        BR_FAIL_IF(file.error() != QFileDevice::NoError);
        return true;
    });
}

bool br_UserExperienceBinaryHandler::recordHeader(const QVariantMap& header, const QString& path)
{
    const QByteArray block = headerBlock(header);
    if (block.isEmpty())
        return false;
    return appendToFile({block}, path);
}

void br_UserExperienceBinaryHandler::recordDataPackages(const QList<br_DataPackage>& events,
                                                        const QString& path)
{
    QList<QByteArray> blocks;
    blocks.reserve(events.size());
    for (const br_DataPackage& event : events)
        blocks.append(dataBlock(event));
    appendToFile(blocks, path);
}

void br_UserExperienceBinaryHandler::recordDataPackage(const br_DataPackage& event, const QString& path)
{
    recordDataPackages({event}, path);
}
