#pragma once

#include <memory>
#include <optional>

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
    // The graphics decoded from one document, by a digest of their stored text: copies of one graphic,
    // each under its own identifier, are decoded and written once.
    using Extracted = QHash<QByteArray, QVariantMap>;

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
    static QVariantMap GetSubEmbeddedImage(const QString& identifier, const Entry& entry, Extracted* extracted);
    static bool CreateTempFile(const QString& path, const QByteArray& bytes);

    QUrl mDocumentURL;
    std::shared_ptr<xml_Document> mDocument;
    const EntryIndex* mIndex = nullptr;
    xml_Node mCurrentNode;
    int mCount = 0;
};
