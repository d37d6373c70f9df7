/*
 * Builds, parses, navigates, edits, queries and writes XML trees through xml_DOMImpl, xml_Document
 * and xml_Node, comparing results with exact bytes, node kinds and counts of logged errors. Trees
 * come from literal strings, from node-by-node construction or from temporary files, and several
 * tests serialise a tree with getDataRef and parse the result again to show that nothing is lost.
 * Failures surface as an empty xml_Node, a null document or false. An ErrorLogCapture has to exist
 * before the calls whose log entries a test counts.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include "LogLines.h"
#include "persistence/xml_DOMImpl.h"
#include "support/TestSupport.h"

namespace {

// Gives the tests a short way to parse a literal.
std::unique_ptr<xml_Document> parse(const char* xml)
{
    // Wrapping the literal in a QByteArray selects the overload that takes content, since a
    // QString argument is read as a file path. The length is found by the terminating NUL, so
    // input with zero bytes in it, such as UTF-16, has to be passed as a QByteArray of explicit
    // size.
    return xml_DOMImpl::CreateXMLDocument(QByteArray(xml));
}

// Appends an element with one text child and returns it.
xml_Node addNode(const xml_Document& document, const xml_Node& parent, const char* name, const char* text)
{
    // The element is created by the document but belongs to no parent until appendChild. The
    // results of the appends are not checked here, so a refusal shows up only in the caller's
    // later expectations.
    const xml_Node element = document.createElement(name);
    parent.appendChild(element);
    // A null text leaves the element childless, which is serialised as a self-closing tag:
    // "Placement" with nullptr becomes <Placement/>.
    if (text)
        element.appendChild(document.createTextNode(text));
    // Returning the handle lets callers nest further elements, as the round-trip test does with
    // Width inside Panel.
    return element;
}

// A device that takes at most `step` bytes a call, and refuses everything once `limit` bytes are in.
class TrickleDevice : public QIODevice
{
public:
    // Opening in the constructor is needed because QIODevice::write fails on a device that is not
    // open for writing.
    TrickleDevice(qint64 step, qint64 limit) : mStep(step), mLimit(limit) { open(QIODevice::WriteOnly); }
    // Holds the bytes accepted so far; its size is also what counts against mLimit.
    QByteArray written;

protected:
    // The device is opened for writing only, but readData is pure virtual in QIODevice and so
    // needs a body.
    qint64 readData(char*, qint64) override { return -1; }
    // Returns the number of bytes taken, which may be less than offered, so a caller has to go on
    // from where the device stopped.
    qint64 writeData(const char* data, qint64 size) override
    {
        // The smallest of the offer, the step and the room left wins. With step 100000, limit
        // 250000 and 200000 bytes already in, an offer of 80000 is cut to 50000.
        const qint64 taken = std::min({size, mStep, mLimit - qint64(written.size())});
        if (taken <= 0)
            return -1;
        // Only the accepted prefix is stored; the rest of the offer is left to the caller to send
        // again.
        written.append(data, taken);
        return taken;
    }

private:
    // Upper bound in bytes for a single writeData call.
    qint64 mStep;
    // Total bytes the device will hold; once they are in, writeData answers -1, which QIODevice
    // callers read as an error.
    qint64 mLimit;
};

} // namespace

TEST(XmlDocument, WrittenToADeviceAsSerialised)
{
    // Texts around the size at which the writer hands its buffer over, in a built and in a parsed tree
    // (parsed text is sanitised on the way out).
    auto built = xml_DOMImpl::CreateXMLDocument(QStringLiteral("MWDocument"), {{QStringLiteral("a"), "1"}});
    ASSERT_TRUE(built);
    const xml_Node root = built->getDocumentElement();
    // The sizes add up in one tree, which is written after the loop with 1424288 bytes of Q text
    // in all. 262143 and 262144 lie on either side of 256 KiB, and size 0 becomes a Data element
    // without a text child.
    for (const int size : {0, 1, 200000, 262143, 262144, 700000}) {
        const QByteArray text(size, 'Q');
        addNode(*built, root, "Data", size ? text.constData() : nullptr);
        // Many short elements after each long text make the writer mix tiny pieces with huge ones,
        // so the large texts start at varying fill levels of its buffer.
        for (int i = 0; i < 300; ++i)
            addNode(*built, root, "Small", "v&amp;w");
    }
    // Besides two long texts this covers CDATA joined to preceding text, a comment and an escaped
    // attribute value, all of which must come out the same by both ways of writing.
    const QByteArray parsedText = "<?xml version=\"1.0\"?><R>" + QByteArray(300000, 'x') +
                                  "<![CDATA[a<b]]><!--c--><S t=\"&lt;\">" + QByteArray(600000, 'y') +
                                  "</S></R>";
    auto parsed = xml_DOMImpl::CreateXMLDocument(parsedText);
    ASSERT_TRUE(parsed);

    for (const xml_Document* document : {built.get(), parsed.get()}) {
        // The in-memory serialisation is the reference, so the test checks that the two outputs
        // agree and leaves their exact form to other tests.
        const QByteArray expected = document->getDataRef();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(document->write(buffer));
        EXPECT_EQ(buffer.data(), expected);

        // The limit equals the document's size, so everything fits but in pieces of at most 100000
        // bytes. A writer that ignored the count returned by a short write would lose data here.
        TrickleDevice partial(100000, expected.size());
        EXPECT_TRUE(document->write(partial));
        EXPECT_EQ(partial.written, expected);

        // Accepts half the document and then fails, so write has to pass the device's error on as
        // false even though earlier calls succeeded.
        TrickleDevice full(100000, expected.size() / 2);
        EXPECT_FALSE(document->write(full));
    }
}

TEST(XmlDocument, NewDocumentIsDeclarationThenRootAndSurvivesARoundTrip)
{
    // The attributes are given as xmlns, then modelType, but the expected output below has
    // modelType first: the order of this list is not kept.
    auto document = xml_DOMImpl::CreateXMLDocument(
        QStringLiteral("MWDocument"),
        {{QStringLiteral("xmlns"), QStringLiteral("http://plumewick.org/xml/v1")},
         {QStringLiteral("modelType"), QStringLiteral("MWGC")}});
    ASSERT_TRUE(document);
    EXPECT_EQ(document->getNodeType(), xml_Node::kDocument);
    EXPECT_EQ(document->getFirstChild().getNodeType(), xml_Node::kProcessingInstruction);
    EXPECT_EQ(document->getFirstChild().getData(), QStringLiteral("xml"));

    const xml_Node root = document->getDocumentElement();
    EXPECT_EQ(root.getNodeName(), QStringLiteral("MWDocument"));
    EXPECT_TRUE(root.getParent().isSameNode(*document));
    // Panel gets the text "0" first and child elements afterwards, giving mixed content whose
    // order must survive: text, then Width, then Placement.
    const xml_Node panel = addNode(*document, root, "Panel", "0");
    addNode(*document, panel, "Width", "1024");
    addNode(*document, panel, "Placement", nullptr);
    addNode(*document, root, "ExProps", nullptr);

    const QByteArray written = document->getDataRef();
    // The comparison is byte for byte, so it also fixes the declaration's standalone="no", the
    // absence of white space between elements and the self-closing form of empty ones.
    EXPECT_EQ(written, QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)"
                                  R"(<MWDocument modelType="MWGC" xmlns="http://plumewick.org/xml/v1">)"
                                  "<Panel>0<Width>1024</Width><Placement/></Panel><ExProps/></MWDocument>"));

    // Writing the reread tree must give the same bytes again, so output that has been through the
    // parser is stable.
    auto reread = xml_DOMImpl::CreateXMLDocument(written);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->getDataRef(), written);
    const xml_Node rereadRoot = reread->getDocumentElement();
    EXPECT_EQ(rereadRoot.getAttributes().value(QStringLiteral("modelType")).toString(),
              QStringLiteral("MWGC"));
    EXPECT_EQ(rereadRoot.getChildCount(), 2);
    const xml_Node rereadPanel = rereadRoot.getFirstChild();
    EXPECT_EQ(rereadPanel.getFirstChild().getNodeType(), xml_Node::kText);
    EXPECT_EQ(rereadPanel.getFirstChild().getData(), QStringLiteral("0"));
    EXPECT_EQ(rereadPanel.getChildWithTag(QStringLiteral("Width")).getText(), QStringLiteral("1024"));
}

// Names given as UTF-8 bytes match as names given as strings do, beyond ASCII too.
TEST(XmlDocument, ByteNamesMatchAsStringNames)
{
    auto document = parse("<?xml version=\"1.0\"?><Root><Caf\xc3\xa9/><Site_2/></Root>");
    ASSERT_TRUE(document);
    const xml_Node cafe = document->getDocumentElement().getFirstChild();
    const xml_Node site = cafe.getNextSibling();
    // The table pairs names with both elements. Case is ignored, also for the accented letter,
    // while a prefix such as "Caf" or "Site_", a longer name such as "Site_2x" and a different
    // separator do not match.
    const struct
    {
        const xml_Node* node;
        const char* name;
        bool named;
    } cases[] = {
        {&cafe, "caf\xc3\xa9", true}, {&cafe, "CAF\xc3\x89", true}, {&cafe, "Caf", false},
        {&site, "site_2", true},      {&site, "SITE_2", true},      {&site, "Site_", false},
        {&site, "Site_2x", false},    {&site, "", false},           {&site, "Site-2", false},
    };
    // Each name goes through the byte overload and the QString overload, so a difference between
    // the two shows up at the row concerned.
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->isNamed(c.name), c.named) << c.name;
        EXPECT_EQ(c.node->isNamed(QString::fromUtf8(c.name)), c.named) << c.name;
    }

    // Elements and text appended from bytes are stored as they are; a name XML cannot carry is refused.
    const xml_Node added = site.appendElement("Caf\xc3\xa9");
    // The new element is attached to Site_2 straight away, so no separate appendChild is needed.
    ASSERT_FALSE(added.isEmpty());
    EXPECT_FALSE(added.appendUtf8Text("a&amp;b \xc3\xa9").isEmpty());
    // The stored bytes keep the entity &amp; as given; getText is the call that decodes it, to a
    // single ampersand.
    EXPECT_EQ(added.getFirstChild().getMarkup(), QByteArrayView("a&amp;b \xc3\xa9"));
    EXPECT_EQ(added.getText(), QStringLiteral("a&b \u00e9"));
    EXPECT_TRUE(site.appendElement("2x").isEmpty());
    // Markup belongs to the text child and not to the element around it, so asking the element
    // gives nothing.
    EXPECT_TRUE(added.getMarkup().isEmpty());
}

TEST(XmlDocument, NavigationEdges)
{
    // One capture spans the whole test; its running count is checked at several points and emptied
    // once by take().
    ErrorLogCapture failures;
    auto document = parse(
        "<?xml version=\"1.0\"?>\n<!-- note -->\n<Root>\n  <Panel a=\"1\">text</Panel>\n  <Site/>\n</Root>");
    ASSERT_TRUE(document);
    const xml_Node root = document->getDocumentElement();
    EXPECT_EQ(root.getNodeName(), QStringLiteral("Root"));
    // White space between elements gives no nodes.
    EXPECT_EQ(root.getChildCount(), 2);
    // An index past the end or below zero gives an empty node and logs nothing, as the zero count
    // further down confirms.
    EXPECT_TRUE(root.getChildAtIndex(2).isEmpty());
    EXPECT_TRUE(root.getChildAtIndex(-1).isEmpty());
    EXPECT_EQ(root.getChildAtIndex(1).getNodeName(), QStringLiteral("Site"));

    const xml_Node panel = root.getFirstChild();
    // Two rules for case meet here: isNamed ignores it, while getChildWithTag wants the exact
    // spelling, so "panel" finds no child although the node is named so.
    EXPECT_TRUE(panel.isNamed(QStringLiteral("panel")));
    EXPECT_TRUE(root.getChildWithTag(QStringLiteral("panel")).isEmpty());
    EXPECT_FALSE(root.getChildWithTag(QStringLiteral("Panel")).isEmpty());
    // The content of this text node happens to be "text", which must not be mistaken for its name;
    // text nodes have none.
    EXPECT_FALSE(panel.getFirstChild().isNamed(QStringLiteral("text")));
    EXPECT_FALSE(panel.isNamed(QString()));
    EXPECT_EQ(failures.count(), 0u);

    // A text node has no attributes, and says so in the log.
    EXPECT_TRUE(panel.getFirstChild().getAttributes().isEmpty());
    EXPECT_EQ(countFrom(failures, "xml_Node.cpp"), 1u);
    EXPECT_EQ(document->getFirstChild().getNextSibling().getNodeType(), xml_Node::kOther); // the comment
    EXPECT_TRUE(panel.getFirstChild().getNodeName().isNull());

    failures.take();
    // A default-constructed node refers to nothing. Each of the five queries on it and the attempt
    // to append it adds one log entry, hence six; isEmpty itself adds none.
    const xml_Node none;
    EXPECT_TRUE(none.getFirstChild().isEmpty());
    EXPECT_TRUE(none.getNextSibling().isEmpty());
    EXPECT_TRUE(none.getParent().isEmpty());
    EXPECT_EQ(none.getChildCount(), 0);
    EXPECT_EQ(none.getNodeType(), xml_Node::kOther);
    EXPECT_FALSE(root.appendChild(none));
    EXPECT_EQ(failures.count(), 6u);
}

TEST(XmlDocument, DetachedNodesMoveWithinAndBetweenTrees)
{
    // The document starts with a bare root, so the expected endings below show exactly what was
    // attached.
    auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {});
    const xml_Node root = document->getDocumentElement();

    // Built outside the document, then appended: handles on inner nodes follow the copy.
    const xml_Node site = xml_DOMImpl::CreateElementNode(QStringLiteral("Site"), {{QStringLiteral("id"), 7}});
    // The Type handle is kept through the move of its parent: the "!" appended through it later
    // must appear in the document as 512!.
    const xml_Node type = xml_DOMImpl::CreateElementNode(QStringLiteral("Type"));
    ASSERT_TRUE(site.appendChild(type));
    ASSERT_TRUE(type.appendChild(xml_DOMImpl::CreateTextNode(QStringLiteral("512"))));
    EXPECT_TRUE(site.getParent().isEmpty());
    ASSERT_TRUE(root.appendChild(site));
    EXPECT_TRUE(site.getParent().isSameNode(root));
    EXPECT_TRUE(type.getParent().isSameNode(site));
    type.appendChild(document->createTextNode(QStringLiteral("!")));
    EXPECT_TRUE(document->getDataRef().endsWith(R"(<Root><Site id="7"><Type>512!</Type></Site></Root>)"));

    // Detached nodes live on while a handle holds them and can be attached again.
    site.removeFromParent();
    EXPECT_EQ(root.getChildCount(), 0);
    EXPECT_TRUE(site.getParent().isEmpty());
    EXPECT_TRUE(site.getNextSibling().isEmpty());
    EXPECT_TRUE(document->getDataRef().endsWith("<Root/>"));
    // Other is appended before Site returns, which puts Site at index 1 and later gives Type a
    // different parent to move to.
    const xml_Node other = document->createElement(QStringLiteral("Other"));
    ASSERT_TRUE(root.appendChild(other));
    ASSERT_TRUE(root.appendChild(site));
    EXPECT_TRUE(root.getChildAtIndex(1).isSameNode(site));

    // A node cannot go below itself.
    ErrorLogCapture failures;
    // Type lies inside Site at this point, so accepting the append would close a cycle; the
    // refusal leaves the tree as it was and logs one entry.
    EXPECT_FALSE(type.appendChild(site));
    EXPECT_EQ(failures.count(), 1u);

    // A node that already has a parent moves.
    ASSERT_TRUE(other.appendChild(type));
    // Type took its text along and left nothing behind, so Site is written self-closing from here
    // on.
    EXPECT_EQ(site.getChildCount(), 0);
    EXPECT_TRUE(
        document->getDataRef().endsWith(R"(<Root><Other><Type>512!</Type></Other><Site id="7"/></Root>)"));
}

TEST(XmlDocument, NamesOutsideXmlAreRefused)
{
    // Six refusals follow, each logging one entry; the last, valid name comes after the count.
    ErrorLogCapture failures;
    auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {});
    EXPECT_TRUE(document->createElement(QStringLiteral("two words")).isEmpty());
    EXPECT_TRUE(document->createElement(QStringLiteral("<x>")).isEmpty());
    // One bad attribute name refuses the whole element, even though the element's own name is
    // fine.
    EXPECT_TRUE(document->createElement(QStringLiteral("Root"), {{QStringLiteral("1bad"), 1}}).isEmpty());
    EXPECT_TRUE(xml_DOMImpl::CreateElementNode(QString()).isEmpty());
    EXPECT_FALSE(xml_DOMImpl::CreateXMLDocument(QString(), {}));
    // The sequence ?> ends a processing instruction, so data containing it would cut the
    // instruction short and spill the rest into the document.
    EXPECT_TRUE(xml_DOMImpl::CreateProcessingInstructionNode(QStringLiteral("a?>b")).isEmpty());
    EXPECT_EQ(failures.count(), 6u);
    // Colon, hyphen, full stop and digits are allowed inside a name, just not all of them at its
    // start.
    EXPECT_FALSE(document->createElement(QStringLiteral("ns:name-2.x")).isEmpty());
}

TEST(XmlParsing, MalformedDocumentsAreRefused)
{
    // The cases cover missing and mismatched end tags, a second root, no root at all, and an
    // attribute value and a comment that never end.
    const char* cases[] = {
        "<Root>",
        "<Root></Other>",
        "<Root><Panel></Root>",
        "<A/><B/>",
        "just text",
        "<?xml version=\"1.0\"?>",
        "<Root attr=\"unterminated></Root>",
        "<Root><!-- unclosed </Root>",
    };
    for (const char* xml : cases) {
        // A fresh capture per case keeps the counts independent of the cases before it.
        ErrorLogCapture failures;
        EXPECT_FALSE(parse(xml)) << xml;
        EXPECT_EQ(failures.count(), 2u) << xml; // the parse, then the document
    }
    ErrorLogCapture failures;
    // Empty input logs a single entry, one fewer than malformed text.
    EXPECT_FALSE(xml_DOMImpl::CreateXMLDocument(QByteArray()));
    EXPECT_EQ(failures.count(), 1u);
}

TEST(XmlParsing, EntitiesFromADtdAreNeverExpanded)
{
    // The DTD declares one external entity naming a file and one internal entity. The document is
    // still accepted, but neither declaration may influence its text.
    auto document =
        parse("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\"><!ENTITY x \"boom\">]><r>&e;&x;</r>");
    ASSERT_TRUE(document);
    const xml_Node root = document->getDocumentElement();
    EXPECT_EQ(root.getFirstChild().getData(), QStringLiteral("&e;&x;"));
    // Conversion knows no value for these two references and answers with an empty string instead
    // of a partial result.
    EXPECT_TRUE(xml_DOMImpl::ConvertEntitiesToCString(root.getFirstChild().getData()).isEmpty());
}

TEST(XmlParsing, CdataBecomesTextAndOtherEncodingsAreRead)
{
    auto document = parse("<r>a<![CDATA[<b> & c]]>d</r>");
    ASSERT_TRUE(document);
    const xml_Node root = document->getDocumentElement();
    // The text before, inside and after the CDATA section is merged into one text node, so callers
    // need not join pieces.
    EXPECT_EQ(root.getChildCount(), 1);
    EXPECT_EQ(root.getText(), QStringLiteral("a<b> & cd"));

    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r k=\"\u00e9\">\u4e2d</r>");
    // FF FE is the byte order mark for little-endian UTF-16. The text is then appended in the
    // host's own order, two bytes per code unit, so mark and text agree on a little-endian
    // machine.
    QByteArray utf16("\xff\xfe", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    auto wide = xml_DOMImpl::CreateXMLDocument(utf16);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->getDocumentElement().getText(), QStringLiteral("\u4e2d"));
    // Written out again as UTF-8, with a declaration that says so.
    EXPECT_TRUE(wide->getDataRef().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
}

TEST(XmlFiles, DocumentsAreReadFromPathsAndUrls)
{
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.xml"));
    const QString empty = folder.filePath(QStringLiteral("empty.xml"));
    {
        // The inner scope closes both files before they are read by path, which flushes what was
        // written. The second file is only opened, which is enough to create it with no content.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><Root><A>1</A></Root>");
        QFile none(empty);
        ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    }
    auto byPath = xml_DOMImpl::CreateXMLDocument(good);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->getDocumentElement().getFirstChild().getText(), QStringLiteral("1"));
    EXPECT_TRUE(xml_DOMImpl::CreateXMLDocument(QUrl::fromLocalFile(good)));

    // Storing the calls as functions lets the path and URL overloads share one table and delays
    // each call until its own capture is in place.
    const struct
    {
        std::function<std::unique_ptr<xml_Document>()> open;
        size_t failures;
    } cases[] = {
        {[&] { return xml_DOMImpl::CreateXMLDocument(empty); }, 2u}, // no bytes, then no document
        {[&] { return xml_DOMImpl::CreateXMLDocument(folder.filePath(QStringLiteral("missing.xml"))); }, 1u},
        {[&] { return xml_DOMImpl::CreateXMLDocument(QString()); }, 1u},
        {[&] { return xml_DOMImpl::CreateXMLDocument(QUrl(QStringLiteral("http://example.org/a.xml"))); },
         1u},
        {[&] { return xml_DOMImpl::CreateXMLDocument(QUrl()); }, 1u},
    };
    for (const auto& c : cases) {
        ErrorLogCapture failures;
        EXPECT_FALSE(c.open());
        EXPECT_EQ(failures.count(), c.failures);
    }

    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The declaration is 21 bytes long and the file 42, so reading starts at <Root> with 21 bytes
    // left, far fewer than the 100000 asked for.
    auto part = xml_DOMImpl::CreateXMLDocument(&file, 21, 100000); // from "<Root>", length clamped
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getDocumentElement().getNodeName(), QStringLiteral("Root"));
}

TEST(XmlPropertyList, DictionariesTravelAsDictElements)
{
    // The values cover text that needs escaping, an integer, a fraction, a boolean, nested
    // containers and binary data. The byte array is given its length because it starts with a zero
    // byte, which would otherwise end it at once.
    const QVariantMap dictionary{
        {QStringLiteral("searchText"), QStringLiteral("Tom & Jerry \u00e9")},
        {QStringLiteral("count"), qint64(3)},
        {QStringLiteral("ratio"), 0.5},
        {QStringLiteral("flag"), true},
        {QStringLiteral("nested"),
         QVariantMap{{QStringLiteral("list"), QVariantList{qint64(1), QStringLiteral("two")}}}},
        {QStringLiteral("data"), QByteArray("\x00\x01\x02", 3)},
    };
    // Constructing a node from a map builds a detached dict element, which can be read back at
    // once or appended to a document like other nodes.
    const xml_Node element(dictionary);
    ASSERT_FALSE(element.isEmpty());
    EXPECT_EQ(element.getNodeName(), QStringLiteral("dict"));
    EXPECT_TRUE(element.getParent().isEmpty());
    EXPECT_EQ(element.getPlistDictionary(), dictionary);

    // Inside a document, through a write and a read.
    auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("MWDocument"), {});
    const xml_Node exProps = document->createElement(QStringLiteral("ExProps"));
    document->getDocumentElement().appendChild(exProps);
    ASSERT_TRUE(exProps.appendChild(element));
    auto reread = xml_DOMImpl::CreateXMLDocument(document->getDataRef());
    ASSERT_TRUE(reread);
    // The two steps down from the root are ExProps and then dict.
    const xml_Node dict = reread->getDocumentElement().getFirstChild().getFirstChild();
    EXPECT_EQ(dict.getPlistDictionary(), dictionary);
    // The root is no dict element, so it gives an empty map; a dictionary further down is not
    // searched for.
    EXPECT_TRUE(reread->getDocumentElement().getPlistDictionary().isEmpty());

    const xml_Node single(QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(xml_DOMImpl::CreateDictionaryFromTree(single),
              (QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}));
}

TEST(XmlXPath, QueriesSelectNodesInDocumentOrder)
{
    auto document =
        parse(R"(<MWDocument><Resource>)"
              R"(<thumbnail id="0"><image id="128"><size>128</size><DataBase64>AAA</DataBase64></image>)"
              R"(<image id="512"><size>512</size><DataBase64>BBB</DataBase64></image></thumbnail>)"
              R"(</Resource><ExProps><dict><key>searchText</key><string>a&amp;b &#233;</string>)"
              R"(<key>other</key><string>x</string></dict></ExProps></MWDocument>)");
    ASSERT_TRUE(document);
    // The values compare as numbers, so id="512" satisfies @id=512 without quotes in the query.
    const xml_Node image =
        document->selectNode(QStringLiteral("/MWDocument/Resource/thumbnail[@id=0]/image[@id=512]"));
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(image.getChildWithTag(QStringLiteral("DataBase64")).getText(), QStringLiteral("BBB"));
    // A relative query starts from the node it is called on. The condition picks the DataBase64
    // that follows a size of 512, which is how a picture can be chosen by its size element.
    EXPECT_EQ(
        image.selectNode(QStringLiteral("./DataBase64[preceding-sibling::size[text() = 512]]")).getText(),
        QStringLiteral("BBB"));
    // From image the two steps up lead through thumbnail to Resource.
    EXPECT_TRUE(image.selectNode(QStringLiteral("./../..")).isNamed(QStringLiteral("resource")));

    // The condition holds for both strings, since the searchText key precedes the second one too.
    // The result is right because selectNode gives the first match in document order.
    const xml_Node search = document->selectNode(
        QStringLiteral("/MWDocument/ExProps/dict/string[preceding-sibling::key[text() = 'searchText']]"));
    EXPECT_EQ(search.getText(), QStringLiteral("a&b \u00e9"));
    const std::vector<xml_Node> images = document->selectNodes(QStringLiteral("//image"));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].getAttributes().value(QStringLiteral("id")).toString(), QStringLiteral("128"));

    // Detached nodes are not part of the document for queries.
    document->createElement(QStringLiteral("image"));
    // Two images are now outside the tree, one never attached and one removed, so the query finds
    // only the image with id 128.
    image.removeFromParent();
    EXPECT_EQ(document->selectNodes(QStringLiteral("//image")).size(), 1u);
    // A detached node can still be the starting point for a query over its own subtree.
    EXPECT_EQ(image.selectNode(QStringLiteral("./size")).getText(), QStringLiteral("512"));

    ErrorLogCapture failures;
    // An expression that is not valid XPath gives no nodes and one log entry, so callers see the
    // same empty result as for a query without matches.
    EXPECT_TRUE(document->selectNodes(QStringLiteral("//[")).empty());
    EXPECT_EQ(failures.count(), 1u);
}

TEST(XmlParsing, DeeplyNestedDocumentsDoNotExhaustTheStack)
{
    // With a call per level, 100000 levels could overflow the stack. Parsing, collecting text,
    // serialising and destroying the tree all have to cope with this depth.
    constexpr int kDepth = 100000;
    QByteArray xml;
    for (int i = 0; i < kDepth; ++i)
        xml.append("<a>");
    xml.append("x");
    for (int i = 0; i < kDepth; ++i)
        xml.append("</a>");
    auto document = xml_DOMImpl::CreateXMLDocument(xml);
    ASSERT_TRUE(document);
    // The text sits in the innermost element, so getText on the root has to gather it from all
    // levels below.
    EXPECT_EQ(document->getDocumentElement().getText(), QStringLiteral("x"));
    // The input has no XML declaration, and none is added on writing.
    EXPECT_EQ(document->getDataRef(), xml);
}

// A project holding a large photo is mostly one long run of base64: opened, it is held once in memory, not
// once as read and again as parsed; damaged, it is still read up to its damage.
TEST(XmlFiles, LargeDocumentsAreParsedWithoutASecondCopy)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("album.plwx"));
    // 48 MiB makes the photo dwarf the rest of the tree and the noise in the measurement.
    constexpr qint64 kPhotoBytes = 48LL * 1024 * 1024;
    // Each line is 77 bytes with its newline, so the loop writes 653658 lines and passes the
    // target by 18 bytes; the size check below therefore asks for at least kPhotoBytes.
    QByteArray line(76, 'Q');
    line += '\n';
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MWDocumentRoot><Panel><Site>"
                   "<GraphicData><DataCount>1</DataCount><Data>");
        for (qint64 written = 0; written < kPhotoBytes; written += line.size())
            file.write(line);
        file.write(
            "</Data></GraphicData></Site><Site><Text>&lt;words&gt;</Text></Site></Panel></MWDocumentRoot>\n");
    }
    const qint64 size = QFileInfo(path).size();
    // The document lives and dies inside the function, so the growth covers parsing and reading
    // it, and the returned bool reports whether the content was right.
    const pwtest::PeakGrowth growth = pwtest::peakGrowthOf([&] {
        const std::unique_ptr<xml_Document> document = xml_DOMImpl::CreateXMLDocument(path);
        if (!document)
            return false;
        const xml_Node panel = document->getDocumentElement().getFirstChild();
        // The path runs from Site to GraphicData to DataCount and then to its sibling Data, which
        // holds the photo.
        const xml_Node data = panel.getFirstChild().getFirstChild().getFirstChild().getNextSibling();
        // The photo's length is taken from a byte view; fetching it as a QString would need two
        // bytes per character and spoil the measurement. The Site after the photo shows that
        // parsing went on to the end.
        return data.getNodeName() == QStringLiteral("Data") &&
               data.getFirstChildMarkup().value_or(QByteArrayView()).size() >= kPhotoBytes &&
               panel.getFirstChild().getNextSibling().getFirstChild().getText() == QStringLiteral("<words>");
    });
    EXPECT_TRUE(growth.succeeded);
    // Guards the upper bound below, which a measurement of zero would pass without proving
    // anything.
    EXPECT_GT(growth.kilobytes, 0);
    // Held once: a second copy would pass twice the size. The address sanitizer's shadow of what is
    // allocated adds an eighth, and its bookkeeping some more.
    EXPECT_LT(double(growth.kilobytes) * 1024, 1.45 * double(size)) << size << " bytes of document";

    // Cut in the middle of the photo: read as far as the damage.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Half the file ends inside the base64 run, leaving Data and the elements around it unclosed.
    // In this mode the tree built so far is returned and marked as partial.
    const auto cut = xml_DOMImpl::CreateXMLDocument(&file, 0, size / 2, xml_DOMImpl::ParseMode::kUpToDamage);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->isPartial());
    EXPECT_EQ(cut->getDocumentElement().getNodeName(), QStringLiteral("MWDocumentRoot"));
    ErrorLogCapture failures;
    // The same bytes in the default mode give no document, so partial reading has to be asked for.
    EXPECT_FALSE(xml_DOMImpl::CreateXMLDocument(&file, 0, size / 2));
}
