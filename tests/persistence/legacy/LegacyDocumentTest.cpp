// Legacy binary documents opened through the file routing: every project type, the readers' rules and
// damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ScopedLocale.h"
#include "../../foundation/ErrorLogCapture.h"
#include "../LogLines.h"
#include "support/FuzzSeeds.h"
#include "../ScratchFolder.h"
#include "LegacyWriter.h"
#include <QFontDatabase>
#include <QLocale>
#include <QTextBlock>

#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_ImportedText.h"
#include "persistence/legacy/SCalendarDocParser.h"
#include "persistence/legacy/SCalendarCells.h"
#include "platform/Fonts.h"
#include "platform/MacRoman.h"
#include "platform/TextAttributes.h"

namespace {

using legacy::DocumentWriter;
using legacy::Rectangle;
using legacy::SiteWriter;

// The result of one attempt to open a file. The model is null when nothing could be opened; a
// damaged document can still give a model, with kPartial as the status and the reasons in notes.
struct Opened
{
    std::unique_ptr<dm_MWModel> model;
    ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kComplete;
    QStringList notes;
};

// Gives the fields values that can be recognised after reading: colors[i] is i + 1 and
// monoColors[i] is 100 + i, so colors[22] must come back as 23. The modifiers have all bits set,
// which shows the bits that a reader keeps.
V4BasicShapeSiteFormat ShapeFormat(uint8_t alignment = 0x11)
{
    V4BasicShapeSiteFormat format;
    format.modifiers = 0xFFFF;
    format.effectId = 12;
    format.shapeId = 3;
    for (std::size_t i = 0; i < format.colors.size(); ++i) {
        format.colors[i] = uint8_t(i + 1);
        format.monoColors[i] = uint8_t(100 + i);
    }
    format.alignment = alignment;
    return format;
}

// The category is left to the caller because its mapping depends on the record version. The
// modifiers have all bits set here too, so the graphic's trimming can be compared with the
// shape's.
V6GraphicSiteFormat GraphicFormat(uint8_t category)
{
    V6GraphicSiteFormat format;
    format.category = category;
    format.shapeId = 2;
    format.modifiers = 0xFFFF;
    format.effectId = 40;
    format.graphicColor = 0x8003;
    format.graphicMonoColor = 5;
    format.colors.fill(9);
    format.alignment = 0x21;
    return format;
}

// Opens documents by way of a real file in the scratch folder, so a test that uses these helpers
// goes through the file registry and its choice of reader, with the status and notes a caller
// would get.
class LegacyDocumentTest : public ScratchFolder
{
protected:
    // Expects finished container bytes and writes them as they are, which lets a test pass
    // something that is no container. The bytes are also handed on as a fuzz seed. The file name
    // is the same for each call with the same extension.
    Opened Open(const QByteArray& containerBytes, const QString& extension)
    {
        Opened opened;
        keepAsFuzzSeed(QStringLiteral("legacy_document"), containerBytes);
        const QString path = makeFile(QStringLiteral("document.") + extension, containerBytes);
        opened.model = ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(path), 0, 2, QString(),
                                                             &opened.status, &opened.notes);
        return opened;
    }
    // Wraps the writer's stream in a container first. A document cut short by a test therefore
    // still sits in a whole container, and just the stream inside ends early.
    Opened OpenDocument(const DocumentWriter& document, const QString& extension)
    {
        return Open(legacy::DocumentContainer(document.Bytes()), extension);
    }

    // Lists the kinds in the order of the panel's site list, so one comparison checks number,
    // order and kind together.
    static std::vector<uint16_t> Kinds(const SPanel& panel)
    {
        std::vector<uint16_t> kinds;
        for (const HORef<const SSite>& site : panel.GetSiteList())
            kinds.push_back(site->Kind());
        return kinds;
    }
};

// One face of a basic shape, a graphic and a group of two fills, as every type's fixtures carry.
SiteWriter TypicalSites(uint16_t version = 259)
{
    SiteWriter sites(version);
    // Bit 0x4000 in the kind marks the record's alignment as meaningful. The reader keeps the
    // alignment 0x11 for this shape and clears the bit from the flags. The graphic below is
    // written without the bit, so its alignment 0x21 is dropped and reads as 0xFF.
    sites.BasicShape(SSite::kBasicShapeKind | 0x4000, Rectangle(400, 300, -100, 50), ShapeFormat(), "Star",
                     ":basic shapes.gfx", 2);
    sites.Graphic(SSite::kGraphicKind, Rectangle(500, 500, 0, 0), GraphicFormat(200), "Cat", ":animals.gfx",
                  1);
    // The 2 announces the two fills that follow as members of the group. A face holding these
    // sites is still written with a count of 5, since the group and its members are all records of
    // the face.
    sites.Group(SSite::kGroupKind, Rectangle(600, 200, 0, 300), 2);
    sites.BasicShape(SSite::kFillKind, Rectangle(300, 200, -150, 300), ShapeFormat(), "");
    sites.BasicShape(SSite::kFillKind, Rectangle(300, 200, 150, 300), ShapeFormat(), "");
    return sites;
}

// The kinds that TypicalSites must give after reading. The list is flat: the group's two fills
// stand behind the group as sites of the panel. Change both together.
const std::vector<uint16_t> kTypicalKinds = {SSite::kBasicShapeKind, SSite::kGraphicKind, SSite::kGroupKind,
                                             SSite::kFillKind, SSite::kFillKind};

TEST_F(LegacyDocumentTest, EveryProjectTypeOpensWithItsPanelsAndSites)
{
    struct Case
    {
        const char* extension;
        const char* modelType;
        int faces;        // faces written
        bool labelRecord; // faces carry a label record
        bool greeting;
    };
    const Case cases[] = {
        {"mwsn", "MWSN", 1, false, false}, {"mwbn", "MWBN", 1, false, false},
        {"mwlh", "MWLH", 1, false, false}, {"mwnl", "MWNL", 3, false, false},
        {"mwsb", "MWSB", 2, false, false}, {"mwen", "MWEN", 1, false, false},
        {"mweg", "MWEG", 1, false, false}, {"mwts", "MWTS", 1, false, false},
        {"mwcr", "MWCR", 1, false, false}, {"mwfx", "MWFX", 1, false, false},
        {"mwct", "MWCT", 1, false, false}, {"mwms", "MWMS", 1, false, false},
        {"mwcl", "MWCL", 1, false, false}, {"mwgc", "MWGC", 4, false, true},
        {"mwin", "MWIN", 4, false, true},  {"mwph", "MWPH", 4, false, true},
        {"mwlb", "MWLB", 1, true, false},  {"mwbc", "MWBC", 1, true, false},
        {"mwpc", "MWPC", 1, true, false},  {"mwpd", "MWPD", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        DocumentWriter document;
        // Greeting projects and the others begin with different headers. The sign header carries
        // the number of faces, while a greeting is given its card type, and the table lists four
        // faces for it.
        if (c.greeting)
            document.Greeting(4);
        else
            document.Sign(6, uint16_t(c.faces));
        // Stays empty for types whose faces have no label record; the writer gets the optional as
        // it is. The values set below differ from each other, so a mix-up of fields would show.
        std::optional<LabelSpecFormat> spec;
        if (c.labelRecord) {
            spec = LabelSpecFormat();
            spec->numberAcross = 2;
            spec->numberDown = 5;
            spec->horizPitch = 1024;
        }
        for (int face = 0; face < c.faces; ++face)
            document.Face("Face " + QByteArray::number(face), 2048, 1536, 5, TypicalSites(), spec);
        const Opened opened = OpenDocument(document, QString::fromLatin1(c.extension));
        ASSERT_TRUE(opened.model);
        // FourCharCode takes a reference to an array of five chars, four letters and the closing
        // NUL. The table holds plain pointers, so the cast restores the array type. It holds good
        // only while each modelType in the table has exactly four letters.
        EXPECT_EQ(opened.model->GetModelType(),
                  dm_MWModelRegistry::FourCharCode(*reinterpret_cast<const char(*)[5]>(c.modelType)));
        EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kComplete)
            << opened.notes.join(u'\n').toStdString();
        // Has to stop the test when it fails, because the loop below asks for panels by index up
        // to the same number.
        ASSERT_EQ(opened.model->GetPanelCount(), uint32_t(c.faces));
        for (int face = 0; face < c.faces; ++face) {
            const HORef<SPanel> panel = opened.model->GetPanel(uint32_t(face));
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->GetLayoutName(), QStringLiteral("Face %1").arg(face));
            EXPECT_EQ(panel->GetPanelStruct().layoutWidth, 2048);
            EXPECT_EQ(panel->GetPanelStruct().layoutHeight, 1536);
            EXPECT_EQ(Kinds(*panel), kTypicalKinds);
            if (c.labelRecord) {
                EXPECT_EQ(panel->GetPanelStruct().labelSpec.numberDown, 5);
                EXPECT_EQ(panel->GetPanelStruct().labelSpec.horizPitch, 1024);
            }
        }
        if (auto* label = dynamic_cast<dm_MWModelLabel*>(opened.model.get())) {
            // The count is 1 although the record gives 2 labels across and 5 down, so it does not
            // follow the grid of the sheet.
            EXPECT_EQ(label->GetLabelCount(), 1);
        }
    }
}

TEST_F(LegacyDocumentTest, SitesKeepWhatTheirRecordsSay)
{
    DocumentWriter document;
    document.Sign(6, 1);
    document.Face("Front", 2048, 2048, 5, TypicalSites());
    const Opened opened = OpenDocument(document, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened.model);
    const SPanel::SiteList& sites = opened.model->GetPanel(0)->GetSiteList();
    ASSERT_EQ(sites.size(), 5u);
    // Steps through the sites in the order in which TypicalSites wrote them. The blocks below rely
    // on that order, as each one moves the iterator on by one site.
    auto site = sites.begin();

    SSite& shape = **site++;
    EXPECT_EQ(shape.GetSiteStruct().placement, Rectangle(400, 300, -100, 50));
    EXPECT_EQ(shape.GetSiteStruct().modifiers, 0x863C); // trimmed to what a shape has
    EXPECT_EQ(shape.GetSiteStruct().alignment, 0x11);   // the record said it is meaningful
    EXPECT_EQ(shape.GetSiteStruct().effectId, 12);
    EXPECT_EQ(shape.GetSiteStruct().colors[22], 23);
    EXPECT_EQ(shape.GetSiteStruct().monoColors[0], 100);
    EXPECT_EQ(shape.GetSiteStruct().currentSurface, 0x7FFF);
    EXPECT_EQ(shape.GetSiteStruct().flags & 0x4000, 0);
    EXPECT_EQ(shape.GetGraphic().GraphicName(), "Star");
    // The written name was \":basic shapes.gfx\": the extension is taken off and the leading colon
    // stays.
    EXPECT_EQ(shape.GetGraphic().GraphicFile(), ":basic shapes");
    EXPECT_EQ(shape.GetGraphic().refType, 2);

    SSite& graphic = **site++;
    // The graphic was written with the same 0xFFFF as the shape but keeps just 0x0201. Which
    // modifier bits survive depends on the kind of site.
    EXPECT_EQ(graphic.GetSiteStruct().modifiers, 0x0201);
    EXPECT_EQ(graphic.GetSiteStruct().alignment, 0xFF); // not marked meaningful
    EXPECT_EQ(graphic.GetGraphic().GraphicFile(), ":animals");
    EXPECT_EQ(graphic.GetGraphic().category, 200);
    EXPECT_EQ(graphic.GetGraphic().polyColorBits, 0x8003);
    EXPECT_EQ(graphic.GetGraphic().monoColorBits, 5);
    EXPECT_EQ(graphic.GetGraphic().refType, 1);
    EXPECT_EQ(graphic.GetSiteStruct().internalStatus & SSite::kDefaultColors, 0);

    // A cast to a reference throws when the third site is of another class, so the test fails here
    // and does not go on with a wrong object.
    auto& group = dynamic_cast<SSiteGroup&>(**site++);
    EXPECT_EQ(group.GroupCount(), 2);
    EXPECT_EQ(group.GetSiteStruct().effectId, 0);

    SSite& fill = **site;
    EXPECT_EQ(fill.Kind(), SSite::kFillKind);
    EXPECT_EQ(fill.GetGraphic().GraphicName(), "");
}

TEST_F(LegacyDocumentTest, RecordVersionsChangeWhatARecordHolds)
{
    // Version 5 doubles the geometry before the greeting scale halves it again.
    SiteWriter five(5);
    five.BasicShape(SSite::kBasicShapeKind, Rectangle(100, 60, 10, -20), ShapeFormat(), "Dot");
    DocumentWriter card;
    card.Greeting(2);
    // The shape's 100 by 60 is doubled to 200 by 120 and halved back to what was written. The
    // face's own size is not doubled first, so 1600 by 1000 ends as 800 by 500.
    card.Face("Front", 1600, 1000, 1, five);
    // Brings the card to four faces, the number that the greeting types in the table above are
    // written with.
    for (int i = 0; i < 3; ++i)
        card.EmptyFace();
    const Opened opened = OpenDocument(card, QStringLiteral("mwgc"));
    ASSERT_TRUE(opened.model);
    const HORef<SPanel> front = opened.model->GetPanel(0);
    EXPECT_EQ(front->GetPanelStruct().layoutWidth, 800);
    EXPECT_EQ(front->GetPanelStruct().layoutHeight, 500);
    EXPECT_EQ(front->GetSiteList().front()->GetSiteStruct().placement, Rectangle(100, 60, 10, -20));
    EXPECT_EQ(dynamic_cast<dm_MWModelGreeting&>(*opened.model).GetCardType(), 2);

    // Version 257 crops and keeps reference types in digits; categories map to the engine's.
    SiteWriter crop(257);
    // This graphic alone is given a crop rectangle, and it must read as cropped.
    crop.Graphic(SSite::kGraphicKind, Rectangle(500, 500, 0, 0), GraphicFormat(150), "Photo", QByteArray(), 4,
                 Unrectangle{1000, 0, 3000, 2000});
    crop.Graphic(SSite::kGraphicKind, Rectangle(500, 500, 0, 0), GraphicFormat(240), "Bitmap", QByteArray(),
                 3);
    DocumentWriter sign;
    sign.Sign(5, 1);
    sign.Face("Page", 2048, 2048, 2, crop);
    const Opened signOpened = OpenDocument(sign, QStringLiteral("mwsn"));
    ASSERT_TRUE(signOpened.model);
    const SPanel::SiteList& sites = signOpened.model->GetPanel(0)->GetSiteList();
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites.front()->GetSiteStruct().isCropped, 1);
    // Category 150 becomes 100, while 240 below stays 240, so the mapping is not one shift for the
    // whole range.
    EXPECT_EQ(sites.front()->GetGraphic().category, 100);
    EXPECT_EQ(sites.front()->GetGraphic().refType, 4);
    EXPECT_EQ(sites.back()->GetGraphic().category, 240);
    EXPECT_EQ(sites.back()->GetSiteStruct().internalStatus & SSite::kBitmapGraphic, SSite::kBitmapGraphic);
}

TEST_F(LegacyDocumentTest, SignFieldsByDocumentVersion)
{
    DocumentWriter three;
    // The writer is told of three panels and three faces follow, yet one panel is read, because
    // without a stored count the reader takes a single face.
    three.Sign(3, 3);
    for (int i = 0; i < 3; ++i)
        three.Face("P", 1000, 1000, 0, SiteWriter(259));
    const Opened opened3 = OpenDocument(three, QStringLiteral("mwnl"));
    ASSERT_TRUE(opened3.model);
    EXPECT_EQ(opened3.model->GetPanelCount(), 1u); // version 3 has no panel count

    DocumentWriter six;
    // The first colour byte decides whether the second one counts. With 0xFF, the 0x02 becomes the
    // high byte above 0x05 and gives 0x0205; with 0x00, as in the marker document below, it is
    // ignored and 0x0005 remains.
    six.Sign(6, 1, 0x05, DocumentRgbFormat{0xFF, 0x02, 0, 0}, 1, 1);
    six.Face("P", 1000, 1000, 0, SiteWriter(259));
    const Opened opened6 = OpenDocument(six, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened6.model);
    EXPECT_FLOAT_EQ(opened6.model->GetGuideDiameterOuter(), 4.5f);
    EXPECT_FLOAT_EQ(opened6.model->GetGuideDiameterInner(), 1.6f);
    EXPECT_EQ(opened6.model->GetGuideColor(), (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(opened6.model->GetOverlay(), 1);
    // The model adds its default flags to those from the document, so the expected values are
    // joined with them. The same defaults serve for the marker document, which is of the same
    // project type.
    const uint16_t defaults = opened6.model->GetDefaultPrintingFlags();
    EXPECT_EQ(opened6.model->GetPanel(0)->GetPanelStruct().printingFlags, 0x0205 | defaults);

    DocumentWriter marker;
    marker.Sign(6, 1, 0x05, DocumentRgbFormat{0x00, 0x02, 0, 0});
    marker.Face("P", 1000, 1000, 0, SiteWriter(259));
    const Opened openedMarker = OpenDocument(marker, QStringLiteral("mwsn"));
    ASSERT_TRUE(openedMarker.model);
    EXPECT_EQ(openedMarker.model->GetPanel(0)->GetPanelStruct().printingFlags, 0x0005 | defaults);

    // SetDocUnits is static, so the setting reaches beyond this model. It is put back straight
    // after the document is opened and before the next ASSERT, since a failed ASSERT returns at
    // once and would leave metric units to later tests.
    const dm_Units units = dm_MWModel::GetDocUnits();
    dm_MWModel::SetDocUnits(kUnitsMetric);
    const Opened metric = OpenDocument(six, QStringLiteral("mwsn"));
    dm_MWModel::SetDocUnits(units);
    ASSERT_TRUE(metric.model);
    // The same document gives its guide sizes in centimetres now: 4.5 times 2.54 is 11.43, and 1.6
    // times 2.54 is 4.064.
    EXPECT_FLOAT_EQ(metric.model->GetGuideDiameterOuter(), 11.43f);
    EXPECT_FLOAT_EQ(metric.model->GetGuideDiameterInner(), 4.064f);
}

TEST_F(LegacyDocumentTest, MessageTextsFollowTheirFaceAndKeepTheStreamInStep)
{
    V4MessageSiteFormat format;
    format.pointSize = 240;
    // The two halves of this byte are separate settings: the low half, 2, is the vertical
    // placement, and the high half, 1, centres the paragraph.
    format.alignment = 0x12;
    SiteWriter first(259);
    format.textLength = 5; // odd and even lengths both take the text, a NUL and a pad to even
    first.Message(SSite::kLegacyMessageKind, Rectangle(800, 200, 0, -300), format, "Missy BT");
    first.BasicShape(SSite::kBasicShapeKind, Rectangle(20, 20, 0, 0), ShapeFormat(), "Ring");
    // Must equal the length of the text written later for this message, because the length stands
    // in the site record and the text itself comes after the face's records.
    format.textLength = 4;
    first.Message(SSite::kLegacyMessageKind, Rectangle(600, 150, 0, 300), format, "Hank BT");
    // The texts follow all site records of the face, in the order of their messages. Both take six
    // bytes: Hello is five and a NUL, Wish is four, a NUL and a pad byte. A reader that counted
    // wrongly would begin the second face at the wrong byte.
    first.Text("Hello");
    first.Text("Wish");
    SiteWriter second(259);
    second.BasicShape(SSite::kBasicShapeKind, Rectangle(70, 50, 10, -20), ShapeFormat(), "Heart");

    DocumentWriter document;
    document.Sign(6, 3);
    document.Face("One", 2048, 1536, 3, first);
    document.Face("Two", 2048, 1536, 1, second);
    document.EmptyFace();
    const Opened opened = OpenDocument(document, QStringLiteral("mwnl"));
    ASSERT_TRUE(opened.model);
    const SPanel& panel = *opened.model->GetPanel(0);
    // Legacy message records come out as body text sites and keep their places among the other
    // sites.
    EXPECT_EQ(Kinds(panel),
              (std::vector<uint16_t>{SSite::kBodyTextKind, SSite::kBasicShapeKind, SSite::kBodyTextKind}));
    const std::vector<HORef<const SSite>> texts(panel.GetSiteList().begin(), panel.GetSiteList().end());
    EXPECT_EQ(dynamic_cast<const SSiteBodyText&>(*texts[0]).GetText(), QStringLiteral("Hello"));
    EXPECT_EQ(dynamic_cast<const SSiteBodyText&>(*texts[2]).GetText(), QStringLiteral("Wish"));
    // Vertical placement 2: the frame takes the text's height and its centre moves by half the change.
    const Placement fitted = texts[0]->GetSiteStruct().placement;
    EXPECT_EQ(fitted.length, 800);
    // The text's height depends on the font the machine provides, so the breadth is only bounded
    // here and then used to work out the expected pivot.
    EXPECT_LT(fitted.breadth, 200);
    EXPECT_GT(fitted.breadth, 0);
    // With a fitted breadth of 61, for example, the centre would be -300 + 0.5 * (61 - 200) =
    // -369.5, which is rounded up to -369.
    EXPECT_EQ(fitted.pivot, (APoint{0, int16_t(std::ceil(-300 + 0.5 * (fitted.breadth - 200)))}));
    // The second face shows whether the stream stayed in step: its shape is right only if both
    // texts of the first face were read to their exact ends.
    const SPanel::SiteList& next = opened.model->GetPanel(1)->GetSiteList();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.front()->GetSiteStruct().placement, Rectangle(70, 50, 10, -20));
    EXPECT_EQ(next.front()->GetGraphic().GraphicName(), "Heart");
    EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kComplete);
    EXPECT_TRUE(opened.notes.isEmpty());
}

TEST_F(LegacyDocumentTest, MessageAttributesBecomeTextFormats)
{
    // Font names in the records have to resolve on the machine that runs the test, so a family it
    // really has is taken and not a fixed name.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    struct Case
    {
        // The high half selects the paragraph alignment: 0 left, 1 centre, 2 right, 3 and 4
        // justified. The values 5 and 0xF fall back to leading. The low half is 0xF throughout,
        // which leaves the frame as written.
        uint8_t alignment;
        // In these rows 0x0004 and 0x0008 each give bold, 0x0010 gives italic and 0x0800 turns on
        // word wrapping; without it, lines wrap by character.
        uint16_t modifiers;
        // Counted in twentieths of a point, with the fraction dropped: 250 gives 12, 479 gives 23
        // and 200 gives 10.
        uint32_t pointSize;
        // A leading @ is ignored when the family is looked up, as the 0x2F row shows. A name that
        // matches no family falls back to the user font.
        QByteArray font;
        Qt::Alignment paragraph;
        pf::TextAttributes::LineBreakMode wrapping;
        bool bold, italic;
        QString family; // empty: the user font
        qreal size;     // 0: no font attributes at all
    };
    using Wrap = pf::TextAttributes::LineBreakMode;
    const QByteArray name = pf::MacRoman::encode(installed).value_or(QByteArray());
    const Case cases[] = {
        {0x0F, 0x0000, 250, name, Qt::AlignLeft | Qt::AlignAbsolute, Wrap::CharWrapping, false, false,
         installed, 12},
        {0x1F, 0x0810, 240, name, Qt::AlignHCenter, Wrap::WordWrapping, false, true, installed, 12},
        {0x2F, 0x0004, 479, "@" + name, Qt::AlignRight | Qt::AlignAbsolute, Wrap::CharWrapping, true, false,
         installed, 23},
        {0x3F, 0x0008, 200, name, Qt::AlignJustify, Wrap::CharWrapping, true, false, installed, 10},
        {0x4F, 0x001C, 200, name, Qt::AlignJustify, Wrap::CharWrapping, true, true, installed, 10},
        {0x5F, 0, 200, "No Such Family BT", Qt::AlignLeading, Wrap::CharWrapping, false, false, QString(),
         10},
        {0xFF, 0, 200, name, Qt::AlignLeading, Wrap::CharWrapping, false, false, installed, 10},
        {0x6F, 0x0810, 200, name, Qt::AlignLeading, Wrap::WordWrapping, false, false, QString(), 0},
    };
    // One document carries all rows, so each row is also a check that the records before it were
    // read to their right length.
    SiteWriter sites(259);
    for (const Case& row : cases) {
        V4MessageSiteFormat format;
        format.alignment = row.alignment;
        format.modifiers = row.modifiers;
        format.pointSize = row.pointSize;
        format.textLength = 2;
        sites.Message(SSite::kLegacyMessageKind, Rectangle(2000, 600, 0, 0), format, row.font);
    }
    // One text per message, written after all the message records. Each is two characters long, as
    // textLength promised above.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sites.Text("Hi");
    DocumentWriter document;
    document.Sign(6, 1);
    document.Face("One", 2048, 2048, uint16_t(std::size(cases)), sites);
    const Opened opened = OpenDocument(document, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened.model);
    const SPanel::SiteList& sitesRead = opened.model->GetPanel(0)->GetSiteList();
    const std::vector<HORef<SSite>> list(sitesRead.begin(), sitesRead.end());
    ASSERT_EQ(list.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& row = cases[i];
        SCOPED_TRACE(testing::Message() << "alignment 0x" << std::hex << int(row.alignment));
        const pf::AttributedString text = dynamic_cast<const SSiteBodyText&>(*list[i]).GetAttributedText();
        ASSERT_EQ(text.string(), QStringLiteral("Hi"));
        // Formats are read from the first block and its first fragment. That is enough here
        // because a record gives one set of attributes for its whole text.
        const QTextBlock block = text.document()->begin();
        const QTextCharFormat characters = block.begin().fragment().charFormat();
        // An alignment of 0x6F leaves the text without a point size or a line-break mode. The
        // other columns of that row are not compared.
        if (row.size == 0) {
            EXPECT_FALSE(characters.hasProperty(QTextFormat::FontPointSize));
            EXPECT_FALSE(block.blockFormat().hasProperty(pf::TextAttributes::kLineBreakMode));
            continue;
        }
        EXPECT_EQ(block.blockFormat().alignment(), row.paragraph);
        EXPECT_EQ(pf::TextAttributes::lineBreakMode(block.blockFormat()), row.wrapping);
        EXPECT_EQ(characters.fontPointSize(), row.size);
        EXPECT_EQ(characters.fontWeight() >= QFont::Bold, row.bold);
        EXPECT_EQ(characters.fontItalic(), row.italic);
        EXPECT_FALSE(characters.fontUnderline());
        const QString family = characters.fontFamilies().toStringList().value(0);
        EXPECT_EQ(family, row.family.isEmpty() ? pf::Fonts::userFontFamily() : row.family);
    }
}

// A month module: month and year titles, a weekday heading, three cells that give the spacing, a day cell
// and an unused site.
class CalendarModuleTest : public LegacyDocumentTest
{
protected:
    // A vertical placement that leaves a text's frame as the record gives it.
    static constexpr uint8_t kFrameKept = 0x0F;

    // Some tests call this again in their body to get a fresh model, because an expanded module
    // would otherwise still be in the old one. The cast gives null if the registry makes a model
    // of another class, which the ASSERT catches.
    void SetUp() override
    {
        LegacyDocumentTest::SetUp();
        mModel.reset(
            dynamic_cast<dm_MWModelCalendar*>(dm_MWModelRegistry::TheRegistry()
                                                  .MakeModel(OSType(0x4D57434C) /* MWCL */, 2, QString())
                                                  .release()));
        ASSERT_TRUE(mModel);
    }

    // Reads a one-page calendar document of the sites, without expanding it.
    void ReadPage(const SiteWriter& sites, uint16_t count)
    {
        DocumentWriter document;
        document.Sign(6, 1);
        document.Face("Calendar", 2048, 2048, count, sites);
        // The old parser was built on the old stream, so it has to go before that stream is
        // replaced.
        mParser.reset();
        mStream = std::make_unique<ds_InStream>(document.Bytes());
        mParser = std::make_unique<SCalendarDocParser>(*mStream);
        // The qualified call runs the base class's Parse and passes over the calendar parser's
        // own, which would expand the module. The sites stay as written until a test calls
        // ExpandCalendarModule itself.
        mParser->SSignDocParser::Parse(*mModel);
        ASSERT_TRUE(mModel->GetPanel());
        ASSERT_EQ(mModel->GetPanel()->GetSiteList().size(), count);
    }

    // Writes the first count entries of the table, so count may be at most 9. Eight make a full
    // module; the ninth exists to give one site too many. graphicWeekday replaces the weekday
    // sample at index 2 with a graphic.
    static SiteWriter MonthModule(std::size_t count, bool graphicWeekday = false)
    {
        // The spacing comes from entries 3 to 5: entry 4 lies 175 to the right of entry 3 (-425
        // against -600), and entry 5 lies 167 from it in y (-333 against -500). The day cell at
        // entry 6 is set off slightly, so its pivot can be told from theirs.
        const std::vector<Placement> pivots = {
            Rectangle(900, 200, 0, -900),    Rectangle(400, 200, 500, -900),  Rectangle(200, 100, -600, -700),
            Rectangle(200, 200, -600, -500), Rectangle(200, 200, -425, -500), Rectangle(200, 200, -600, -333),
            Rectangle(200, 200, -590, -480), Rectangle(10, 10, 0, 0),         Rectangle(10, 10, 5, 5)};
        SiteWriter sites(259);
        V4MessageSiteFormat format;
        format.alignment = kFrameKept;
        for (std::size_t i = 0; i < count; ++i) {
            if (i == 2 && graphicWeekday)
                sites.Graphic(SSite::kGraphicKind, pivots[i], GraphicFormat(200), "Sun", ":weather.gfx", 1);
            else
                sites.Message(SSite::kLegacyMessageKind, pivots[i], format, "Hank BT");
        }
        return sites;
    }

    // The pointers belong to the panel's list. An expansion replaces the sites, so the list has to
    // be fetched again afterwards; older pointers may then serve for comparison but must not be
    // followed.
    std::vector<const SSite*> Sites() const
    {
        std::vector<const SSite*> sites;
        for (const HORef<SSite>& site : mModel->GetPanel()->GetSiteList())
            sites.push_back(site.get());
        return sites;
    }

    // Joins an element's type and index into one string, such as dayNumber#41. Both properties
    // have to be set, so it is meant for sites that an expansion has made.
    static QString Element(const SSite& site)
    {
        return site.GetExProperty(QString::fromLatin1(SCalendarCells::kElementTypeKey))->toString() + u'#' +
               site.GetExProperty(QString::fromLatin1(SCalendarCells::kElementIndexKey))->toString();
    }

    std::unique_ptr<dm_MWModelCalendar> mModel;
    std::unique_ptr<ds_InStream> mStream;
    // Declared after the stream so that it is destroyed first, the same order that ReadPage keeps
    // when it replaces the two.
    std::unique_ptr<SCalendarDocParser> mParser;
};

// The marker is the text of a module site, compared without regard to case.
TEST_F(CalendarModuleTest, MarkerTextDecidesTheCalendarType)
{
    // The first text is the monthly marker with its last two letters in the other case from the
    // next test. It gives 2 headings, 7 weekdays and 42 days. The second is no marker, so the 8
    // sites remain as they were read.
    const std::pair<QByteArray, std::size_t> cases[] = {{"!#%&$*aA", 2u + 7u + 42u}, {"Dear", 8u}};
    for (const auto& [marker, expected] : cases) {
        SCOPED_TRACE(marker.toStdString());
        // Each case needs its own model, as the first one leaves 51 expanded sites behind.
        SetUp();
        SiteWriter sites = MonthModule(7);
        V4MessageSiteFormat format;
        format.alignment = kFrameKept;
        format.textLength = uint32_t(marker.size());
        // Takes the place of the module's eighth, unused site, which is why MonthModule is asked
        // for seven. It is the one site here with a text record.
        sites.Message(SSite::kLegacyMessageKind, Rectangle(10, 10, 0, 0), format, "Hank BT");
        sites.Text(marker);
        DocumentWriter document;
        document.Sign(6, 1);
        document.Face("Calendar", 2048, 2048, 8, sites);
        ds_InStream stream(document.Bytes());
        // Unlike ReadPage, this runs the calendar parser's own Parse, which looks for the marker
        // and expands the module.
        SCalendarDocParser(stream).Parse(*mModel);
        ASSERT_TRUE(mModel->GetPanel());
        EXPECT_EQ(mModel->GetPanel()->GetSiteList().size(), expected);
        const auto type = mModel->GetExProperty(QString::fromLatin1(SCalendarCells::kCalendarTypeKey));
        EXPECT_EQ(type ? type->toString() : QString(),
                  QString::fromLatin1(expected == 8u ? dm_MWModelCalendar::kCalendarInvalidValue
                                                     : SCalendarCells::kCalendarMonthlyValue));
    }
}

// A full read fills the new cells for the calendar's date: month and weekday names, the year, the days of
// the month shown and the others hidden; a year calendar's mini months become tables of their days.
TEST_F(CalendarModuleTest, ReadingFillsTheCellsForTheCalendarsDate)
{
    // The month and weekday names expected below are English, so the locale is fixed for the whole
    // test.
    const pwtest::ScopedUsEnglishLocale locale;
    // Adds the marker message and its text to the sites it is given, so count must include one
    // site more than the caller wrote.
    const auto read = [&](SiteWriter& sites, uint16_t count, const QByteArray& marker) {
        V4MessageSiteFormat format;
        format.alignment = kFrameKept;
        format.textLength = uint32_t(marker.size());
        sites.Message(SSite::kLegacyMessageKind, Rectangle(10, 10, 0, 0), format, "Hank BT");
        sites.Text(marker);
        DocumentWriter document;
        document.Sign(6, 1);
        document.Face("Calendar", 2048, 2048, count, sites);
        ds_InStream stream(document.Bytes());
        // February 2024 begins on a Thursday and has 29 days.
        mModel->SetDate(QDateTime(QDate(2024, 2, 10), QTime(12, 0)));
        // The date has to be set before this call, because the cells are filled during the read.
        SCalendarDocParser(stream).Parse(*mModel);
    };
    // Created before both reads, so the check at the end covers the month and the year calendar.
    ErrorLogCapture log;

    SiteWriter month = MonthModule(7);
    read(month, 8, "!#%&$*Aa");
    std::vector<const SSite*> cells = Sites();
    ASSERT_EQ(cells.size(), 2u + 7u + 42u);
    EXPECT_EQ(cells[0]->GetSearchText(), QStringLiteral("February"));
    EXPECT_EQ(cells[1]->GetSearchText(), QStringLiteral("2024"));
    EXPECT_EQ(cells[2 + 0]->GetSearchText(), QStringLiteral("Sunday"));
    EXPECT_EQ(cells[2 + 4]->GetSearchText(), QStringLiteral("Thursday"));
    for (int i = 0; i < 42; ++i) {
        // Day cells begin at index 9, behind 2 titles and 7 weekdays. Cell 4 is the first Thursday
        // and shows 1, since 4 - 3 = 1; cell 32 shows 29. Cells 0 to 3 and 33 to 41 lie outside
        // the month, hold a space and are hidden.
        const SSite& day = *cells[std::size_t(9 + i)];
        const bool inMonth = i >= 4 && i < 4 + 29;
        EXPECT_EQ(day.GetSearchText(), inMonth ? QString::number(i - 3) : QStringLiteral(" ")) << i;
        EXPECT_EQ(day.IsHidden(), !inMonth) << i;
    }

    // Starts again with an empty model, and so without the date, which read sets once more.
    SetUp();
    SiteWriter year(259);
    V4MessageSiteFormat format;
    format.alignment = kFrameKept;
    for (int i = 0; i < 75; ++i)
        year.Message(SSite::kLegacyMessageKind, Rectangle(300, 200, int16_t(i * 10), int16_t(-i)), format,
                     "");
    read(year, 76, "YEAR!#%&$*Aa");
    cells = Sites();
    // Twelve mini months and two year headings are left from the 76 sites that were read.
    ASSERT_EQ(cells.size(), 14u);
    const QString february = cells[1]->GetSearchText();
    EXPECT_TRUE(february.trimmed().startsWith(QStringLiteral("February"))) << february.toStdString();
    // Because 2024 is a leap year, the table must reach 29 but not 30. January at index 0 has to
    // reach 31.
    EXPECT_TRUE(february.contains(QStringLiteral("29")) && !february.contains(QStringLiteral("30")));
    EXPECT_TRUE(cells[0]->GetSearchText().contains(QStringLiteral("31")));
    EXPECT_EQ(cells[12]->GetSearchText(), QStringLiteral("2024"));
    // The fixture's text records report their missing fonts; the calendar reports nothing.
    for (const char* source : {"SCalendar", "dm_MWModelCalendar", "mw_Calendar"})
        EXPECT_EQ(countFrom(log, source), 0u) << source;
}

TEST_F(CalendarModuleTest, MonthModuleBecomesOneSitePerElement)
{
    ReadPage(MonthModule(8), 8);
    ASSERT_TRUE(mParser->ExpandCalendarModule(*mModel, SCalendarDocParser::kMonthlyCalendar));
    const std::vector<const SSite*> cells = Sites();
    // Two headings, seven weekdays, and six weeks of seven day cells, enough for a month that
    // starts on any weekday.
    ASSERT_EQ(cells.size(), 2u + 7u + 42u);
    EXPECT_EQ(Element(*cells[0]), QStringLiteral("monthHeading#0"));
    EXPECT_EQ(Element(*cells[1]), QStringLiteral("yearHeading#0"));
    EXPECT_EQ(cells[0]->GetSiteStruct().placement, Rectangle(900, 200, 0, -900));
    // Columns 175 apart from the weekday sample, rows 167 apart from the day cell.
    EXPECT_EQ(Element(*cells[2 + 6]), QStringLiteral("weekdayHeading#6"));
    // The seventh weekday lies six columns from the sample: -600 + 6 * 175 = 450. Its y stays that
    // of the sample.
    EXPECT_EQ(cells[2 + 6]->GetSiteStruct().placement.pivot, (APoint{-600 + 6 * 175, -700}));
    EXPECT_FALSE(cells[2 + 6]->IsHidden());
    const SSite& lastDay = *cells[9 + 41];
    EXPECT_EQ(Element(lastDay), QStringLiteral("dayNumber#41"));
    // Cell 41 is column 6 of row 5, as 5 * 7 + 6 = 41. Counted from the day cell, that gives x =
    // -590 + 1050 = 460 and y = -480 + 835 = 355.
    EXPECT_EQ(lastDay.GetSiteStruct().placement.pivot, (APoint{-590 + 6 * 175, -480 + 5 * 167}));
    EXPECT_EQ(lastDay.GetSiteStruct().placement.length, 200);
    // Expansion alone assigns no dates, so all day cells start hidden. The full read later shows
    // the ones that belong to the month.
    for (std::size_t i = 9; i < cells.size(); ++i)
        EXPECT_TRUE(cells[i]->IsHidden()) << i;
    // The element type is stored with the document, so that the cells can still be told apart
    // after saving and reopening.
    EXPECT_EQ(mModel->GetPanel()->GetSiteList().front()->GetExPropertyOptions(
                  QString::fromLatin1(SCalendarCells::kElementTypeKey)),
              mw_ExPropertyContainer::kSavedInDocument);
}

TEST_F(CalendarModuleTest, ModulesThatCannotBeExpandedStayAsRead)
{
    ErrorLogCapture log;
    // Too few or too many sites, and a weekday sample that is no text: checked before the module goes.
    for (const auto& [count, graphicWeekday] :
         {std::pair{std::size_t(7), false}, std::pair{std::size_t(9), false},
          std::pair{std::size_t(8), true}}) {
        SCOPED_TRACE(testing::Message() << count << ' ' << graphicWeekday);
        // Seven sites are one short and nine are one over. The last case has the right number,
        // eight, but its weekday sample is a graphic and offers no text to copy.
        ReadPage(MonthModule(count, graphicWeekday), uint16_t(count));
        const std::vector<const SSite*> before = Sites();
        EXPECT_FALSE(mParser->ExpandCalendarModule(*mModel, SCalendarDocParser::kMonthlyCalendar));
        const std::vector<const SSite*> after = Sites();
        // Compares addresses, so it shows that the very same sites are still there in the same
        // order, not merely as many of them.
        EXPECT_EQ(after, before);
    }
    EXPECT_GE(countFrom(log, "SCalendarDocParser"), 3u);
}

TEST_F(CalendarModuleTest, YearModuleGivesMiniMonthsInCalendarOrder)
{
    SiteWriter sites(259);
    V4MessageSiteFormat format;
    format.alignment = kFrameKept;
    // Each pivot encodes the site's own index, x as ten times the index and y as its negative.
    // Site 74, for instance, lies at (740, -74), so each result can be traced to its source.
    for (int i = 0; i < 75; ++i)
        sites.Message(SSite::kLegacyMessageKind, Rectangle(300, 200, int16_t(i * 10), int16_t(-i)), format,
                      "");
    ReadPage(sites, 75);
    ASSERT_TRUE(mParser->ExpandCalendarModule(*mModel, SCalendarDocParser::kYearlyCalendar));
    const std::vector<const SSite*> cells = Sites();
    ASSERT_EQ(cells.size(), 14u);
    for (int month = 0; month < 12; ++month) {
        // The module does not keep its mini months in calendar order. This table names, for each
        // month, the module site that its frame comes from.
        const int from = SCalendarDocParser::kOrderedMiniMonthIndexes[std::size_t(month)];
        EXPECT_EQ(Element(*cells[std::size_t(month)]), QStringLiteral("miniMonth#%1").arg(month));
        EXPECT_EQ(cells[std::size_t(month)]->GetSiteStruct().placement,
                  Rectangle(300, 200, int16_t(from * 10), int16_t(-from)));
    }
    // The year headings come from the last two module sites in reverse: heading 0 from site 74 and
    // heading 1 from site 73.
    for (const auto& [at, from, index] : {std::tuple{12, 74, 0}, std::tuple{13, 73, 1}}) {
        EXPECT_EQ(Element(*cells[std::size_t(at)]), QStringLiteral("yearHeading#%1").arg(index));
        EXPECT_EQ(cells[std::size_t(at)]->GetSiteStruct().placement.pivot,
                  (APoint{int16_t(from * 10), int16_t(-from)}));
        EXPECT_EQ(cells[std::size_t(at)]
                      ->GetExProperty(QString::fromLatin1(SCalendarCells::kElementYearHeadingFormatKey))
                      ->toString(),
                  QStringLiteral("yy"));
    }
}

TEST_F(LegacyDocumentTest, EmptyFacesKeepThePanelsTheProjectHas)
{
    DocumentWriter card;
    card.Greeting(4);
    // An empty face still takes its place in the order, so the one written face must land in panel
    // 1 and not move up to panel 0.
    card.EmptyFace();
    card.Face("Inside", 1600, 1000, 0, SiteWriter(259));
    card.EmptyFace();
    card.EmptyFace();
    const Opened opened = OpenDocument(card, QStringLiteral("mwgc"));
    ASSERT_TRUE(opened.model);
    EXPECT_EQ(opened.model->GetMultiWidth(), 0);
    EXPECT_EQ(opened.model->GetPanelCount(), 4u);
    // The width stays 1600 here, whereas the type 2 card in RecordVersionsChangeWhatARecordHolds
    // comes out at half its written width.
    EXPECT_EQ(opened.model->GetPanel(1)->GetPanelStruct().layoutWidth, 1600);
    // The test writes no such name: a panel whose face is empty keeps the name it had in the new
    // project.
    EXPECT_EQ(opened.model->GetPanel(0)->GetLayoutName(), QStringLiteral("Blank"));
}

TEST_F(LegacyDocumentTest, RecordsThatGiveNoSiteAreLeftOut)
{
    ErrorLogCapture log;
    SiteWriter sites(259);
    // A photo frame is written as a bare header. It counts towards the face's two records, and the
    // shape behind it shows that the reader goes on at the right byte.
    sites.Header(SSite::kPhotoFrameKind, Rectangle(10, 10, 0, 0));
    sites.BasicShape(SSite::kBasicShapeKind, Rectangle(20, 20, 0, 0), ShapeFormat(), "Ring");
    DocumentWriter document;
    document.Sign(6, 1);
    document.Face("P", 1000, 1000, 2, sites);
    const Opened opened = OpenDocument(document, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened.model);
    EXPECT_EQ(Kinds(*opened.model->GetPanel(0)), std::vector<uint16_t>{SSite::kBasicShapeKind});
    // Leaving out a photo frame is an expected outcome: the user gets a note and a partial status,
    // and the parser logs nothing.
    EXPECT_EQ(countFrom(log, "SSiteParser"), 0u);
    EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kPartial);
    EXPECT_EQ(opened.notes, QStringList{QStringLiteral("A photo frame was left out.")});

    SiteWriter unknown(259);
    // This kind also gives no site, but here the parser logs a line. The model still opens, with
    // an empty panel.
    unknown.Header(SSite::kLegacyGraphicKind, Rectangle(10, 10, 0, 0));
    DocumentWriter other;
    other.Sign(6, 1);
    other.Face("P", 1000, 1000, 1, unknown);
    log.take();
    const Opened openedOther = OpenDocument(other, QStringLiteral("mwsn"));
    ASSERT_TRUE(openedOther.model);
    EXPECT_TRUE(openedOther.model->GetPanel(0)->GetSiteList().empty());
    EXPECT_EQ(countFrom(log, "SSiteParser"), 1u);
}

TEST_F(LegacyDocumentTest, FacesOfTooManySitesStayEmpty)
{
    ErrorLogCapture log;
    DocumentWriter document;
    document.Sign(6, 1);
    SiteWriter none(259);
    document.Face("P", 1000, 1000, 8001, none);
    // Puts data behind the face header, so the list is not empty merely because the stream has
    // ended. The count of 8001 is what the panel parser refuses, with one log line.
    document.Raw(QByteArray(64, '\0'));
    const Opened opened = OpenDocument(document, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened.model);
    EXPECT_TRUE(opened.model->GetPanel(0)->GetSiteList().empty());
    EXPECT_EQ(countFrom(log, "SPanelParser"), 1u);
}

TEST_F(LegacyDocumentTest, DamagedDocumentsOpenWhatCanBeReadAndSaySo)
{
    DocumentWriter document;
    document.Sign(6, 3);
    document.Face("One", 2048, 1536, 5, TypicalSites());
    document.Face("Two", 2048, 1536, 5, TypicalSites());
    const QByteArray whole = document.Bytes();

    // Cut inside the second face's records: the first face whole, the second up to the cut.
    DocumentWriter cut;
    // Raw passes the shortened bytes on unchanged, and OpenDocument then puts them into a whole
    // container. The damage is therefore in the document stream alone.
    cut.Raw(whole.left(whole.size() - 120));
    const Opened opened = OpenDocument(cut, QStringLiteral("mwnl"));
    ASSERT_TRUE(opened.model);
    EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kPartial);
    EXPECT_FALSE(opened.notes.isEmpty());
    EXPECT_EQ(Kinds(*opened.model->GetPanel(0)), kTypicalKinds);
    // Bounded only from above, because the number of whole records before the cut depends on their
    // sizes.
    EXPECT_LT(opened.model->GetPanel(1)->GetSiteList().size(), 5u);

    // A panel count beyond what the document can hold reads the faces there are.
    DocumentWriter counted;
    // The header claims 60000 panels but one face follows. The model must end with one panel and a
    // partial status, not with panels made for the claimed number.
    counted.Sign(6, 60000);
    counted.Face("One", 2048, 1536, 0, SiteWriter(259));
    const Opened many = OpenDocument(counted, QStringLiteral("mwnl"));
    ASSERT_TRUE(many.model);
    EXPECT_EQ(many.model->GetPanelCount(), 1u);
    EXPECT_EQ(many.status, ds_FileRegistry::ReadStatus::kPartial);

    // Not a container at all.
    EXPECT_FALSE(Open("not a legacy document", QStringLiteral("mwsn")).model);
}

// A frame fitted to its text or moved along its turned axes stays within the lengths and
// coordinates a placement holds, however far a damaged file asks it to go.
TEST(ImportedText, FitsAndShiftsWithinWhatAPlacementHolds)
{
    // A placement keeps its length in 16 unsigned bits. Fractions round up, so 12.2 becomes 13;
    // negative values and NaN become 0, and anything too large stops at 65535.
    const struct
    {
        double length;
        uint16_t expected;
    } lengths[] = {{12.2, 13}, {-5, 0}, {1.0e9, 65535}, {std::nan(""), 0}};
    for (const auto& c : lengths)
        EXPECT_EQ(ds_ImportedText::PlacementLength(c.length), c.expected) << c.length;

    // The corner lies close to both ends of the signed 16-bit range. The large shifts must stop at
    // 32767 and -32768 and not wrap round to the other side.
    const APoint corner{32000, -32000};
    const APoint far = ds_ImportedText::ShiftedPivot(Placement(), corner, 1.0e6, -1.0e6);
    EXPECT_EQ(far.x, 32767);
    EXPECT_EQ(far.y, -32768);
    const APoint back = ds_ImportedText::ShiftedPivot(Placement(), corner, -100.5, 0);
    // 32000 - 100.5 is 31899.5, which is rounded up to 31900.
    EXPECT_EQ(back.x, 31900);
    EXPECT_EQ(back.y, -32000);
    const APoint nowhere = ds_ImportedText::ShiftedPivot(Placement(), corner, std::nan(""), 0);
    // A shift that is not a number gives 0, since converting NaN to an integer directly is
    // undefined in C++.
    EXPECT_EQ(nowhere.x, 0);
}

} // namespace
