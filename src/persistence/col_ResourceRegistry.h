#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "persistence/SXMLGraphicDocParser.h"

class QFileInfo;

class xml_Document;

// The process-wide registry of graphics that enter projects from outside the clip-art collections,
// and of graphics stored inside documents.
//
// Taking in copies a graphic file, or writes an image, into the temporary folder under a new UUID
// (large bitmaps reduced on the way) and answers a resource-info dictionary from which the caller
// builds its site. Copies are shared by content: the same bytes placed again get the first copy.
//
// Embedded graphics ("<path>?ResID=<identifier>") are read from the resource part of the document
// that holds them: decoded into the temporary folder and loaded, or as their stored base64 text for a
// save to copy. One lock serialises the content table and every read of a document; the last document
// read stays parsed while its file is unchanged. Any thread.
class col_ResourceRegistry
{
public:
    // Keys of the resource-info dictionary.
    static constexpr char kSitePropertyGraphicCrcKey[] = "graphicCrc";
    static constexpr char kSitePropertyGraphicPathKey[] = "graphicPath";
    static constexpr char kSitePropertyOriginalPathKey[] = "originalPath";
    static constexpr char kSitePropertyGraphicUUIDKey[] = "graphicUuid";

    // Bitmaps of this many pixels or more are reduced to a square of kDownsampledSide, written as
    // JPEG 2000 at kDownsampledQuality.
    static constexpr qint64 kDownsampleArea = 4194304;
    static constexpr int kDownsampledSide = 2048;
    static constexpr float kDownsampledQuality = 0.8f;
    // The extension of the JPEG 2000 copies: reduced files and images taken from memory.
    static constexpr char kReducedCopyExtension[] = "jp2";
    // A file whose image size cannot be read is tried as an image from this size on.
    static constexpr qint64 kUnreadableSizeThreshold = 2097152;
    static constexpr qint64 kUnreadableSizeLimit = qint64(1) << 32;

    static col_ResourceRegistry& sharedResourceRegistry();

    col_ResourceRegistry();
    ~col_ResourceRegistry();
    col_ResourceRegistry(const col_ResourceRegistry&) = delete;
    col_ResourceRegistry& operator=(const col_ResourceRegistry&) = delete;

    // The resource info of a graphic file a user places; empty (reported) for an empty path, a path
    // without extension, a file that is no supported graphic or is missing, or a failed copy.
    QVariantMap cacheResourceForGraphicFile(const QString& path);
    // The same for an image in memory, always written as JPEG 2000 under a ".jpg" name.
    QVariantMap cacheResourceForImage(const QImage& image);

    // The cache data ("category", "data") of an embedded graphic: looked up in the document's
    // embedded graphics, then in the file the reference names without its query, then in the
    // temporary folder's copy. Empty when the URL is no embedded-graphic reference or it is found
    // nowhere. Without a document only the last two places are looked at.
    QVariantMap imageForURL(const QUrl& url, const QUrl& document);
    // The base64 text an embedded graphic has in the document; empty when it has none there.
    QByteArray base64ForUUID(const QUrl& url, const QUrl& document);

    // Whether a graphic file is a bitmap large enough to be reduced (see kDownsampleArea).
    static bool shouldDownsampleGraphicFile(const QString& path);
    // The cache data of a graphic file; empty (reported) when it is no graphic.
    // With the file's contents at hand a bitmap is not read again.
    static QVariantMap ImageForPath(const QUrl& file, const QByteArray* contents = nullptr);
    // Keeps what a read of the document at the path gave for its embedded graphics while its file stays
    // as it is: the files of its graphics written while it was read, and the whole document, which serves
    // as its resource part, unless those files hold every graphic it has (its text is then let go: a
    // document of large pictures is not held in memory beside them). A document that carries no embedded
    // graphics is not kept.
    void keepParsedDocument(const QString& path, std::shared_ptr<xml_Document> document,
                            SXMLGraphicDocParser::Prepared prepared = {});
    // Whether the document has an entry in its embedded-graphics section.
    static bool CarriesEmbeddedGraphics(const xml_Document& document);
    // The canonical path of the document kept; empty when there is none.
    [[nodiscard]] QString keptDocumentPath();
    // Whether the file's content, never its name, is a graphic a document may carry.
    static bool IsEmbeddableGraphic(const QString& path);
    // The base64 text of a file's bytes; empty when it cannot be read. Read, not mapped: a file another
    // program shortens while it is mapped would end the program.
    static QByteArray Base64OfFile(const QString& path);

    // Names from documents that become temporary files: an identifier must be a UUID, an extension
    // a short word of letters and digits.
    static bool IsResourceIdentifier(const QString& identifier);
    static bool IsResourceExtension(const QString& extension);
    // The temporary folder's file for an identifier and extension; empty (reported) when either is
    // not safe or the folder is unavailable. The path never leaves the folder.
    static QString TemporaryCopyPath(const QString& identifier, const QString& extension);

private:
    struct ParsedDocument
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<xml_Document> document;
        // Where its graphic entries lie, made when the first is read.
        std::optional<SXMLGraphicDocParser::EntryIndex> entries;
        // What its graphics decoded to, so that copies of one graphic are decoded and written once.
        SXMLGraphicDocParser::Extracted extracted;
        // Without the document: the digest of every graphic entry, whose file `extracted` holds.
        QHash<QString, QByteArray> digests;
    };

    QVariantMap imageInEmbedGraphicForURL(const QUrl& url, const QUrl& document);
    // The digest of the graphic of the URL's identifier when the document's graphics are kept as files
    // alone; nullopt when they are not (the document must then be read), an empty digest when the
    // document has no such graphic. Called with the lock held.
    std::optional<QByteArray> KeptDigest(const QUrl& url, const QUrl& document);
    // Whether what is kept is of the document's file as it is now.
    bool IsKept(const QFileInfo& document) const;
    // The document's resource part, parsed once while the file stays as it is; null when it cannot
    // be read. Called with the lock held.
    std::shared_ptr<xml_Document> ResourcePartOf(const QUrl& document);
    // The index of the graphic entries of the resource part ResourcePartOf gave, made when first asked:
    // a document may hold thousands (one per copy of a graphic). Called with the lock held.
    const SXMLGraphicDocParser::EntryIndex* EntriesOf(const QUrl& document,
                                                      const std::shared_ptr<xml_Document>& parsed);
    // The path written: the destination, or beside it under kReducedCopyExtension for a reduced copy;
    // empty on failure.
    QString downsampleGraphicFileIfNeeded(const QString& source, const QString& destination);
    static bool downsampleImageIfNeeded(const QImage& image, const QString& destination);
    void cacheResource(const QByteArray& contentKey, const QVariantMap& info);
    QVariantMap cachedResourceInfo(const QByteArray& contentKey);
    static QVariantMap resourceInfoForPath(const QString& path, const QString& originalPath,
                                           const QString& uuid, int crc);

    std::mutex mResourceLock;
    // Content key (SHA-256 and size) to resource info; entries are only added.
    QHash<QByteArray, QVariantMap> mResourceInfoCache;
    ParsedDocument mParsed;
};
