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

// Markup kept unparsed until read must look like its elements to every reader, also once its nodes
// travel to another tree or meet parsed text.
TEST(XmlMarkupWriter, KeptMarkupReadsAsItsElementsEverywhere)
{
    const auto siteMarkup = [] {
        auto markup = std::make_unique<xml_MarkupWriter>();
        markup->open("Site");
        markup->addText("Name", u"a < b");
        markup->addInt("Type", 3);
        markup->close();
        return markup;
    };
    const QByteArray site = "<Site><Name>a &lt; b</Name><Type>3</Type></Site>";
    const auto fromRoot = [](const xml_Document& document) {
        const QByteArray text = document.getDataRef();
        return text.mid(text.indexOf("<Root>"));
    };

    // Read in place: walks, counts and queries see the elements, in their place among the others.
    {
        auto document = emptyDocument();
        const xml_Node root = document->getDocumentElement();
        ASSERT_TRUE(root.appendMarkup(*siteMarkup()));
        root.appendElement("After", "1");
        EXPECT_EQ(root.getChildCount(), 2);
        EXPECT_EQ(root.getFirstChild().getNodeName(), QStringLiteral("Site"));
        EXPECT_EQ(document->selectNodes(QStringLiteral("//Type")).size(), 1u);
        EXPECT_EQ(root.getText(), QStringLiteral("a < b31"));
        EXPECT_EQ(fromRoot(*document), QByteArray("<Root>" + site + "<After>1</After></Root>"));
    }
    // Copied into another tree: the copy holds elements, not the markup as text.
    {
        auto source = emptyDocument();
        const xml_Node holder = source->getDocumentElement().appendElement("Holder");
        ASSERT_TRUE(holder.appendMarkup(*siteMarkup()));
        auto target = emptyDocument();
        ASSERT_TRUE(target->getDocumentElement().appendChild(holder));
        EXPECT_EQ(target->selectNodes(QStringLiteral("/Root/Holder/Site/Name")).size(), 1u);
        EXPECT_EQ(fromRoot(*target), QByteArray("<Root><Holder>" + site + "</Holder></Root>"));
    }
    // A tree that takes parsed nodes is written with care from then on: kept markup stays markup.
    {
        auto document = emptyDocument();
        const xml_Node root = document->getDocumentElement();
        ASSERT_TRUE(root.appendMarkup(*siteMarkup()));
        auto parsed = xml_DOMImpl::CreateXMLDocument(QByteArray("<Other>x &amp; y</Other>"));
        ASSERT_TRUE(parsed);
        ASSERT_TRUE(root.appendChild(parsed->getDocumentElement()));
        ASSERT_TRUE(root.appendMarkup(*siteMarkup()));
        EXPECT_EQ(fromRoot(*document),
                  QByteArray("<Root>" + site + "<Other>x &amp; y</Other>" + site + "</Root>"));
        EXPECT_EQ(document->selectNodes(QStringLiteral("//Site")).size(), 2u);
    }
}
