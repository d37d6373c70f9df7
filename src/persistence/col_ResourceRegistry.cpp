/*
 * Takes graphics into the temporary folder and finds graphics embedded in documents. Intake keys
 * the content by hash, answers with the recorded info when the key is known, and otherwise copies
 * or reduces the graphic and records its info. Embedded lookups work on one kept document,
 * mParsed, which holds either the parsed text or the digests of graphics already extracted to
 * files. mResourceLock guards both the content table and mParsed. It is not recursive, so the
 * helpers that work on mParsed rely on their caller holding it and must not lock again.
 */
#include "persistence/col_ResourceRegistry.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include "engine/graphics/cf_Image.h"
#include "engine/graphics/mw_Graphic.h"
#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_UUID.h"
#include "foundation/cf_Url.h"
#include "foundation/cf_crc2CPP.h"
#include "foundation/col_SupportedGraphicFormats.h"
#include "persistence/SXMLResourceDocParser.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_ResourcePart.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "platform/RegularFile.h"
#include "platform/TypeIdentifiers.h"

namespace {

// Files are hashed in pieces of 1048576 bytes, so a large graphic is never held in memory whole
// for its key.
constexpr qint64 kHashChunk = 1 << 20;

// A graphic type a project may hold: the placeable formats and JPEG 2000, the form of reduced copies.
bool IsGraphicType(const QString& uti)
{
    return !uti.isEmpty() &&
           (col_SupportedGraphicFormats::IsSupportedUTI(uti) ||
            pf::TypeIdentifiers::equal(uti, QLatin1StringView(pf::TypeIdentifiers::kJPEG2000)));
}

// The content's identity: its SHA-256 and its size. Empty when the file cannot be read.
QByteArray ContentKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kHashChunk);
        // Nothing read before the end means a read error. Going on would give a key for part of
        // the content, which could then match the wrong entry.
        if (chunk.isEmpty())
            return {};
        hash.addData(chunk);
    }
    // The key is the 32 raw digest bytes, a colon and the size in decimal, so it is binary data
    // and not printable text.
    return hash.result() + ':' + QByteArray::number(file.size());
}

// The picture fitted into the reduced square, centred on a clear background.
QImage Downsampled(const QImage& image)
{
    // Fitted inside the reduced side with its own proportions: a square with clear bands would give a
    // portrait photo a square site and empty edges in a photo frame.
    const int side = col_ResourceRegistry::kDownsampledSide;
    // A 4096 x 2048 picture becomes 2048 x 1024. Both callers pass areas of at least 2048 x 2048,
    // so one side is 2048 or more and the scaling never enlarges.
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool WriteJpeg2000(const QImage& image, const QString& destination)
{
    // QSaveFile puts the data under the final name only at commit, so a failed write leaves no
    // partial picture at the destination.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jp2");
    // Adding 0.5 rounds to the nearest whole number before the cast cuts the fraction: 0.8 gives
    // 80.
    writer.setQuality(int(col_ResourceRegistry::kDownsampledQuality * 100.0f + 0.5f));
    return writer.write(image) && file.commit();
}

} // namespace

bool col_ResourceRegistry::CarriesEmbeddedGraphics(const xml_Document& document)
{
    xml_Node node = document.getDocumentElement();
    for (const char* name : {xml_Key::kResourceTag, xml_Key::kGraphicDataRootTag, "Data"}) {
        // Tested before each step down, so an empty root or a missing level ends the walk before a
        // child is asked of an empty node.
        if (node.isEmpty())
            return false;
        node = xml_DOMImpl::GetChildXMLTreeWithTag(node, QString::fromLatin1(name));
    }
    return !node.isEmpty();
}

namespace {

qint64 PixelArea(const QSize& size)
{
    // The sides are widened before they are multiplied: 65536 x 65536 is 4294967296, which a
    // 32-bit int cannot hold.
    return std::llabs(qint64(size.width()) * qint64(size.height()));
}

} // namespace

col_ResourceRegistry& col_ResourceRegistry::sharedResourceRegistry()
{
    // Built on the first call; the language makes that initialisation safe when several threads
    // call at once.
    static col_ResourceRegistry registry;
    return registry;
}

col_ResourceRegistry::col_ResourceRegistry() = default;

col_ResourceRegistry::~col_ResourceRegistry() = default;

QVariantMap col_ResourceRegistry::cacheResourceForGraphicFile(const QString& path)
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(path.isEmpty());
        const QString extension = QFileInfo(path).suffix();
        CF_FAIL_IF(extension.isEmpty());
        // A regular file first: a device or a pipe could be read without end.
        CF_FAIL_IF(!QFileInfo(path).isFile());
        CF_FAIL_IF(!IsGraphicType(pf::TypeIdentifiers::forFile(path)));
        // Checksum and key come from the source, not from the copy. A large picture placed again
        // is therefore recognised although its copy holds different, reduced bytes.
        const int crc = cf_crc2CPP::computeCrc2WithCopy(path);
        const QByteArray key = ContentKey(path);
        CF_FAIL_IF(key.isEmpty());
        // The same content placed before keeps its first copy (and the path it came from).
        if (QVariantMap known = cachedResourceInfo(key); !known.isEmpty())
            return known;
        const QString uuid = *cf_UUID::CreateUUIDString();
        const QUrl copy = cf_FileManager::Instance().GetTempFilePath(uuid.toUtf8().constData(),
                                                                     extension.toUtf8().constData());
        CF_FAIL_IF(copy.isEmpty());
        // The returned path must be used from here on, not copy: a reduced picture is written
        // beside it with the jp2 extension, and nothing then exists at copy itself.
        const QString written = downsampleGraphicFileIfNeeded(path, copy.toLocalFile());
        CF_FAIL_IF(written.isEmpty());
        const QVariantMap info = resourceInfoForPath(written, path, uuid, crc);
        CF_FAIL_IF(info.isEmpty());
        cacheResource(key, info);
        return info;
    });
}

QVariantMap col_ResourceRegistry::cacheResourceForImage(const QImage& image)
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(image.isNull());
        const QString uuid = *cf_UUID::CreateUUIDString();
        const QString name = uuid + QLatin1Char('.') + QLatin1StringView(kReducedCopyExtension);
        const QUrl copy =
            cf_FileManager::Instance().GetTempFilePath(uuid.toUtf8().constData(), kReducedCopyExtension);
        CF_FAIL_IF(copy.isEmpty());
        // There is no source file here, so the copy has to be written first: the checksum and the
        // content key below are both taken from its bytes.
        CF_FAIL_IF(!downsampleImageIfNeeded(image, copy.toLocalFile()));
        const int crc = cf_crc2CPP::computeCrc2WithCopy(copy.toLocalFile());
        const QByteArray key = ContentKey(copy.toLocalFile());
        CF_FAIL_IF(key.isEmpty());
        if (QVariantMap known = cachedResourceInfo(key); !known.isEmpty())
            return known; // the copy just written stays unused
        const QString pictures = cf_FileManager::Instance().GetUserPicturePath();
        // The original path is only composed from the pictures folder and the new name; nothing is
        // written there.
        const QString original = pictures.isEmpty() ? QString("") : pictures + QLatin1Char('/') + name;
        const QVariantMap info = resourceInfoForPath(copy.toLocalFile(), original, uuid, crc);
        CF_FAIL_IF(info.isEmpty());
        cacheResource(key, info);
        return info;
    });
}

QVariantMap col_ResourceRegistry::imageForURL(const QUrl& url, const QUrl& document)
{
    return CF_GUARDED(QVariantMap(), [&] {
        std::string identifier;
        CF_FAIL_IF(!cf_Url::IsEmbeddedGraphic(identifier, url));
        if (!document.isEmpty()) {
            // The lock ends with this block. The two lookups after it use static helpers and no
            // shared state, so loading those files does not hold up other threads.
            const std::lock_guard locker(mResourceLock);
            QVariantMap data = imageInEmbedGraphicForURL(url, document);
            if (!data.isEmpty())
                return data;
        }
        // The file the graphic was taken from, when it is still there.
        const cf_AutoRef<QUrl> original = cf_Url::URLWithEmbeddingQueryRemoved(url);
        // A relative path would be resolved against the working directory of the process and could
        // hit an unrelated file, so it is passed over. If the file gives no data, the search goes
        // on to the temporary copy.
        if (original && QDir::isAbsolutePath(original->toLocalFile()) &&
            QFileInfo(original->toLocalFile()).isFile())
            if (QVariantMap data = ImageForPath(*original); !data.isEmpty())
                return data;
        // The copy this session made of it when it was placed or last read.
        std::string extension;
        // Identifier and extension come from the URL; TemporaryCopyPath checks both before they
        // become part of a file name.
        if (cf_Url::GetEmbeddedGraphicExt(extension, url)) {
            const QString copy =
                TemporaryCopyPath(QString::fromStdString(identifier), QString::fromStdString(extension));
            if (!copy.isEmpty() && QFileInfo(copy).isFile())
                return ImageForPath(QUrl::fromLocalFile(copy));
        }
        return QVariantMap();
    });
}

QVariantMap col_ResourceRegistry::imageInEmbedGraphicForURL(const QUrl& url, const QUrl& document)
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(url.isEmpty() || document.isEmpty());
        // Three answers are possible: no value means the document has to be read, an empty digest
        // means it has no such graphic and reading it would not help, and a digest names a file
        // that is already extracted.
        if (const std::optional<QByteArray> digest = KeptDigest(url, document)) {
            if (digest->isEmpty())
                return QVariantMap();
            if (QVariantMap data = SXMLGraphicDocParser::LoadExtracted(*digest, mParsed.extracted);
                !data.isEmpty())
                return data;
            // Its file is gone: the document is read again for it.
        }
        // This must come before EntriesOf: it may replace mParsed, and the index has to belong to
        // the document that is kept afterwards.
        const std::shared_ptr<xml_Document> parsed = ResourcePartOf(document);
        CF_FAIL_IF(!parsed);
        // Handing over mParsed.extracted lets later requests for the same content reuse the file
        // decoded now.
        return SXMLResourceDocParser(document, url, parsed, EntriesOf(document, parsed))
            .GetEmbeddedData(&mParsed.extracted);
    });
}

QByteArray col_ResourceRegistry::base64ForUUID(const QUrl& url, const QUrl& document)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(url.isEmpty() || document.isEmpty());
        const std::lock_guard locker(mResourceLock);
        if (const std::optional<QByteArray> digest = KeptDigest(url, document)) {
            CF_FAIL_IF(digest->isEmpty());
            // The text is encoded again from the extracted file. If that file is gone or
            // unreadable the result is empty, and the stored text is taken from the document
            // instead.
            if (QByteArray text = Base64OfFile(mParsed.extracted.written.value(*digest)); !text.isEmpty())
                return text;
        }
        const std::shared_ptr<xml_Document> parsed = ResourcePartOf(document);
        CF_FAIL_IF(!parsed);
        return SXMLResourceDocParser(document, url, parsed, EntriesOf(document, parsed)).GetBase64Data();
    });
}

std::optional<QByteArray> col_ResourceRegistry::KeptDigest(const QUrl& url, const QUrl& document)
{
    // Digests answer only when the document's text was let go and its file is unchanged. While the
    // text is held, it is the source to search.
    if (mParsed.document || mParsed.digests.isEmpty() || !document.isLocalFile() ||
        !IsKept(QFileInfo(document.toLocalFile())))
        return std::nullopt;
    std::string identifier;
    if (!cf_Url::IsEmbeddedGraphic(identifier, url))
        return QByteArray();
    // An unknown identifier yields an empty digest, which callers take as a firm "not in this
    // document". That holds because keepParsedDocument stores digests only when they are complete.
    return mParsed.digests.value(QString::fromStdString(identifier));
}

bool col_ResourceRegistry::IsKept(const QFileInfo& document) const
{
    // Canonical paths make a document reached through a symbolic link match. A missing file has an
    // empty canonical path, so without the first test it would match an empty state. A change of
    // either time or size makes what is kept out of date.
    return !mParsed.path.isEmpty() && document.canonicalFilePath() == mParsed.path &&
           document.lastModified() == mParsed.modified && document.size() == mParsed.size;
}

const SXMLGraphicDocParser::EntryIndex*
col_ResourceRegistry::EntriesOf(const QUrl& document, const std::shared_ptr<xml_Document>& parsed)
{
    // Built once for each kept document, since replacing mParsed also clears the index. The
    // pointer returned leads into mParsed, so it may be used only until mParsed is replaced and
    // while the lock is held.
    if (!mParsed.entries)
        mParsed.entries = SXMLGraphicDocParser(document, parsed).IndexEntries();
    return &*mParsed.entries;
}

std::shared_ptr<xml_Document> col_ResourceRegistry::ResourcePartOf(const QUrl& document)
{
    return CF_GUARDED(std::shared_ptr<xml_Document>(), [&] {
        CF_FAIL_IF(!document.isLocalFile());
        const QFileInfo info(document.toLocalFile());
        const QString path = info.canonicalFilePath();
        CF_FAIL_IF(path.isEmpty());
        // Digests without a document do not satisfy this, so the file is then read again and its
        // text is kept from there on.
        if (mParsed.document && IsKept(info))
            return mParsed.document;
        // The old state is dropped before the new read. A failure below then leaves nothing kept,
        // not the previous document, and this reference to the old text is released before the new
        // one is parsed.
        mParsed = ParsedDocument();
        CF_FAIL_IF(!ds_FileRegistry::Instance().IsDocPureXML(QUrl::fromLocalFile(path)));
        std::shared_ptr<xml_Document> parsed =
            ds_ResourcePart::Read(path, ds_ResourcePart::Extent::kResource);
        CF_FAIL_IF(!parsed);
        // The index, the extracted files and the digests start empty; they belong to one state of
        // one file and must not carry over.
        mParsed = ParsedDocument{path, info.lastModified(), info.size(), parsed, {}, {}, {}};
        return parsed;
    });
}

void col_ResourceRegistry::keepParsedDocument(const QString& path, std::shared_ptr<xml_Document> document,
                                              SXMLGraphicDocParser::Prepared prepared)
{
    if (!document || !CarriesEmbeddedGraphics(*document))
        return;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        return;
    const std::lock_guard locker(mResourceLock);
    // The whole state is replaced first, which also clears the index; the files already written
    // are then added to the new state.
    mParsed = ParsedDocument{canonical, info.lastModified(), info.size(), {}, {}, {}, {}};
    mParsed.extracted.written = std::move(prepared.written);
    // One of the two is kept, not both. An incomplete set of digests would make KeptDigest report
    // existing graphics as absent, so in that case the document stays and is searched.
    if (prepared.complete && !prepared.digests.isEmpty())
        mParsed.digests = std::move(prepared.digests);
    else
        mParsed.document = std::move(document);
}

QString col_ResourceRegistry::keptDocumentPath()
{
    const std::lock_guard locker(mResourceLock);
    return mParsed.document || !mParsed.digests.isEmpty() ? mParsed.path : QString();
}

bool col_ResourceRegistry::shouldDownsampleGraphicFile(const QString& path)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(path.isEmpty());
        QImageReader reader(path);
        // The format is taken from the bytes, so a picture with a misleading extension is still
        // measured.
        reader.setDecideFormatFromContent(true);
        if (reader.canRead()) {
            const QSize size = reader.size();
            // The limit is inclusive: 2048 x 2048 is 4194304 and is reduced, while 2048 x 2047 is
            // 4192256 and is not.
            return size.isValid() && PixelArea(size) >= kDownsampleArea;
        }
        // Without a readable size (a PDF, an EPS): a file large enough to hide a big picture is
        // opened as an image, which is reduced only when it does have that many pixels.
        const qint64 bytes = QFileInfo(path).size();
        // From 2097152 bytes up to, but not including, 4294967296. A missing file has size 0 and
        // answers false.
        return bytes >= kUnreadableSizeThreshold && bytes < kUnreadableSizeLimit;
    });
}

QString col_ResourceRegistry::downsampleGraphicFileIfNeeded(const QString& source, const QString& destination)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(source.isEmpty() || destination.isEmpty());
        if (shouldDownsampleGraphicFile(source)) {
            // A vector graphic (a large EPS) opens as no bitmap: it is copied as it is, below.
            const QImage image = cf_Image::CreateImage(QUrl::fromLocalFile(source));
            // The area is tested on the opened image as well, because the answer above may rest on
            // the file size alone, which says nothing certain about pixels.
            if (!image.isNull() && PixelArea(image.size()) >= kDownsampleArea) {
                // Named for what it holds: readers that go by the name must not take it for the source's
                // format.
                const QFileInfo named(destination);
                // A destination of <uuid>.eps becomes <uuid>.jp2 in the same folder.
                const QString reduced = named.dir().filePath(named.completeBaseName() + QLatin1Char('.') +
                                                             QLatin1StringView(kReducedCopyExtension));
                CF_FAIL_IF(!WriteJpeg2000(Downsampled(image), reduced));
                return reduced;
            }
        }
        // Source and destination being one file counts as done; QFile::copy would fail there
        // because the destination exists.
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
            return destination;
        // QFile::copy does not overwrite, so a destination that already exists is a failure. The
        // caller's fresh UUID keeps the names apart.
        CF_FAIL_IF(!QFile::copy(source, destination));
        return destination;
    });
}

bool col_ResourceRegistry::downsampleImageIfNeeded(const QImage& image, const QString& destination)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(image.isNull() || destination.isEmpty());
        // Smaller images keep their size but are still written as JPEG 2000, so the jp2 name fits
        // either way.
        const QImage written = PixelArea(image.size()) >= kDownsampleArea ? Downsampled(image) : image;
        CF_FAIL_IF(written.isNull());
        return WriteJpeg2000(written, destination);
    });
}

void col_ResourceRegistry::cacheResource(const QByteArray& contentKey, const QVariantMap& info)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(contentKey.isEmpty() || info.isEmpty());
        const std::lock_guard locker(mResourceLock);
        // The lookup returns the entry already present, or info when there is none, so an insert
        // never replaces anything. If two threads take in the same content, the first info
        // recorded stays.
        mResourceInfoCache.insert(contentKey, mResourceInfoCache.value(contentKey, info));
    });
}

QVariantMap col_ResourceRegistry::cachedResourceInfo(const QByteArray& contentKey)
{
    const std::lock_guard locker(mResourceLock);
    // An unknown key gives an empty map, which the intake methods read as content not seen before.
    return mResourceInfoCache.value(contentKey);
}

QVariantMap col_ResourceRegistry::resourceInfoForPath(const QString& path, const QString& originalPath,
                                                      const QString& uuid, int crc)
{
    QVariantMap info{{QString::fromLatin1(kSitePropertyGraphicCrcKey), crc}};
    // A null string leaves its key out of the map, while one that is merely empty is still
    // recorded. The same goes for the two values below.
    if (!path.isNull())
        info.insert(QString::fromLatin1(kSitePropertyGraphicPathKey), path);
    if (!originalPath.isNull())
        info.insert(QString::fromLatin1(kSitePropertyOriginalPathKey), originalPath);
    if (!uuid.isNull())
        info.insert(QString::fromLatin1(kSitePropertyGraphicUUIDKey), uuid);
    return info;
}

QVariantMap col_ResourceRegistry::ImageForPath(const QUrl& file, const QByteArray* contents)
{
    return CF_GUARDED(QVariantMap(), [&] {
        const std::unique_ptr<mw_Graphic> graphic = mw_Graphic::CreateResource(file, nullptr, contents);
        CF_FAIL_IF(!graphic);
        QVariantMap data = graphic->CreateCacheData();
        CF_FAIL_IF(data.isEmpty());
        return data;
    });
}

QByteArray col_ResourceRegistry::Base64OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return cf_Base64Codec::EncodeBytes(pf::RegularFile::readFrom(file));
}

bool col_ResourceRegistry::IsEmbeddableGraphic(const QString& path)
{
    // Only a regular file is sniffed: a device or a pipe could be read without end.
    return QFileInfo(path).isFile() && IsGraphicType(pf::TypeIdentifiers::forContent(path));
}

bool col_ResourceRegistry::IsResourceIdentifier(const QString& identifier)
{
    // The fixed pattern of hex digits and hyphens has no room for dots or path separators, so an
    // identifier that passes cannot point into another folder.
    static const QRegularExpression uuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuid.match(identifier).hasMatch();
}

bool col_ResourceRegistry::IsResourceExtension(const QString& extension)
{
    // "jp2" passes; "tar.gz" fails for its dot, as does a word of eleven letters.
    static const QRegularExpression word(QStringLiteral("\\A[A-Za-z0-9]{1,10}\\z"));
    return word.match(extension).hasMatch();
}

QString col_ResourceRegistry::TemporaryCopyPath(const QString& identifier, const QString& extension)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!IsResourceIdentifier(identifier) || !IsResourceExtension(extension));
        const cf_FileManager& files = cf_FileManager::Instance();
        const QUrl folder = files.GetTemporaryDirectoryURL();
        // Both names are plain ASCII after the checks above, so the Latin-1 conversion loses
        // nothing.
        const QUrl copy =
            files.GetTempFilePath(identifier.toLatin1().constData(), extension.toLatin1().constData());
        CF_FAIL_IF(folder.isEmpty() || copy.isEmpty());
        const QString path = copy.toLocalFile();
        // Compares the folder of the finished path with the temporary folder, whatever the name
        // checks let through. Both sides are cleaned first, so a trailing slash or a redundant "."
        // does not make equal folders look different.
        CF_FAIL_IF(QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(folder.toLocalFile()));
        return path;
    });
}
