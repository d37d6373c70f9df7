// Reading the sibling product's documents: document types, typed values, objects and previews.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "../../foundation/ErrorLogCapture.h"
#include "../LogLines.h"
#include "../ScratchFolder.h"
#include "CorvaneBuilder.h"
#include "persistence/corvane/cxd_DocType.h"
#include "persistence/corvane/cxd_Document.h"
#include "persistence/corvane/cxd_PropertyId.h"

namespace {

// The side length survives JPEG compression exactly while the pixels may not, so the preview tests
// tell images apart by width. The buffer has to be open for writing before the image is saved into
// it.
QByteArray Jpeg(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class CorvaneReaderTest : public ScratchFolder
{
protected:
    // The result tests false when the document is refused, so callers check it before using it.
    // The same file name serves every call within a test.
    std::unique_ptr<cxd_Document> Read(const QByteArray& xml)
    {
        return cxd_Document::Create(makeFile(QStringLiteral("document.cvx"), xml));
    }
};

TEST(CorvaneVocabularyTest, DescriptionsDecodeToDocumentTypes)
{
    ErrorLogCapture log;
    struct Case
    {
        const char* description;
        MW_Doc_Type type;
        std::size_t reports;
    };
    // Each row gives the expected number of log entries last. An unknown subtype is dropped with
    // one report while the type is kept, and a subtype name standing alone, such as BusinessCard,
    // also supplies its type. A blank after the comma is tolerated, but one after the equals sign
    // leaves the type unreadable.
    const Case cases[] = {
        {"Type=Card,Subtype=Invitation", {kDocTypeCard, kDocSubtypeInvitation}, 0},
        {"type=GreetingCard", {kDocTypeCard, kDocSubtypeNone}, 0},
        {"Type=Card,Subtype=Unknown", {kDocTypeCard, kDocSubtypeNone}, 1},
        {"BusinessCard", {kDocTypeLabel, kDocSubtypeBusinessCard}, 0},
        {"letterhead", {kDocTypeSinglePage, kDocSubtypeLetterhead}, 0},
        {"Type=Labels,Subtype=BusinessCard", {kDocTypeLabel, kDocSubtypeBusinessCard}, 0},
        {"Type=Card, Subtype=Invitation", {kDocTypeCard, kDocSubtypeInvitation}, 0},
        {"Type= Card", {kDocTypeNone, kDocSubtypeNone}, 1},
        {"Type=singlepage,Subtype=12monthcalendar", {kDocTypeSinglePage, kDocSubtype12MonthCalendar}, 0},
        {"Type=3111 - Square Stickers", {kDocTypeSticker, kDocSubtypeNone}, 0},
        {"", {kDocTypeNone, kDocSubtypeNone}, 1},
    };
    for (const Case& c : cases) {
        // Emptying the log first makes the count below belong to this row alone.
        log.take();
        EXPECT_EQ(cxd_DocType::GetDocumentType(QString::fromLatin1(c.description)), c.type) << c.description;
        EXPECT_EQ(log.count(), c.reports) << c.description;
    }
    // Encoding writes names in lower case and leaves out the Subtype part when there is none.
    // Decoding accepts that form because it ignores case, as the singlepage row shows.
    EXPECT_EQ(cxd_DocType::ConstructTypeEncoding(kDocTypePostcard, kDocSubtypeNone),
              QStringLiteral("Type=postcard"));
    EXPECT_EQ(cxd_DocType::ConstructTypeEncoding(kDocTypeCard, kDocSubtypeNotecard),
              QStringLiteral("Type=card,Subtype=notecard"));
    log.take();
    EXPECT_TRUE(cxd_DocType::ConstructTypeEncoding(kDocTypeNone, kDocSubtypeNone).isEmpty());
    EXPECT_EQ(log.count(), 1u);
    // Names are looked up without regard to case. An id that has no name gives a null pointer,
    // which callers have to test before using it as a string.
    EXPECT_EQ(cxd_PropertyId::GetIdFromString(QStringLiteral("WIDTH")), 179);
    EXPECT_STREQ(cxd_PropertyId::GetStringFromId(183), "pathlink");
    EXPECT_EQ(cxd_PropertyId::GetStringFromId(185), nullptr);
}

TEST_F(CorvaneReaderTest, ValuesReadAsTheProductWritesThem)
{
    ErrorLogCapture log;
    // The stray blanks, signs and letters are the point of this sample, so reformatting the markup
    // would change what is tested.
    const auto document = Read(R"(<?xml version="1.0"?><MWDocumentRoot><v>
        <int> -42xyz</int><big>99999999999</big><real> 2.5e1 </real><yes>Yes</yes><zero>+007</zero>
        <no>0</no><plain>abc</plain><colors><ClrTableSize>3</ClrTableSize>
        <clr>0x7F0000FF0000000003        </clr></colors></v></MWDocumentRoot>)");
    ASSERT_TRUE(document);
    const cxd_Node values = document->NodeForXPath(QStringLiteral("//v"), 0);
    const auto child = [&](const char* name) {
        return values.GetNamedChildNode(QString::fromLatin1(name), 0);
    };
    // The leading blank is skipped and reading stops at the first character that cannot belong to
    // the number, so " -42xyz" gives -42.
    EXPECT_EQ(child("int").GetInt32Value(), -42);
    // The value does not fit 32 bits and is held at the largest one, 2^31 - 1, instead of wrapping
    // round; the 64-bit getter returns it whole.
    EXPECT_EQ(child("big").GetInt32Value(), 2147483647);
    EXPECT_EQ(child("big").GetInt64Value(), 99999999999);
    EXPECT_DOUBLE_EQ(child("real").GetDoubleValue(), 25.0);
    EXPECT_TRUE(child("yes").GetBoolValue());
    EXPECT_TRUE(child("zero").GetBoolValue());
    EXPECT_FALSE(child("no").GetBoolValue());
    EXPECT_EQ(child("plain").GetInt32Value(), 0);
    // Text without a number, such as "abc", reads as 0 silently. Only a missing node is reported,
    // as the end of this test shows.
    EXPECT_EQ(log.count(), 0u);

    // The text is cut into ten-character entries, each read with C number prefixes. The first,
    // 0x7F0000FF, has red in its lowest byte (FF, so 1.0) and alpha in its highest (7F, so
    // 127/255).
    const cf_AutoRef<QList<QColor>> colors = child("colors").GetColorTableValue();
    ASSERT_TRUE(colors);
    ASSERT_EQ(colors->size(), 3);
    EXPECT_FLOAT_EQ(colors->at(0).redF(), 1.0f);
    EXPECT_FLOAT_EQ(colors->at(0).greenF(), 0.0f);
    EXPECT_NEAR(colors->at(0).alphaF(), 127.0 / 255.0, 1e-4);
    EXPECT_NEAR(colors->at(1).redF(), 3.0 / 255.0, 1e-4); // "0000000003": octal 3
    EXPECT_EQ(colors->at(2).rgba(), 0u);                  // blanks: no number, logged
    // Taking the count also empties the log, so the missing property below is counted from zero.
    EXPECT_EQ(log.take(), 1u);

    // A missing property reads as 0 and is logged.
    EXPECT_EQ(child("absent").GetInt32Value(), 0);
    EXPECT_EQ(countFrom(log, "cxd_Node"), 1u);
}

TEST_F(CorvaneReaderTest, ObjectsAreFoundByTagAndIndex)
{
    corvane::Document built = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
    const auto document = Read(built.Xml());
    ASSERT_TRUE(document);
    const cxd_PersistentObject header = document->GetDocHeader(0);
    ASSERT_FALSE(header.IsEmpty());
    EXPECT_TRUE(header.IsType("id_document"));
    EXPECT_EQ(header.GetProperty(cxd_PropertyId::kDocumentunitsId).GetInt32Value(), 1000);
    EXPECT_FALSE(header.GetId()->isEmpty());
    EXPECT_FALSE(document->GetContentHeader(0).IsEmpty());
    // An index past the last header yields an empty object, so callers test IsEmpty instead of
    // expecting a failure.
    EXPECT_TRUE(document->GetDocHeader(1).IsEmpty());

    const auto layers = Read(R"(<MWDocumentRoot><Aggregations>
        <ID_LAYER Index="2"><ObjGUID>two</ObjGUID></ID_LAYER><ID_FACE Index="0"/><ID_LAYER Index="0"/>
        </Aggregations></MWDocumentRoot>)");
    ASSERT_TRUE(layers);
    // Objects are found by their Index attribute, not by their place in the markup: the layer with
    // Index 2 comes first here. Asking for layer 1 finds nothing although two layers exist, so the
    // tag count is no upper bound for the indexes.
    const cxd_PersistentObjectList list(layers->NodeForXPath(QStringLiteral("//Aggregations"), 0));
    EXPECT_EQ(*list.GetObjectWithTagAtIndex("ID_LAYER", 2).GetId(), QStringLiteral("two"));
    EXPECT_TRUE(list.GetObjectWithTagAtIndex("ID_FACE", 0).IsType("ID_FACE"));
    EXPECT_TRUE(list.GetObjectWithTagAtIndex("*", 2).IsType("ID_LAYER"));
    EXPECT_TRUE(list.GetObjectWithTagAtIndex("ID_LAYER", 1).IsEmpty());
    EXPECT_EQ(list.GetObjectWithTagCount("ID_LAYER"), 2);
}

TEST_F(CorvaneReaderTest, OnlyDocumentsOfTheProductsRootOpen)
{
    // The root name is compared with case, so this well-formed file is refused as a document,
    // while cxd_Node still opens it as plain XML.
    const QString other = makeFile(QStringLiteral("other.cvx"), "<mwdocumentroot><x/></mwdocumentroot>");
    EXPECT_FALSE(cxd_Document::Create(other));
    EXPECT_FALSE(cxd_Node::Create(QUrl::fromLocalFile(other)).IsEmpty());
    EXPECT_FALSE(Read("not xml at all"));

    // Another declared encoding is read in that encoding.
    const auto latin = Read("<?xml version=\"1.0\" encoding=\"windows-1252\"?><MWDocumentRoot>"
                            "<SearchText>caf\xe9 \x80</SearchText></MWDocumentRoot>");
    ASSERT_TRUE(latin);
    EXPECT_EQ(*latin->GetSearchText().GetStringValue(), QStringLiteral("caf\u00e9 \u20ac"));

    // A document that breaks off keeps what was read before the break.
    const auto cut = Read("<MWDocumentRoot><SearchText>kept</SearchText><Summ");
    ASSERT_TRUE(cut);
    // Opening succeeds despite the break, so this flag is how a caller learns that content may be
    // lacking.
    EXPECT_TRUE(cut->IsDamaged());
    EXPECT_EQ(*cut->GetSearchText().GetStringValue(), QStringLiteral("kept"));
}

TEST_F(CorvaneReaderTest, PreviewsAreTakenAtTheNearestStoredSide)
{
    corvane::Document built = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
    // Side 256 is stored twice with different widths; the expected 40 below means the later one
    // wins.
    built.previews = {{128, Jpeg(16)}, {256, Jpeg(32)}, {256, Jpeg(40)}, {512, Jpeg(64)}};
    const auto document = Read(built.Xml());
    ASSERT_TRUE(document);
    // The switch lies halfway between stored sides, and a tie goes to the larger. 191 is 63 from
    // 128 and 65 from 256, so it takes 128; 192 is 64 from both and takes 256. Anything above 512
    // takes 512.
    for (const auto& [asked, width] : {std::pair{191, 16}, std::pair{192, 40}, std::pair{383, 40},
                                       std::pair{384, 64}, std::pair{4096, 64}}) {
        const cf_AutoRef<QImage> image = document->GetThumbnail(asked);
        ASSERT_TRUE(image) << asked;
        EXPECT_EQ(image->width(), width) << asked;
    }

    corvane::Document small = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
    small.previews = {{128, Jpeg(16)}};
    // A request for 512 does not fall back to the much smaller preview; the result is empty.
    EXPECT_FALSE(Read(small.Xml())->GetThumbnail(512));

    // Base64 wrapped in lines, as other writers keep it, reads whole.
    QByteArray wrapped;
    const QByteArray base64 = Jpeg(24).toBase64();
    // Lines of 76 characters are followed by a line break and indentation, so blanks fall inside
    // the encoded data. The last slice may be shorter, as mid stops at the end.
    for (qsizetype at = 0; at < base64.size(); at += 76)
        wrapped += base64.mid(at, 76) + "\r\n  ";
    const auto lined = Read("<MWDocumentRoot><SummaryInfo><stream Index=\"128\">" + wrapped +
                            "</stream></SummaryInfo></MWDocumentRoot>");
    ASSERT_TRUE(lined);
    const cf_AutoRef<QImage> image = lined->GetThumbnail(128);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 24);
}

} // namespace
