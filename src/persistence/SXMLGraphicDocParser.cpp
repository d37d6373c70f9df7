/*
 * Looks up graphics stored as base64 in a document's XML and turns them into files and loaded
 * cache data. A lookup opens the document, reads the count and the first entry, finds the wanted
 * entry through the index or by walking, then decodes it or answers from what was decoded before.
 * The walk shares mCount and mCurrentNode, so ParseHeadData has to run before it. Entries and the
 * index only point into the parsed document, which must stay alive while they are used. A failed
 * check ends its guarded block with that block's fallback value.
 */
#include "persistence/SXMLGraphicDocParser.h"

#include <cstdio>
#include <string>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_Url.h"
#include "persistence/SXMLDocParser.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_ResourcePart.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"

namespace {

constexpr char kGraphicDataTag[] = "Data";
constexpr char kGraphicResIDTag[] = "ResID";
constexpr char kBase64DataTag[] = "DataBase64";
constexpr char kGraphicPathTag[] = "Path";

// The first child element with the name (letter case aside), or an empty node.
xml_Node ChildNamed(const xml_Node& parent, const char* name)
{
    for (xml_Node child = SXMLDocParser::GetChildElementNode(parent); !child.isEmpty();
         child = SXMLDocParser::GetNextElementNode(child))
        if (child.isNamed(name))
            return child;
    return {};
}

// The element's text when it has the name; a wrong name reads as empty text.
QString NamedText(const xml_Node& node, const char* name)
{
    return node.isNamed(name) ? SXMLDocParser::GetTextValue(node) : QString();
}

} // namespace

SXMLGraphicDocParser::SXMLGraphicDocParser(const QUrl& document) : mDocumentURL(document) {}

SXMLGraphicDocParser::SXMLGraphicDocParser(const QUrl& document, std::shared_ptr<xml_Document> parsed,
                                           const EntryIndex* index)
    : mDocumentURL(document), mDocument(std::move(parsed)), mIndex(index)
{}

SXMLGraphicDocParser::~SXMLGraphicDocParser() = default;

bool SXMLGraphicDocParser::openDocument()
{
    return CF_GUARDED(false, [&] {
        if (mDocument)
            return true;
        CF_FAIL_IF(!mDocumentURL.isLocalFile() || !ds_FileRegistry::Instance().IsDocPureXML(mDocumentURL));
        mDocument = ds_ResourcePart::Read(mDocumentURL.toLocalFile(), ds_ResourcePart::Extent::kResource);
        CF_FAIL_IF(!mDocument);
        return true;
    });
}

// Starts or restarts a walk: fills mCount and puts mCurrentNode on the first entry. It can be
// called again after an earlier walk has moved the node, since the position is found anew from the
// root.
bool SXMLGraphicDocParser::ParseHeadData()
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!openDocument());
        const xml_Node root = mDocument->getDocumentElement();
        CF_FAIL_IF(!root.isNamed(xml_Key::kDocumentRootTag));
        const xml_Node graphicData =
            ChildNamed(ChildNamed(root, xml_Key::kResourceTag), xml_Key::kGraphicDataRootTag);
        CF_FAIL_IF(graphicData.isEmpty());
        const xml_Node count = ChildNamed(graphicData, xml_Key::kGraphicDataCountTag);
        CF_FAIL_IF(count.isEmpty());
        mCount = SXMLDocParser::GetIntValue(count);
        if (mCount <= 0)
            return false;
        mCurrentNode = ChildNamed(graphicData, kGraphicDataTag);
        CF_FAIL_IF(mCurrentNode.isEmpty());
        return true;
    });
}

std::optional<SXMLGraphicDocParser::Entry> SXMLGraphicDocParser::FindEntry(const QString& identifier,
                                                                           bool withPath)
{
    return CF_GUARDED(std::optional<Entry>(), [&]() -> std::optional<Entry> {
        // NamedText gives empty text for a first child of another name, so an empty identifier
        // would match such an entry in the walk.
        CF_FAIL_IF(identifier.isEmpty());
        if (mIndex) {
            const auto found = mIndex->constFind(identifier);
            return found == mIndex->cend() ? std::nullopt : EntryAt(*found, withPath);
        }
        // The walk goes on from mCurrentNode and moves it; a match leaves it on the matching
        // entry. With a count of 3 and only two entries, the third round finds no node and fails
        // instead of reporting a plain miss.
        for (int index = 0; index < mCount; ++index) {
            CF_FAIL_IF(mCurrentNode.isEmpty()); // fewer entries than counted
            const xml_Node resId = SXMLDocParser::GetChildElementNode(mCurrentNode);
            CF_FAIL_IF(resId.isEmpty());
            if (NamedText(resId, kGraphicResIDTag) == identifier)
                return EntryAt(resId, withPath);
            mCurrentNode = SXMLDocParser::GetNextElementNode(mCurrentNode);
        }
        return std::nullopt;
    });
}

std::optional<SXMLGraphicDocParser::Entry> SXMLGraphicDocParser::EntryAt(const xml_Node& resId, bool withPath)
{
    return CF_GUARDED(std::optional<Entry>(), [&]() -> std::optional<Entry> {
        // The fields are found by position after the identifier: category, text, path. The
        // category's name is not checked, but it must be there, or the text would be sought in the
        // wrong sibling.
        const xml_Node category = SXMLDocParser::GetNextElementNode(resId);
        CF_FAIL_IF(category.isEmpty());
        const xml_Node base64 = SXMLDocParser::GetNextElementNode(category);
        CF_FAIL_IF(base64.isEmpty());
        Entry entry;
        // An element of another name leaves the text empty instead of failing; GetBase64Data then
        // fails on it and PrepareCopies passes over it.
        if (base64.isNamed(kBase64DataTag))
            entry.base64 = base64.getFirstChildMarkup().value_or(QByteArrayView());
        if (withPath) {
            const xml_Node path = SXMLDocParser::GetNextElementNode(base64);
            CF_FAIL_IF(path.isEmpty());
            entry.path = NamedText(path, kGraphicPathTag);
        }
        return entry;
    });
}

SXMLGraphicDocParser::EntryIndex SXMLGraphicDocParser::IndexEntries()
{
    // Kept outside the guarded block, so the identifiers gathered before a failure are still
    // returned.
    EntryIndex index;
    CF_GUARDED_VOID([&] {
        if (!ParseHeadData())
            return;
        // Unlike the walk in FindEntry, running out of entries before the count simply ends the
        // pass, and an entry that does not start with an identifier element is skipped.
        for (int counted = 0; counted < mCount && !mCurrentNode.isEmpty(); ++counted) {
            const xml_Node resId = SXMLDocParser::GetChildElementNode(mCurrentNode);
            if (resId.isNamed(kGraphicResIDTag)) {
                const QString identifier = SXMLDocParser::GetTextValue(resId);
                // QHash::insert would replace an earlier value, so this test is what keeps the
                // first of several equal identifiers.
                if (!index.contains(identifier))
                    index.insert(identifier, resId);
            }
            mCurrentNode = SXMLDocParser::GetNextElementNode(mCurrentNode);
        }
    });
    mCurrentNode = xml_Node();
    return index;
}

QByteArray SXMLGraphicDocParser::GetBase64Data(const QString& identifier)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(!ParseHeadData());
        const std::optional<Entry> entry = FindEntry(identifier, false);
        CF_FAIL_IF(!entry || entry->base64.isEmpty());
        return entry->base64.toByteArray();
    });
}

QVariantMap SXMLGraphicDocParser::GetEmbeddedData(const QString& identifier, Extracted* extracted)
{
    QVariantMap data = CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(!ParseHeadData());
        const std::optional<Entry> entry = FindEntry(identifier, true);
        CF_FAIL_IF(!entry);
        return GetSubEmbeddedImage(identifier, *entry, extracted);
    });
    // The node is cleared before this parser's share of the document is dropped, so it does not
    // point into a freed one. A later call reads the document again from its URL.
    mCurrentNode = xml_Node();
    mDocument.reset();
    return data;
}

// The key is the SHA-256 of the base64 text as stored, 32 bytes, with the extension appended: a
// three-letter one makes 35. Equal text under two extensions gives two keys, hence two files, and
// equal pictures whose text differs, say in line breaks, count as different.
std::optional<std::pair<QByteArray, QString>> SXMLGraphicDocParser::DigestOf(const Entry& entry)
{
    std::string extension;
    if (!cf_Url::GetEmbeddedGraphicExtStr(extension, entry.path.toStdString()))
        return std::nullopt;
    QByteArray digest = QCryptographicHash::hash(entry.base64, QCryptographicHash::Sha256);
    digest += QByteArray(extension.c_str());
    return std::pair(digest, QString::fromStdString(extension));
}

QString SXMLGraphicDocParser::WriteCopy(const QString& identifier, const Entry& entry,
                                        const QString& extension, QByteArray* decoded)
{
    return CF_GUARDED(QString(), [&] {
        const QString path = col_ResourceRegistry::TemporaryCopyPath(identifier, extension);
        CF_FAIL_IF(path.isEmpty());
        QByteArray bytes = cf_Base64Codec::DecodeBytes(entry.base64);
        CF_FAIL_IF(bytes.isEmpty());
        CF_FAIL_IF(!CreateTempFile(path, bytes));
        if (decoded)
            *decoded = std::move(bytes);
        return path;
    });
}

QVariantMap SXMLGraphicDocParser::LoadExtracted(const QByteArray& digest, Extracted& extracted)
{
    if (const auto found = extracted.loaded.constFind(digest); found != extracted.loaded.constEnd())
        return *found;
    const QString path = extracted.written.value(digest);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    QVariantMap data = col_ResourceRegistry::ImageForPath(QUrl::fromLocalFile(path));
    // An empty result is not remembered, so the next request tries the file again.
    if (!data.isEmpty())
        extracted.loaded.insert(digest, data);
    return data;
}

QVariantMap SXMLGraphicDocParser::GetSubEmbeddedImage(const QString& identifier, const Entry& entry,
                                                      Extracted* extracted)
{
    return CF_GUARDED(QVariantMap(), [&] {
        const auto digest = DigestOf(entry);
        CF_FAIL_IF(!digest);
        if (extracted)
            if (QVariantMap data = LoadExtracted(digest->first, *extracted); !data.isEmpty())
                return data;
        QByteArray bytes;
        const QString path = WriteCopy(identifier, entry, digest->second, &bytes);
        CF_FAIL_IF(path.isEmpty());
        QVariantMap data = col_ResourceRegistry::ImageForPath(QUrl::fromLocalFile(path), &bytes);
        // Recorded only when the graphic loaded. If entries A and B hold the same text and
        // extension, A's file serves both: B is answered from the maps and no file named after B
        // is written.
        if (extracted && !data.isEmpty()) {
            extracted->written.insert(digest->first, path);
            extracted->loaded.insert(digest->first, data);
        }
        return data;
    });
}

SXMLGraphicDocParser::Prepared SXMLGraphicDocParser::PrepareCopies()
{
    Prepared prepared;
    const EntryIndex index = IndexEntries();
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        const std::optional<Entry> entry = EntryAt(it.value(), true);
        if (!entry || entry->base64.isEmpty())
            continue;
        const auto digest = DigestOf(*entry);
        if (!digest) {
            prepared.complete = false;
            continue;
        }
        // Decoded one at a time and not kept: a document's graphics may be larger than memory allows twice.
        if (!prepared.written.contains(digest->first)) {
            const QString path = WriteCopy(it.key(), *entry, digest->second);
            if (path.isEmpty()) {
                prepared.complete = false;
                continue;
            }
            prepared.written.insert(digest->first, path);
        }
        // Reached only when the file has been written, so each digest here has its path in the
        // other map; three identifiers with one picture give one path and three digests.
        prepared.digests.insert(it.key(), digest->first);
    }
    return prepared;
}

bool SXMLGraphicDocParser::CreateTempFile(const QString& path, const QByteArray& bytes)
{
    return CF_GUARDED(false, [&] {
        // Written beside and renamed over: a file already there is replaced, never written through. A
        // cache's copy, made again from the document when lost, is not flushed to the disk.
        QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
        CF_FAIL_IF(!file.open());
        CF_FAIL_IF(file.write(bytes) != bytes.size());
        // Pushes Qt's buffered bytes to the system before the rename, so a write error shows while
        // the file at the path is still the old one.
        CF_FAIL_IF(!file.flush());
        CF_FAIL_IF(std::rename(QFile::encodeName(file.fileName()).constData(),
                               QFile::encodeName(path).constData()) != 0);
        // Until here the object deletes its file when destroyed, which clears up after a failed
        // step above.
        file.setAutoRemove(false);
        return true;
    });
}
