#pragma once

#include <QString>

#include "foundation/GlobalMemory.h"
#include "foundation/cf_String.h"

namespace pf {
class Bundle;
}

// Additions to strings: digests, paths relative to a folder, UUID text, and text to and from memory
// handles. A null receiver gives a null result.
namespace ns_stringExt {

// Digest text of the string's UTF-16 units in host byte order, without a byte-order mark.
QString stringAsMD5(const QString& string);
QString stringAsSHA1(const QString& string);

// When the string starts with the path: the rest after the path and the one character that follows
// it (the separator), or "" when nothing follows; otherwise null. A null path is reported.
QString pathRelativeToPath(const QString& string, const QString& path);
// The same against the bundle's folder; a null bundle is reported and gives null.
QString pathRelativeToBundle(const QString& string, const pf::Bundle* bundle);
QString pathRelativeToMainBundle(const QString& string);

QString stringUUID();

// Quotes doubled for a single-quoted SQL literal, and back. The program's own queries bind every value
// as a parameter instead.
QString stringForSQL(const QString& string);
QString stringFromSQL(const QString& string);

// A new handle (the caller frees it) holding the text in the encoding and a zero byte. Text the
// encoding cannot hold is reported and converted with "?" for what is missing. Null for a null
// string or when no memory can be had (reported).
HGLOBAL createHGLOBALFromString(const QString& string, cf_String::Encoding encoding);
HGLOBAL createHGLOBALFromString(const QString& string);
// The zero-terminated Mac Roman text in the handle (never read past its size); the handle is locked
// for the read and its earlier state restored. Null for a null handle.
QString stringFromHGLOBAL(HGLOBAL handle);

} // namespace ns_stringExt
