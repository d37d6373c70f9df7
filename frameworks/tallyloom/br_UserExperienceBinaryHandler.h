#pragma once

#include <QByteArray>

#include "tallyloom/br_UserExperienceEventHandlerProtocol.h"

// The binary log: a 120-byte header, then one block per event (size, local time as 14 digits, low
// 16 bits of type and identifier, UTF-8 message). Integers are little-endian, texts unterminated.
class br_UserExperienceBinaryHandler : public br_UserExperienceEventHandlerProtocol
{
public:
    bool recordHeader(const QVariantMap& header, const QString& path) override;
    void recordDataPackages(const QList<br_DataPackage>& events, const QString& path) override;
    void recordDataPackage(const br_DataPackage& event, const QString& path) override;

    // The header's bytes, empty on failure (a missing entry, a text longer than its field).
    static QByteArray headerBlock(const QVariantMap& header);
    // The block's bytes, empty on failure (an event without a time).
    static QByteArray dataBlock(const br_DataPackage& event);

private:
    // Appends the non-empty buffers to an existing file, each whole or not at all: when the file cannot
    // take them all it is cut back to the end of the last one it took whole, and the call fails.
    static bool appendToFile(const QList<QByteArray>& blocks, const QString& path);
};
