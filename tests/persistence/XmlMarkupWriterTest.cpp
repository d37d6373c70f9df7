#include <gtest/gtest.h>

#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_MarkupWriter.h"

namespace {

std::unique_ptr<xml_Document> emptyDocument()
{
    return xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {});
}

// Every node below the root as type, name and stored value, so that texts split, lost or left empty show.
QByteArray nodesOf(const xml_Node& root)
{
    QByteArray out;
    xml_Tree::Walk(
        root.getCFNode(),
        [&](pugi::xml_node node) {
            out.append(QByteArray::number(int(node.type()))).append(node.name()).append('=');
            out.append(node.value()).append(';');
            return true;
        },
        [&](pugi::xml_node, bool) { out.append('^'); });
    return out;
}

} // namespace

// Written markup must give the tree the nodes the node-by-node calls make, for any text they are given.
TEST(XmlMarkupWriter, TextGivesTheNodesThatAppendingThemMakes)
{
    const QByteArray texts[] = {
        "plain",
        " ",
        "\t\n",
        "a\r\nb",
        "<tag> & \"quoted\" 'single'",
        "&amp; &#38; &#x26; &#1; &#99999999; &foo; &",
        "]]>",
        QByteArray("cut\0here", 8),
        "\xc3\xa9\xe6\xbc\xa2 \xf0\x9f\x8c\xb9",
        "\xff\xfe broken \xc3",
        "\x01\x02 controls",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toPercentEncoding().toStdString());
        auto byCalls = emptyDocument();
        const xml_Node callsRoot = byCalls->getDocumentElement();
        callsRoot.appendElement("Text", text);
        callsRoot.appendElement("Number", QByteArray::number(-32768));

        auto byMarkup = emptyDocument();
        const xml_Node markupRoot = byMarkup->getDocumentElement();
        xml_MarkupWriter markup;
        markup.addMarkup("Text", text);
        markup.addInt("Number", -32768);
        ASSERT_TRUE(markupRoot.appendMarkup(markup));

        // Printed as kept, then read (which parses the markup), then printed again.
        EXPECT_EQ(byMarkup->getDataRef(), byCalls->getDataRef());
        EXPECT_EQ(nodesOf(markupRoot), nodesOf(callsRoot));
        EXPECT_EQ(byMarkup->getDataRef(), byCalls->getDataRef());
    }
}

TEST(XmlMarkupWriter, NestedElementsJoinTheElementAfterItsChildren)
{
    auto document = emptyDocument();
    const xml_Node root = document->getDocumentElement();
    root.appendElement("First", "1");
    xml_MarkupWriter markup;
    markup.open("Outer");
    markup.open("Inner");
    markup.addText("Name", u"Caf\u00e9 & co");
    markup.addMarkup("Empty", {});
    markup.close();
    markup.addFloat("Scale", 1.5);
    EXPECT_FALSE(markup.isComplete());
    EXPECT_FALSE(root.appendMarkup(markup)); // an open element is refused
    markup.close();
    ASSERT_TRUE(markup.isComplete());
    ASSERT_TRUE(root.appendMarkup(markup));
    root.appendElement("Last", "2");

    EXPECT_EQ(document->getDataRef().mid(document->getDataRef().indexOf("<Root>")),
              QByteArray("<Root><First>1</First><Outer><Inner><Name>Caf&#142; &amp; co</Name><Empty/></Inner>"
                         "<Scale>1.500000</Scale></Outer><Last>2</Last></Root>"));
    EXPECT_EQ(document->selectNodes(QStringLiteral("/Root/Outer/Inner/Name")).size(), 1u);
    EXPECT_FALSE(document->appendMarkup(markup)); // no element
}
