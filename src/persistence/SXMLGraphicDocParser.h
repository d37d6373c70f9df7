#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "persistence/xml_Node.h"

class xml_Document;

// Reads one embedded graphic back from the "GraphicData" section of a native document: its stored
// base64 text, or the graphic decoded into the temporary folder and loaded. An entry is found by its
// identifier, compared exactly; the first of several with one identifier counts. At most "DataCount"
// entries are looked at, in document order.
class SXMLGraphicDocParser
{
public:
    // Reads the document's resource part when first asked.
    explicit SXMLGraphicDocParser(const QUrl& document);
    // Where each entry lies by its identifier (the first of several counts), found in one pass, for a
    // reader that looks up many graphics of one document: a document of many copies of a graphic holds
    // an entry per copy. Valid while the document is.
    using EntryIndex = QHash<QString, xml_Node>;
    // The graphics decoded from one document, by a digest of their stored text and their extension:
    // copies of one graphic, each under its own identifier, are decoded and written once. The files may
    // be written while the document is read, off the interface thread (PrepareCopies); each is loaded
    // when first asked for.
    struct Extracted
    {
        QHash<QByteArray, QString> written;
        QHash<QByteArray, QVariantMap> loaded;
    };
    // What a read wrote of a document's graphics: the files, and the digest of every entry by its
    // identifier. Complete when every entry with stored text has its file: the graphics can then be
    // had without the document's text.
    struct Prepared
    {
        QHash<QByteArray, QString> written;
        QHash<QString, QByteArray> digests;
        bool complete = true;
    };

    // Over a resource part read already (shared, not changed), with entries found through its index
    // when one is given, else by a walk along them.
    SXMLGraphicDocParser(const QUrl& document, std::shared_ptr<xml_Document> parsed,
                         const EntryIndex* index = nullptr);
    SXMLGraphicDocParser(const SXMLGraphicDocParser&) = delete;
    SXMLGraphicDocParser& operator=(const SXMLGraphicDocParser&) = delete;
    virtual ~SXMLGraphicDocParser();

    // The entry's "DataBase64" text; empty (reported) when there is none.
    [[nodiscard]] QByteArray GetBase64Data(const QString& identifier);
    // The entry decoded into the temporary folder's file "<identifier>.<extension>" (the extension
    // of its "Path") and loaded: the graphic's cache data ("category", "data"). Empty (reported) when
    // there is no entry, its identifier or extension cannot name a file, or it is no graphic.
    // With `extracted`, an entry whose text was decoded before gives what it gave then.
    [[nodiscard]] QVariantMap GetEmbeddedData(const QString& identifier, Extracted* extracted = nullptr);

    // The index of the document's entries.
    [[nodiscard]] EntryIndex IndexEntries();
    // Decodes each distinct graphic of the document into its temporary file, as GetEmbeddedData would:
    // file work for a read on a worker, so that opening the document writes nothing on the interface
    // thread.
    [[nodiscard]] Prepared PrepareCopies();
    // The graphic of the digest: as loaded before, else loaded from its file; empty when it has none or
    // the file is gone.
    [[nodiscard]] static QVariantMap LoadExtracted(const QByteArray& digest, Extracted& extracted);
    // Writes the bytes to the path through a file beside it renamed over it, not flushed: a cache's
    // copy of a graphic, made again from its document when lost.
    static bool CreateTempFile(const QString& path, const QByteArray& bytes);

private:
    struct Entry
    {
        QByteArrayView base64; // valid while the document is
        QString path;
    };

    bool openDocument();
    bool ParseHeadData();
    std::optional<Entry> FindEntry(const QString& identifier, bool withPath);
    // The entry of a "Data" element whose identifier matched.
    static std::optional<Entry> EntryAt(const xml_Node& resId, bool withPath);
    static QVariantMap GetSubEmbeddedImage(const QString& identifier, const Entry& entry,
                                           Extracted* extracted);
    // The digest that keys an entry among the graphics extracted, and its file's extension; none when
    // its path names no graphic extension.
    static std::optional<std::pair<QByteArray, QString>> DigestOf(const Entry& entry);
    // The entry decoded into its temporary file: the file's path, and with `decoded` its bytes.
    static QString WriteCopy(const QString& identifier, const Entry& entry, const QString& extension,
                             QByteArray* decoded = nullptr);

    QUrl mDocumentURL;
    std::shared_ptr<xml_Document> mDocument;
    const EntryIndex* mIndex = nullptr;
    xml_Node mCurrentNode;
    int mCount = 0;
};
