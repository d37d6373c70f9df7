#pragma once

#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include "persistence/xml_Document.h"
#include "persistence/xml_Node.h"
#include "persistence/xml_Tree.h"

class QIODevice;

// Creating, parsing and serialising trees, and the string conversions of the XML layer. Parsing keeps
// references undecoded in the stored text (see xml_Text); nothing from a DTD is ever loaded or expanded.
// Every failure is reported to the error log and gives the neutral result.
class xml_DOMImpl
{
public:
    using ParseMode = xml_Tree::ParseMode;

    // In kUpToDamage mode a damaged text gives the document read before the damage (isPartial).
    static std::unique_ptr<xml_Document> CreateXMLDocument(const QByteArray& data,
                                                           ParseMode mode = ParseMode::kWhole);
    // Reads `length` bytes at `offset` of an open file and parses them.
    static std::unique_ptr<xml_Document> CreateXMLDocument(QIODevice* file, qint64 offset, qint64 length,
                                                           ParseMode mode = ParseMode::kWhole);
    // Reads the whole file at the path and parses it.
    static std::unique_ptr<xml_Document> CreateXMLDocument(const QString& path);
    static std::unique_ptr<xml_Document> CreateXMLDocument(const QUrl& url);
    // A new document: the declaration (version 1.0, UTF-8, not standalone), then the root element.
    static std::unique_ptr<xml_Document> CreateXMLDocument(const QString& rootName,
                                                           const QVariantMap& attributes);

    // The document node of the parsed bytes; empty when they are not well-formed XML.
    static xml_Node CreateXMLTree(const QByteArray& data, ParseMode mode = ParseMode::kWhole);
    // A detached "dict" element holding the dictionary in the XML property-list form.
    static xml_Node CreateXMLTree(const QVariantMap& dictionary);

    // Detached nodes of a tree of their own; they join a document when appended to one of its nodes.
    static xml_Node CreateElementNode(const QString& name);
    static xml_Node CreateElementNode(const QString& name, const QVariantMap& attributes);
    static xml_Node CreateElementNode(const QString& name, const QStringList& names,
                                      const QStringList& values);
    // The text is stored as given: markup, escaped by the caller.
    static xml_Node CreateTextNode(const QString& text);
    // An instruction with target "xml" and the given data.
    static xml_Node CreateProcessingInstructionNode(const QString& data);

    static QByteArray CreateDataRefFromTree(const xml_Node& tree);
    // The same text written to the device as it is made; false when the device refuses bytes.
    static bool WriteTreeToDevice(const xml_Node& tree, QIODevice& device);
    static QByteArray CreateDataRefFromFile(QIODevice* file, qint64 offset, qint64 length);
    // The subtree read as a property list; a "dict" element gives its dictionary, anything else nothing.
    // `ok` (when given) tells whether the subtree was such a dictionary.
    static QVariantMap CreateDictionaryFromTree(const xml_Node& tree, bool* ok = nullptr);
    static xml_Node GetChildXMLTreeWithTag(const xml_Node& tree, const QString& name);

    // Platform string to Mac Roman bytes; empty when a character has no Mac Roman form.
    static QByteArray ConvertToCString(const QString& string);
    // Mac Roman bytes up to the first NUL to a platform string.
    static QString ConvertToCFString(const QByteArray& bytes);
    // A Mac Roman byte string escaped for XML text (see xml_Text::SubEntities).
    static QByteArray SubEntitiesToXml(const QByteArray& bytes);
    // Stored text (markup) back to the Mac Roman byte string it encodes (see xml_Text::DecodeToBytes).
    static QByteArray ConvertEntitiesToCString(const QString& markup);
    // A platform string escaped for XML text; texts that do not come from byte strings go through it.
    static QString EscapeText(const QString& text);

    // Prints every node of the subtree, depth first, to the console.
    static void DumpXmlTree(const xml_Node& tree);
};
