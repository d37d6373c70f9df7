// Legacy binary documents opened through the file routing: every project type, the readers' rules and
// damaged files.
#include <gtest/gtest.h>

#include "../../foundation/ErrorLogCapture.h"
#include "../LogLines.h"
#include "../FuzzSeeds.h"
#include "../ScratchFolder.h"
#include "LegacyWriter.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"

namespace {

using legacy::DocumentWriter;
using legacy::Rectangle;
using legacy::SiteWriter;

struct Opened
{
    std::unique_ptr<dm_MWModel> model;
    ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kComplete;
    QStringList notes;
};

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

class LegacyDocumentTest : public ScratchFolder
{
protected:
    void SetUp() override { ds_DocumentTypes::Install(&dm_MWModelRegistry::TheRegistry()); }
    void TearDown() override { ds_DocumentTypes::Install(nullptr); }

    Opened Open(const QByteArray& containerBytes, const QString& extension)
    {
        Opened opened;
        keepAsFuzzSeed(QStringLiteral("legacy"), containerBytes);
        const QString path = makeFile(QStringLiteral("document.") + extension, containerBytes);
        opened.model = ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(path), 0, 2, QString(),
                                                             &opened.status, &opened.notes);
        return opened;
    }
    Opened OpenDocument(const DocumentWriter& document, const QString& extension)
    {
        return Open(legacy::DocumentContainer(document.Bytes()), extension);
    }

    static std::vector<uint16_t> Kinds(const SPanel& panel)
    {
        std::vector<uint16_t> kinds;
        for (const HORef<SSite>& site : panel.GetSiteList())
            kinds.push_back(site->Kind());
        return kinds;
    }
};

// One face of a basic shape, a graphic and a group of two fills, as every type's fixtures carry.
SiteWriter TypicalSites(uint16_t version = 259)
{
    SiteWriter sites(version);
    sites.BasicShape(SSite::kBasicShapeKind | 0x4000, Rectangle(400, 300, -100, 50), ShapeFormat(), "Star",
                     ":basic shapes.gfx", 2);
    sites.Graphic(SSite::kGraphicKind, Rectangle(500, 500, 0, 0), GraphicFormat(200), "Cat", ":animals.gfx",
                  1);
    sites.Group(SSite::kGroupKind, Rectangle(600, 200, 0, 300), 2);
    sites.BasicShape(SSite::kFillKind, Rectangle(300, 200, -150, 300), ShapeFormat(), "");
    sites.BasicShape(SSite::kFillKind, Rectangle(300, 200, 150, 300), ShapeFormat(), "");
    return sites;
}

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
        {"mwcr", "MWCR", 1, false, false}, {"mwgc", "MWGC", 4, false, true},
        {"mwin", "MWIN", 4, false, true},  {"mwph", "MWPH", 4, false, true},
        {"mwlb", "MWLB", 1, true, false},  {"mwbc", "MWBC", 1, true, false},
        {"mwpc", "MWPC", 1, true, false},  {"mwpd", "MWPD", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        DocumentWriter document;
        if (c.greeting)
            document.Greeting(4);
        else
            document.Sign(6, uint16_t(c.faces));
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
        EXPECT_EQ(opened.model->GetModelType(),
                  dm_MWModelRegistry::FourCharCode(*reinterpret_cast<const char(*)[5]>(c.modelType)));
        EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kComplete)
            << opened.notes.join(u'\n').toStdString();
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
    EXPECT_EQ(shape.GetGraphic().GraphicFile(), ":basic shapes");
    EXPECT_EQ(shape.GetGraphic().refType, 2);

    SSite& graphic = **site++;
    EXPECT_EQ(graphic.GetSiteStruct().modifiers, 0x0201);
    EXPECT_EQ(graphic.GetSiteStruct().alignment, 0xFF); // not marked meaningful
    EXPECT_EQ(graphic.GetGraphic().GraphicFile(), ":animals");
    EXPECT_EQ(graphic.GetGraphic().category, 200);
    EXPECT_EQ(graphic.GetGraphic().polyColorBits, 0x8003);
    EXPECT_EQ(graphic.GetGraphic().monoColorBits, 5);
    EXPECT_EQ(graphic.GetGraphic().refType, 1);
    EXPECT_EQ(graphic.GetSiteStruct().internalStatus & SSite::kDefaultColors, 0);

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
    card.Face("Front", 1600, 1000, 1, five);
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
    EXPECT_EQ(sites.front()->GetGraphic().category, 100);
    EXPECT_EQ(sites.front()->GetGraphic().refType, 4);
    EXPECT_EQ(sites.back()->GetGraphic().category, 240);
    EXPECT_EQ(sites.back()->GetSiteStruct().internalStatus & SSite::kBitmapGraphic, SSite::kBitmapGraphic);
}

TEST_F(LegacyDocumentTest, SignFieldsByDocumentVersion)
{
    DocumentWriter three;
    three.Sign(3, 3);
    for (int i = 0; i < 3; ++i)
        three.Face("P", 1000, 1000, 0, SiteWriter(259));
    const Opened opened3 = OpenDocument(three, QStringLiteral("mwnl"));
    ASSERT_TRUE(opened3.model);
    EXPECT_EQ(opened3.model->GetPanelCount(), 1u); // version 3 has no panel count

    DocumentWriter six;
    six.Sign(6, 1, 0x05, DocumentRgbFormat{0xFF, 0x02, 0, 0}, 1, 1);
    six.Face("P", 1000, 1000, 0, SiteWriter(259));
    const Opened opened6 = OpenDocument(six, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened6.model);
    EXPECT_FLOAT_EQ(opened6.model->GetGuideDiameterOuter(), 4.5f);
    EXPECT_FLOAT_EQ(opened6.model->GetGuideDiameterInner(), 1.6f);
    EXPECT_EQ(opened6.model->GetGuideColor(), (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(opened6.model->GetOverlay(), 1);
    const uint16_t defaults = opened6.model->GetDefaultPrintingFlags();
    EXPECT_EQ(opened6.model->GetPanel(0)->GetPanelStruct().printingFlags, 0x0205 | defaults);

    DocumentWriter marker;
    marker.Sign(6, 1, 0x05, DocumentRgbFormat{0x00, 0x02, 0, 0});
    marker.Face("P", 1000, 1000, 0, SiteWriter(259));
    const Opened openedMarker = OpenDocument(marker, QStringLiteral("mwsn"));
    ASSERT_TRUE(openedMarker.model);
    EXPECT_EQ(openedMarker.model->GetPanel(0)->GetPanelStruct().printingFlags, 0x0005 | defaults);

    const dm_Units units = dm_MWModel::GetDocUnits();
    dm_MWModel::SetDocUnits(kUnitsMetric);
    const Opened metric = OpenDocument(six, QStringLiteral("mwsn"));
    dm_MWModel::SetDocUnits(units);
    ASSERT_TRUE(metric.model);
    EXPECT_FLOAT_EQ(metric.model->GetGuideDiameterOuter(), 11.43f);
    EXPECT_FLOAT_EQ(metric.model->GetGuideDiameterInner(), 4.064f);
}

TEST_F(LegacyDocumentTest, EmptyFacesKeepThePanelsTheProjectHas)
{
    DocumentWriter card;
    card.Greeting(4);
    card.EmptyFace();
    card.Face("Inside", 1600, 1000, 0, SiteWriter(259));
    card.EmptyFace();
    card.EmptyFace();
    const Opened opened = OpenDocument(card, QStringLiteral("mwgc"));
    ASSERT_TRUE(opened.model);
    EXPECT_EQ(opened.model->GetMultiWidth(), 0);
    EXPECT_EQ(opened.model->GetPanelCount(), 4u);
    EXPECT_EQ(opened.model->GetPanel(1)->GetPanelStruct().layoutWidth, 1600);
    EXPECT_EQ(opened.model->GetPanel(0)->GetLayoutName(), QStringLiteral("Blank"));
}

TEST_F(LegacyDocumentTest, RecordsThatGiveNoSiteAreLeftOut)
{
    ErrorLogCapture log;
    SiteWriter sites(259);
    sites.Header(SSite::kPhotoFrameKind, Rectangle(10, 10, 0, 0));
    sites.BasicShape(SSite::kBasicShapeKind, Rectangle(20, 20, 0, 0), ShapeFormat(), "Ring");
    DocumentWriter document;
    document.Sign(6, 1);
    document.Face("P", 1000, 1000, 2, sites);
    const Opened opened = OpenDocument(document, QStringLiteral("mwsn"));
    ASSERT_TRUE(opened.model);
    EXPECT_EQ(Kinds(*opened.model->GetPanel(0)), std::vector<uint16_t>{SSite::kBasicShapeKind});
    EXPECT_EQ(countFrom(log, "SSiteParser"), 0u);
    EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kPartial);
    EXPECT_EQ(opened.notes, QStringList{QStringLiteral("A photo frame was left out.")});

    SiteWriter unknown(259);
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
    cut.Raw(whole.left(whole.size() - 120));
    const Opened opened = OpenDocument(cut, QStringLiteral("mwnl"));
    ASSERT_TRUE(opened.model);
    EXPECT_EQ(opened.status, ds_FileRegistry::ReadStatus::kPartial);
    EXPECT_FALSE(opened.notes.isEmpty());
    EXPECT_EQ(Kinds(*opened.model->GetPanel(0)), kTypicalKinds);
    EXPECT_LT(opened.model->GetPanel(1)->GetSiteList().size(), 5u);

    // A panel count beyond what the document can hold reads the faces there are.
    DocumentWriter counted;
    counted.Sign(6, 60000);
    counted.Face("One", 2048, 1536, 0, SiteWriter(259));
    const Opened many = OpenDocument(counted, QStringLiteral("mwnl"));
    ASSERT_TRUE(many.model);
    EXPECT_EQ(many.model->GetPanelCount(), 1u);
    EXPECT_EQ(many.status, ds_FileRegistry::ReadStatus::kPartial);

    // Not a container at all.
    EXPECT_FALSE(Open("not a legacy document", QStringLiteral("mwsn")).model);
}

} // namespace
