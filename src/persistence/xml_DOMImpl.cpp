/*
 * Turns bytes, files, local URLs and property-list maps into node handles or owned documents, and
 * turns trees back into bytes or maps. The URL form of CreateXMLDocument hands over to the path
 * form, that to the device form, and that to the byte form, which parses through CreateXMLTree; a
 * large device read first tries a parse in place. Handles are built from a shared pointer to an
 * xml_Tree plus one of its nodes. Where a body runs inside CF_GUARDED, the macro's first argument
 * is what the caller gets once a CF_FAIL_IF condition holds.
 */
#include "persistence/xml_DOMImpl.h"

#include <algorithm>

#include <QDebug>
#include <QFile>
#include <QIODevice>

#include "foundation/cf_Failure.h"
#include "persistence/xml_Text.h"
#include "persistence/xml_Tree.h"
#include "platform/MacRoman.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"

namespace {

// The target "xml" is not part of this text, because createProcessingInstruction takes it as a
// separate argument.
constexpr const char* kDeclarationData = R"(version="1.0" encoding="UTF-8" standalone="no")";
constexpr const char* kPlistTag = "plist";
constexpr const char* kDictTag = "dict";
// Documents from this size on are parsed in place.
constexpr qsizetype kInPlaceBytes = 16 * 1024 * 1024;

// An empty handle becomes a null pointer, so callers test the document pointer alone and need not
// ask isEmpty() as well.
std::unique_ptr<xml_Document> wrapDocument(const xml_Node& tree)
{
    return tree.isEmpty() ? nullptr : std::make_unique<xml_Document>(tree);
}

} // namespace

std::unique_ptr<xml_Document> xml_DOMImpl::CreateXMLDocument(const QByteArray& data, ParseMode mode)
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        CF_FAIL_IF(data.isEmpty());
        std::unique_ptr<xml_Document> document = wrapDocument(CreateXMLTree(data, mode));
        CF_FAIL_IF(!document);
        return document;
    });
}

std::unique_ptr<xml_Document> xml_DOMImpl::CreateXMLDocument(QIODevice* file, qint64 offset, qint64 length,
                                                             ParseMode mode)
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        QByteArray bytes = CreateDataRefFromFile(file, offset, length);
        CF_FAIL_IF(bytes.isEmpty());
        // The limit itself counts as large: exactly 16 MiB is parsed in place, while one byte less
        // goes straight to the copying parse below.
        if (bytes.size() >= kInPlaceBytes) {
            // A large document is parsed in its own bytes: one copy of it in memory, not two. A damaged
            // one is read again, to be read as far as its damage from bytes the parse has not changed.
            QString error;
            // The move gives the buffer away, so `bytes` must not be used again until it is
            // refilled. The in-place parse takes no mode and its error text is dropped here; the
            // second parse applies `mode` and logs the message.
            if (std::shared_ptr<xml_Tree> tree = xml_Tree::ParseInPlace(std::move(bytes), &error))
                return wrapDocument(xml_Node(tree, tree->documentNode()));
            // CreateDataRefFromFile seeks to `offset` before it reads, so this second read starts
            // at the same place although the first one moved the device position.
            bytes = CreateDataRefFromFile(file, offset, length);
            CF_FAIL_IF(bytes.isEmpty());
        }
        return CreateXMLDocument(bytes, mode);
    });
}

std::unique_ptr<xml_Document> xml_DOMImpl::CreateXMLDocument(const QString& path)
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        CF_FAIL_IF(path.isNull());
        CF_FAIL_IF(path.isEmpty());
        QFile file(path);
        CF_FAIL_IF(!pf::RegularFile::open(file));
        // A file of 0 bytes ends as a null document, since CreateDataRefFromFile refuses a length
        // below 1.
        return CreateXMLDocument(&file, 0, file.size());
    });
}

std::unique_ptr<xml_Document> xml_DOMImpl::CreateXMLDocument(const QUrl& url)
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        CF_FAIL_IF(url.isEmpty() || !url.isValid());
        // A URL with another scheme, such as http, fails here before anything is opened.
        CF_FAIL_IF(!url.isLocalFile());
        return CreateXMLDocument(url.toLocalFile());
    });
}

std::unique_ptr<xml_Document> xml_DOMImpl::CreateXMLDocument(const QString& rootName,
                                                             const QVariantMap& attributes)
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        CF_FAIL_IF(rootName.isEmpty());
        auto tree = std::make_shared<xml_Tree>();
        const pugi::xml_node declaration =
            tree->createProcessingInstruction(QStringLiteral("xml"), QString::fromLatin1(kDeclarationData));
        CF_FAIL_IF(!declaration);
        const pugi::xml_node root = tree->createElement(rootName);
        CF_FAIL_IF(!root || !xml_Tree::SetAttributes(root, attributes));
        // Children are appended in document order: the declaration has to come before the root
        // element to be valid XML. The attributes are already set by now, so a refused attribute
        // ends the call before either node is joined to the document node.
        CF_FAIL_IF(!xml_Tree::Append(tree, tree->documentNode(), tree, declaration));
        CF_FAIL_IF(!xml_Tree::Append(tree, tree->documentNode(), tree, root));
        return std::make_unique<xml_Document>(xml_Node(tree, tree->documentNode()));
    });
}

// A partial tree counts as success and only adds a warning, so callers that ask for kUpToDamage
// must check isPartial themselves. The parser's message is logged before the failure check, which
// would otherwise leave the function without it.
xml_Node xml_DOMImpl::CreateXMLTree(const QByteArray& data, ParseMode mode)
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(data.isEmpty());
        QString error;
        std::shared_ptr<xml_Tree> tree = xml_Tree::Parse(data, &error, mode);
        if (!tree)
            qWarning().noquote() << "XML parse error:" << error;
        else if (tree->isPartial())
            qWarning().noquote() << "XML damaged, read up to the damage";
        CF_FAIL_IF(!tree);
        return xml_Node(tree, tree->documentNode());
    });
}

// Goes through text: the map is written as a property list, that text is parsed again, and the
// dict element is taken out of the plist element around it.
xml_Node xml_DOMImpl::CreateXMLTree(const QVariantMap& dictionary)
{
    return CF_GUARDED(xml_Node(), [&] {
        const QByteArray text = pf::PropertyList::write(dictionary);
        CF_FAIL_IF(text.isEmpty());
        std::shared_ptr<xml_Tree> tree = xml_Tree::Parse(text, nullptr);
        CF_FAIL_IF(!tree);
        const xml_Node plist = GetChildXMLTreeWithTag(xml_Node(tree, tree->documentNode()), kPlistTag);
        // The lookup treats an empty parent as a failure of its own; skipping it lets a missing
        // plist fail just once, on the next line.
        const xml_Node dict = plist.isEmpty() ? xml_Node() : GetChildXMLTreeWithTag(plist, kDictTag);
        CF_FAIL_IF(dict.isEmpty());
        // Without this the caller would get a node that still has the plist element as its parent.
        dict.removeFromParent();
        return dict;
    });
}

xml_Node xml_DOMImpl::CreateElementNode(const QString& name)
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(name.isNull());
        CF_FAIL_IF(name.isEmpty());
        auto tree = std::make_shared<xml_Tree>();
        const pugi::xml_node element = tree->createElement(name);
        CF_FAIL_IF(!element);
        return xml_Node(tree, element);
    });
}

xml_Node xml_DOMImpl::CreateElementNode(const QString& name, const QVariantMap& attributes)
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(name.isEmpty());
        const xml_Node element = CreateElementNode(name);
        CF_FAIL_IF(element.isEmpty() || !xml_Tree::SetAttributes(element.nodeAsIs(), attributes));
        return element;
    });
}

xml_Node xml_DOMImpl::CreateElementNode(const QString& name, const QStringList& names,
                                        const QStringList& values)
{
    return CF_GUARDED(xml_Node(), [&] {
        // Names and values pair up by index, names[0] with values[0], so lists of different
        // lengths are refused before the loop indexes both. Empty lists are refused too; an
        // element without attributes comes from the overload that takes only a name.
        CF_FAIL_IF(name.isEmpty() || names.isEmpty() || names.size() != values.size());
        const xml_Node element = CreateElementNode(name);
        CF_FAIL_IF(element.isEmpty());
        for (qsizetype i = 0; i < names.size(); ++i)
            CF_FAIL_IF(!xml_Tree::SetAttribute(element.nodeAsIs(), names[i], values[i]));
        return element;
    });
}

xml_Node xml_DOMImpl::CreateTextNode(const QString& text)
{
    return CF_GUARDED(xml_Node(), [&] {
        // Only a null string is refused; an empty one goes on to createText.
        CF_FAIL_IF(text.isNull());
        auto tree = std::make_shared<xml_Tree>();
        return xml_Node(tree, tree->createText(text));
    });
}

xml_Node xml_DOMImpl::CreateProcessingInstructionNode(const QString& data)
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(data.isNull());
        auto tree = std::make_shared<xml_Tree>();
        const pugi::xml_node instruction = tree->createProcessingInstruction(QStringLiteral("xml"), data);
        CF_FAIL_IF(!instruction);
        return xml_Node(tree, instruction);
    });
}

// Serialising starts at the handle's own node, not at the document node, which is what lets
// CreateDictionaryFromTree wrap a single element.
QByteArray xml_DOMImpl::CreateDataRefFromTree(const xml_Node& tree)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(tree.isEmpty());
        return tree.treeAsIs()->serialize(tree.nodeAsIs());
    });
}

bool xml_DOMImpl::WriteTreeToDevice(const xml_Node& tree, QIODevice& device)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(tree.isEmpty());
        return tree.treeAsIs()->write(tree.nodeAsIs(), device);
    });
}

QByteArray xml_DOMImpl::CreateDataRefFromFile(QIODevice* file, qint64 offset, qint64 length)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(!file || offset < 0 || length < 1);
        CF_FAIL_IF(!file->seek(offset));
        // Never reserve more than the file holds, whatever length the caller asks for.
        QByteArray bytes;
        if (auto* regular = qobject_cast<QFile*>(file); regular && !regular->isSequential()) {
            bytes = pf::RegularFile::readFrom(*regular, length);
        } else {
            // With a size of 100, an offset of 90 and a length of 50, this gives min(50, 10) = 10.
            // An offset of 120 gives max(-20, 0) = 0 instead of a negative length.
            if (!file->isSequential())
                length = std::min(length, std::max<qint64>(file->size() - offset, 0));
            bytes = file->read(length);
        }
        // Null stands for a failed read. The result may be shorter than the requested length, and
        // an empty one that is not null passes, so callers check isEmpty() themselves.
        CF_FAIL_IF(bytes.isNull());
        return bytes;
    });
}

QVariantMap xml_DOMImpl::CreateDictionaryFromTree(const xml_Node& tree, bool* ok)
{
    // Cleared before the guarded body, so that each early return leaves it false. An empty dict
    // and a failure both give an empty map, and only `ok` tells them apart.
    if (ok)
        *ok = false;
    return CF_GUARDED(QVariantMap(), [&] {
        const QByteArray element = CreateDataRefFromTree(tree);
        CF_FAIL_IF(element.isEmpty());
        // The element is a bare fragment, so it gets the declaration and plist root of a complete
        // property list before it is read.
        const QByteArray plist =
            R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)" + element + "</plist>";
        const std::optional<QVariant> value = pf::PropertyList::read(plist);
        // A value of another type, such as an array, is an ordinary outcome here: it returns an
        // empty map without going through CF_FAIL_IF.
        if (!value || value->typeId() != QMetaType::QVariantMap)
            return QVariantMap();
        if (ok)
            *ok = true;
        return value->toMap();
    });
}

// Looks at direct children only and returns the first whose name matches exactly. Finding none
// gives an empty handle without counting as a failure.
xml_Node xml_DOMImpl::GetChildXMLTreeWithTag(const xml_Node& tree, const QString& name)
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(name.isEmpty() || tree.isEmpty());
        for (xml_Node child = tree.getFirstChild(); !child.isEmpty(); child = child.getNextSibling())
            if (child.getNodeName() == name)
                return child;
        return xml_Node();
    });
}

QByteArray xml_DOMImpl::ConvertToCString(const QString& string)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(string.isNull());
        bool complete = false;
        const QByteArray bytes = xml_Text::ToMacRoman(string, &complete);
        // One character without a Mac Roman form discards the whole result. An empty string also
        // gives empty bytes, so the result alone does not show which case occurred.
        CF_FAIL_IF(!complete);
        return bytes;
    });
}

QString xml_DOMImpl::ConvertToCFString(const QByteArray& bytes)
{
    // The bytes "ab", NUL, "cd" give "ab"; without a NUL the whole array is decoded.
    const qsizetype end = bytes.indexOf('\0');
    const QString text =
        pf::MacRoman::decode(end < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(end));
    // Callers get an empty string rather than a null one, which matters because ConvertToCString
    // and CreateTextNode refuse null.
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray xml_DOMImpl::SubEntitiesToXml(const QByteArray& bytes)
{
    return xml_Text::SubEntities(bytes);
}

QByteArray xml_DOMImpl::ConvertEntitiesToCString(const QString& markup)
{
    return xml_Text::DecodeToBytes(markup.toUtf8());
}

QString xml_DOMImpl::EscapeText(const QString& text)
{
    return xml_Text::Escape(text, false);
}

// The first callback prints a node and goes one level deeper, the second comes back up. Both must
// skip the same holder nodes: a depth change in only one of them would shift the indent of all
// later lines.
void xml_DOMImpl::DumpXmlTree(const xml_Node& tree)
{
    if (tree.isEmpty())
        return;
    int depth = 0;
    xml_Tree::Walk(
        tree.node(),
        [&](pugi::xml_node node) {
            if (tree.tree()->isHolder(node))
                return false;
            const xml_Node handle(tree.tree(), node);
            qDebug().noquote() << QString(depth * 2, u' ') << handle.getNodeType() << handle.getData();
            ++depth;
            return true;
        },
        [&](pugi::xml_node node, bool) {
            if (!tree.tree()->isHolder(node))
                --depth;
        });
}
