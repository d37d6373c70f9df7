/*
 * Translates between files, type identifiers and extensions by joining two constant tables with
 * Qt's MIME database. A file lookup first gets a MIME type, then searches the tables for that
 * type's names and those of its ancestors. The reverse lookups start from an identifier's table
 * row and ask the database for the rest. Missing paths and unknown identifiers give empty results,
 * while an existing file of no listed type falls back to kData.
 */
#include "platform/TypeIdentifiers.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace pf::TypeIdentifiers {

namespace {

// Links an identifier to a MIME type. Identifiers may repeat, and the order of rows then matters:
// rowForIdentifier takes the first.
struct TypeRow
{
    const char* identifier;
    const char* mimeType;
    const char* extension; // preferred, without the dot; empty when none
};

// Most specific first where one MIME type inherits another.
constexpr TypeRow kTypes[] = {
    {kBMP, "image/bmp", "bmp"},
    {kPNG, "image/png", "png"},
    {kEPS, "image/x-eps", "eps"},
    {kGIF, "image/gif", "gif"},
    {kJPEG, "image/jpeg", "jpeg"},
    {kPICT, "image/x-pict", "pict"},
    {kTIFF, "image/tiff", "tiff"},
    {kPDF, "application/pdf", "pdf"},
    {kJPEG2000, "image/jp2", "jp2"},
    // Raw JPEG 2000 codestreams (.j2k, .j2c) are of the same type.
    {kJPEG2000, "image/x-jp2-codestream", "j2k"},
    {kPostScript, "application/postscript", "ps"},
    {kXML, "application/xml", "xml"},
    {kPlainText, "text/plain", "txt"},
    {kFolder, "inode/directory", ""},
    {kData, "application/octet-stream", ""},
};

// The program's own formats have no MIME type of their own: the extension names them when the
// content is of their base type.
constexpr TypeRow kOwnTypes[] = {
    {kNativeDocument, "application/xml", "plwx"},
    {kSiblingDocument, "application/xml", "cvx"},
    // Legacy binary documents, one extension per project type.
    {kLegacyDocument, "application/octet-stream", "mwbc"},
    {kLegacyDocument, "application/octet-stream", "mwbn"},
    {kLegacyDocument, "application/octet-stream", "mwcl"},
    {kLegacyDocument, "application/octet-stream", "mwcr"},
    {kLegacyDocument, "application/octet-stream", "mwct"},
    {kLegacyDocument, "application/octet-stream", "mweg"},
    {kLegacyDocument, "application/octet-stream", "mwen"},
    {kLegacyDocument, "application/octet-stream", "mwfx"},
    {kLegacyDocument, "application/octet-stream", "mwgc"},
    {kLegacyDocument, "application/octet-stream", "mwin"},
    {kLegacyDocument, "application/octet-stream", "mwlb"},
    {kLegacyDocument, "application/octet-stream", "mwlh"},
    {kLegacyDocument, "application/octet-stream", "mwms"},
    {kLegacyDocument, "application/octet-stream", "mwnl"},
    {kLegacyDocument, "application/octet-stream", "mwpc"},
    {kLegacyDocument, "application/octet-stream", "mwpd"},
    {kLegacyDocument, "application/octet-stream", "mwph"},
    {kLegacyDocument, "application/octet-stream", "mwsb"},
    {kLegacyDocument, "application/octet-stream", "mwsn"},
    {kLegacyDocument, "application/octet-stream", "mwts"},
};

// The first row wins: kJPEG2000 gives the "jp2" row, not "j2k", and kLegacyDocument gives "mwbc".
// The pointer is into a constant table, so it stays valid; null means unknown.
const TypeRow* rowForIdentifier(QAnyStringView identifier)
{
    for (const TypeRow& row : kOwnTypes)
        if (equal(identifier, QLatin1StringView(row.identifier)))
            return &row;
    for (const TypeRow& row : kTypes)
        if (equal(identifier, QLatin1StringView(row.identifier)))
            return &row;
    return nullptr;
}

// Searches kTypes only. The rows of kOwnTypes carry general MIME types, so matching them here
// would turn any XML file into a kNativeDocument.
const TypeRow* rowForMimeName(const QString& name)
{
    for (const TypeRow& row : kTypes)
        if (name == QLatin1StringView(row.mimeType))
            return &row;
    return nullptr;
}

// Content decides; the extension only refines it (a subtype of what the content shows) or stands in
// when the content says nothing.
QMimeType mimeTypeOf(const QMimeDatabase& db, const QString& path)
{
    const QMimeType byContent = db.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QMimeType byExtension = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // Plain text named a.csv becomes text/csv, which inherits text/plain; a PNG named a.txt stays
    // image/png, since text/plain does not inherit that.
    if (byContent.isDefault() || (!byExtension.isDefault() && byExtension.inherits(byContent.name())))
        return byExtension;
    return byContent;
}

// The identifier of the type or of the nearest of its ancestors that has one; kData for none.
QString identifierOf(const QMimeType& mime)
{
    // Own name and aliases come before the ancestors, so the closest match wins. text/csv has no
    // row, so its parent text/plain gives kPlainText.
    QStringList names{mime.name()};
    names << mime.aliases() << mime.allAncestors();
    for (const QString& name : names)
        if (const TypeRow* row = rowForMimeName(name))
            return QString::fromLatin1(row->identifier);
    return QString::fromLatin1(kData);
}

} // namespace

QString forFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (info.isDir())
        return QString::fromLatin1(kFolder);

    const QMimeDatabase db;
    const QMimeType mime = mimeTypeOf(db, path);
    // Tried before the general table, which would report these files by their base type. Suffix
    // and MIME type must both fit: XML content named a.PLWX is a kNativeDocument, but a PNG of
    // that name stays kPNG.
    for (const TypeRow& row : kOwnTypes)
        if (info.suffix().compare(QLatin1StringView(row.extension), Qt::CaseInsensitive) == 0 &&
            mime.inherits(QLatin1StringView(row.mimeType)))
            return QString::fromLatin1(row.identifier);

    return identifierOf(mime);
}

// Skips kOwnTypes, which needs the file name: a .plwx file whose content shows as application/xml
// gives kXML here and kNativeDocument from forFile.
QString forContent(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (info.isDir())
        return QString::fromLatin1(kFolder);
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return identifierOf(mime);
}

QString preferredExtension(QAnyStringView identifier)
{
    // kFolder and kData have rows with an empty extension, so the first character is tested as
    // well as the pointer.
    const TypeRow* row = rowForIdentifier(identifier);
    return row && *row->extension ? QString::fromLatin1(row->extension) : QString();
}

QStringList extensions(QAnyStringView identifier)
{
    QStringList found;
    const QMimeDatabase db;
    // Goes through every row instead of stopping at the first, so kJPEG2000 collects the suffixes
    // of both its MIME types.
    for (const TypeRow& row : kTypes) {
        if (!equal(identifier, QLatin1StringView(row.identifier)))
            continue;
        if (*row.extension)
            found << QString::fromLatin1(row.extension);
        // Added after the row's own extension to keep the preferred one in front; a MIME name the
        // database lacks adds nothing.
        found << db.mimeTypeForName(QLatin1StringView(row.mimeType)).suffixes();
    }
    // Keeps the first occurrence, so "jpeg" stays ahead when the database lists it again.
    found.removeDuplicates();
    return found;
}

QString description(QAnyStringView identifier)
{
    const TypeRow* row = rowForIdentifier(identifier);
    if (!row)
        return {};
    // The program's own formats get the description of their base type, such as that of
    // application/xml for kNativeDocument.
    const QMimeType mime = QMimeDatabase().mimeTypeForName(QLatin1StringView(row->mimeType));
    return mime.isValid() ? mime.comment() : QString();
}

// Views of differing encodings compare directly, so callers need not convert to match the Latin-1
// constants.
bool equal(QAnyStringView a, QAnyStringView b)
{
    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace pf::TypeIdentifiers
