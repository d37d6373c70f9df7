/*
 * Hashes strings, cuts folder prefixes off paths, doubles quotes for SQL and moves text in and out
 * of global memory handles. The bundle functions narrow down to pathRelativeToPath, and the
 * digests share one helper. Text written to a handle falls back to a lossy encoding when the exact
 * one fails. Null and empty strings are kept apart throughout, since null means there is no
 * result.
 */
#include "foundation/ns_stringExt.h"

#include <cstring>
#include <optional>

#include <QCryptographicHash>

#include "foundation/SAGlobal.h"
#include "foundation/SNewHGlobal.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UUID.h"
#include "platform/Bundle.h"
#include "platform/MacRoman.h"

namespace ns_stringExt {

namespace {

QString digestText(const QString& string, QCryptographicHash::Algorithm algorithm)
{
    // Only null is turned away; an empty string gets the digest of zero bytes.
    if (string.isNull())
        return {};
    // Each UTF-16 unit is two bytes, so "ab" hashes 4 bytes. The view borrows the string's memory
    // and must not outlive it.
    const QByteArrayView units(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
    return QString::fromLatin1(QCryptographicHash::hash(units, algorithm).toHex());
}

// No value means the text does not fit the encoding, which can happen only on the Mac Roman
// branch.
std::optional<QByteArray> encoded(const QString& string, cf_String::Encoding encoding)
{
    if (encoding == cf_String::Encoding::UTF8)
        return string.toUtf8();
    return pf::MacRoman::encode(string);
}

// Character by character, "?" standing for what the encoding cannot hold.
QByteArray encodedLossy(const QString& string, cf_String::Encoding encoding)
{
    QByteArray bytes;
    // Going by code points rather than UTF-16 units turns a surrogate pair into one "?" instead of
    // two.
    for (const char32_t codePoint : string.toUcs4())
        bytes += encoded(QString::fromUcs4(&codePoint, 1), encoding).value_or(QByteArrayLiteral("?"));
    return bytes;
}

} // namespace

QString stringAsMD5(const QString& string)
{
    return digestText(string, QCryptographicHash::Md5);
}

QString stringAsSHA1(const QString& string)
{
    return digestText(string, QCryptographicHash::Sha1);
}

QString pathRelativeToPath(const QString& string, const QString& path)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(path.isNull());
        // A string outside the path is an ordinary answer, so it gives null without a report.
        if (string.isNull() || !string.startsWith(path))
            return QString();
        // "/app/data/x.png" against "/app/data" skips 9 + 1 characters and gives "x.png". The path
        // is expected without a trailing separator, because one more character is always dropped.
        return string.size() > path.size() + 1 ? string.mid(path.size() + 1) : QStringLiteral("");
    });
}

QString pathRelativeToBundle(const QString& string, const pf::Bundle* bundle)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!bundle);
        return pathRelativeToPath(string, bundle->root());
    });
}

QString pathRelativeToMainBundle(const QString& string)
{
    return pathRelativeToBundle(string, &pf::Bundle::main());
}

QString stringUUID()
{
    return QString::fromStdString(cf_UUID::CreateUUIDCString());
}

QString stringForSQL(const QString& string)
{
    if (string.isNull())
        return {};
    // replace() edits in place, so it works on a copy: "it's" becomes "it''s".
    return QString(string).replace(QLatin1Char('\''), QLatin1String("''"));
}

QString stringFromSQL(const QString& string)
{
    if (string.isNull())
        return {};
    return QString(string).replace(QLatin1String("''"), QLatin1String("'"));
}

HGLOBAL createHGLOBALFromString(const QString& string, cf_String::Encoding encoding)
{
    if (string.isNull())
        return nullptr;
    std::optional<QByteArray> bytes = encoded(string, encoding);
    // The exact encoding is tried first, so "?" appears only in text that could not be converted
    // whole.
    if (!bytes) {
        CReportError::ReportError(__FILE__, __LINE__, 0ul);
        bytes = encodedLossy(string, encoding);
    }
    // The extra byte is for the terminating zero.
    SNewHGlobal owner(0, static_cast<std::uint32_t>(bytes->size() + 1));
    if (!owner.mHandle)
        return nullptr;
    {
        // The inner scope ends this access before the handle is given away below.
        SAGlobal<char> access(owner);
        // QByteArray keeps a zero after its data, so copying size + 1 bytes brings the terminator
        // along.
        std::memcpy(access.Data(), bytes->constData(), static_cast<std::size_t>(bytes->size()) + 1);
    }
    HGLOBAL handle = owner.mHandle;
    // Clearing the owner's handle passes ownership to the caller; otherwise the returned handle
    // would still belong to this local object.
    owner.mHandle = nullptr;
    return handle;
}

HGLOBAL createHGLOBALFromString(const QString& string)
{
    // Mac Roman matches what stringFromHGLOBAL decodes, so the two can be used as a pair.
    return createHGLOBALFromString(string, cf_String::Encoding::MacRoman);
}

QString stringFromHGLOBAL(HGLOBAL handle)
{
    if (!handle)
        return {};
    const SHGlobal global(handle);
    const SAGlobal<char> access(global);
    // Text without a zero byte ends at the size of the block.
    const std::size_t length = strnlen(access.Data(), GlobalSize(handle));
    return pf::MacRoman::decode(QByteArrayView(access.Data(), static_cast<qsizetype>(length)));
}

} // namespace ns_stringExt
