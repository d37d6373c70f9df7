#include <gtest/gtest.h>

#include <QByteArray>

#include "persistence/xml_PagePool.h"
#include "persistence/xml_Tree.h"

namespace {

// The address of the last element of a tree big enough to need pages of its own, after the tree is gone.
const volatile char* nodeOfFreedTree()
{
    QByteArray xml("<root>");
    for (int i = 0; i < 200; ++i)
        xml.append("<child/>");
    xml.append("</root>");
    std::shared_ptr<xml_Tree> tree = xml_Tree::Parse(xml, nullptr);
    if (!tree)
        return nullptr;
    const pugi::xml_node last = tree->documentNode().child("root").last_child();
    const auto* node = reinterpret_cast<const volatile char*>(last.internal_object());
    tree.reset();
    return node;
}

} // namespace

TEST(XmlPagePoolDeathTest, UseOfAFreedTreeIsReportedByAddressSanitizer)
{
    if (xml_PagePool::kKeepsPages)
        GTEST_SKIP() << "only the AddressSanitizer build sees freed pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const volatile char* node = nodeOfFreedTree();
            if (node)
                (void)*node;
        },
        "AddressSanitizer: heap-use-after-free");
}
