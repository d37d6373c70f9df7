/*
 * Moves three kinds of effect record between memory and CBOR archives. The public functions only
 * pick a record type and forward to one of four templates, which leave the byte layout to the
 * record's own Archive and Unarchive. A sequential archive carries no keys or type names, so
 * records must be read in the order they were appended, with the same position passed through each
 * call.
 */
#include "engine/effectobjects/EffectRecordCoding.h"

#include <QCborValue>

namespace {

template <class Record> void append(QCborArray* archive, const Record& record)
{
    archive->append(QCborValue(record.Archive()));
}

template <class Record> Record next(const QCborArray& archive, qsizetype* position)
{
    // An element that is not a byte string becomes an empty block but is still consumed. At the
    // end the position stays put: with two elements and position 1, one call reads element 1 and
    // leaves 2, and the next passes on an empty block and leaves 2.
    const QByteArray block =
        *position < archive.size() ? archive.at((*position)++).toByteArray() : QByteArray();
    return Record::Unarchive(block);
}

template <class Record> void insert(QCborMap* archive, const Record& record, const QString& key)
{
    // A key already in the map has its value replaced, so the last record written under it is the
    // one kept.
    archive->insert(key, QCborValue(record.Archive()));
}

template <class Record> Record take(const QCborMap& archive, const QString& key)
{
    // A missing key gives an undefined value, whose byte array is empty, so it reaches Unarchive
    // just as a value of another type does.
    return Record::Unarchive(archive.value(key).toByteArray());
}

} // namespace

namespace NSCoderSEffectExt {
void encodeEffect(QCborArray* archive, const SEffect& effect)
{
    append(archive, effect);
}
SEffect decodeEffect(const QCborArray& archive, qsizetype* position)
{
    return next<SEffect>(archive, position);
}
void encodeEffectForKey(QCborMap* archive, const SEffect& effect, const QString& key)
{
    insert(archive, effect, key);
}
SEffect decodeEffectForKey(const QCborMap& archive, const QString& key)
{
    return take<SEffect>(archive, key);
}
} // namespace NSCoderSEffectExt

namespace NSCoderSColorBankExt {
void encodeSColorBank(QCborArray* archive, const SColorsBank& bank)
{
    append(archive, bank);
}
SColorsBank decodeSColorBank(const QCborArray& archive, qsizetype* position)
{
    return next<SColorsBank>(archive, position);
}
void encodeSColorBankForKey(QCborMap* archive, const SColorsBank& bank, const QString& key)
{
    insert(archive, bank, key);
}
SColorsBank decodeSColorBankForKey(const QCborMap& archive, const QString& key)
{
    return take<SColorsBank>(archive, key);
}
} // namespace NSCoderSColorBankExt

namespace NSCoderSGraphicEffectExt {
void encodeGraphicEffect(QCborArray* archive, const SGraphicEffect& effect)
{
    append(archive, effect);
}
SGraphicEffect decodeGraphicEffect(const QCborArray& archive, qsizetype* position)
{
    return next<SGraphicEffect>(archive, position);
}
void encodeGraphicEffectForKey(QCborMap* archive, const SGraphicEffect& effect, const QString& key)
{
    insert(archive, effect, key);
}
SGraphicEffect decodeGraphicEffectForKey(const QCborMap& archive, const QString& key)
{
    return take<SGraphicEffect>(archive, key);
}
} // namespace NSCoderSGraphicEffectExt
