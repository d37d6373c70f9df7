#pragma once

#include <string>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "foundation/cf_AutoRef.h"

// Base64 (standard alphabet, "=" padding, no line breaks). Encoded text is followed by a zero byte so
// it can be used as a C string. Decoding stops at the first character outside the alphabet: "=", a
// line break or anything else ends the text. Failures are reported and give -1 or an empty holder.
class cf_Base64Codec
{
public:
    // Room for the text of n bytes and its zero byte.
    static int EncodeLength(int n);
    // Writes the text and a zero byte; returns the text length + 1. Needs n >= 1.
    static int Encode(char* out, const unsigned char* in, int n);
    // The same into data that already has room for EncodeLength(n) bytes.
    static int Encode(QByteArray& out, const QByteArray& in, int n);
    // New data holding the text and its zero byte (both counted in its length).
    static cf_AutoRef<QByteArray> Encode(const QByteArray& in);
    // The text of any bytes, without a zero byte; empty for none.
    static QByteArray EncodeBytes(QByteArrayView bytes);

    // Room for the bytes of the text's leading alphabet characters and a zero byte.
    static unsigned DecodeLength(const char* text);
    static int DecodeLength(const QByteArray& text);
    // Decodes and writes a zero byte after the bytes; returns the number of bytes decoded.
    static unsigned Decode(unsigned char* out, const char* text);
    // The same into data that already has room for DecodeLength(in) bytes.
    static int Decode(QByteArray& out, const QByteArray& in);
    // The bytes of the text's leading alphabet characters; any text, no failure.
    static QByteArray DecodeBytes(QByteArrayView text);
    // New data with the decoded bytes; the text must be ASCII.
    static cf_AutoRef<QByteArray> Decode(const QString& text);
    static cf_AutoRef<QByteArray> Decode(const std::string& text);
};
