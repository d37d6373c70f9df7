#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"

namespace {

constexpr OSType code(const char (&text)[5])
{
    return dm_MWModelRegistry::FourCharCode(text);
}

Placement placementOf(int seed)
{
    Placement placement;
    placement.length = uint16_t(1000 + seed);
    placement.breadth = uint16_t(500 + seed);
    placement.pivot = {int16_t(-300 - seed), int16_t(200 + seed)};
    placement.baselineAngle = uint16_t(4096 * seed);
    placement.skew = uint16_t(77 + seed);
    placement.xStretch = int16_t(-4096);
    placement.type = Placement::kRectangle;
    placement.lengthFraction = uint8_t(seed);
    return placement;
}

void fillGraphic(SSite& site, int seed)
{
    SiteStruct& record = site.GetSiteStruct();
    record.placement = placementOf(seed);
    record.crop = {uint16_t(1000 + seed), 0, 0, 0}; // the left side only
    record.isCropped = 1;
    record.alignment = 0x23;
    record.effectId = uint16_t(12 + seed);
    record.shapeId = 7;
    for (int i = 0; i < SiteStruct::kSurfaceCount; ++i) {
        record.colors[std::size_t(i)] = uint8_t(i + seed);
        record.monoColors[std::size_t(i)] = uint8_t(100 + i);
    }
    GraphicStruct& graphic = site.GetGraphic();
    ASSERT_TRUE(graphic.SetNames("Rose <red> & \"white\" caf\xc3\xa9", "Flowers:roses.eps"));
    graphic.polyColorBits = 0x8003;
    graphic.monoColorBits = 0x0005;
    graphic.category = 230;
    graphic.refType = 3;
    graphic.userGraphicFlag = 1;
    graphic.graphicCrc = 0xF1234567u;
    GraphicStruct::SetText(graphic.siteUUID, "0A1B2C3D-0000-4000-8000-00000000000F");
    GraphicStruct::SetText(graphic.originalPath, "/home/u/Bilder/\xe6\xbc\xa2\xe5\xad\x97 & co.png");
}

// One panel's worth of sites: every kind, with the fields the format carries.
SPanel::SiteList makeSites(int seed)
{
    SPanel::SiteList sites;
    HORef<SSite> graphic(new SSiteGraphic(SSite::kGraphicKind));
    fillGraphic(*graphic, seed);
    sites.push_back(graphic);

    auto* frame = new SSitePhotoFrame();
    HORef<SSite> photo(frame);
    fillGraphic(*photo, seed + 1);
    frame->SetPhotoPath(QStringLiteral("/photos/Tom & Jerry \u00e9\u6f22.jpg"));
    frame->SetPhotoOriginalPath(QStringLiteral("/orig/<a>.jpg"));
    frame->SetPhotoUUID(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    frame->SetPhotoCRC(0x80000001u);
    frame->SetPhotoPlacement({{-12, 34}, 0.25f, 1.5f});
    sites.push_back(photo);

    for (const auto& [kind, style] :
         {std::pair{SSite::kBasicShapeKind, int16_t(2)}, std::pair{SSite::kFillKind, int16_t(5)}}) {
        HORef<SSite> shape(new SSiteGraphic(kind));
        SiteStruct& record = shape->GetSiteStruct();
        record.placement = placementOf(seed + 2);
        record.crop = {0, 0, 0, 900}; // the bottom only
        record.isCropped = 1;
        record.alignment = 255;
        record.modifiers = 0x0204;
        for (int i = 0; i < SiteStruct::kSurfaceCount; ++i)
            record.colors[std::size_t(i)] = uint8_t(200 + i);
        EXPECT_TRUE(shape->GetGraphic().SetNames("Apple", ""));
        shape->SetGradientData({style, {1, 2, 3}, {65535, 0, 7}, {9, 8, 7}, 3, -45, 20, 80});
        sites.push_back(shape);
    }

    auto* group = new SSiteGroup();
    HORef<SSite> groupSite(group);
    groupSite->GetSiteStruct().placement = placementOf(seed + 3);
    group->SetGroupCount(1);
    sites.push_back(groupSite);

    auto* text = new SSiteBodyText();
    HORef<SSite> textSite(text);
    textSite->GetSiteStruct().placement = placementOf(seed + 4);
    text->SetKeyedData(QByteArray("archived\0text\xff", 14));
    textSite->SetExPropertyWithOptions(QStringLiteral("isPlaceholder"), true, 1);
    textSite->SetExPropertyWithOptions(QStringLiteral("runtimeOnly"), 5, 0);
    textSite->SetMemberOfGroup(true);
    sites.push_back(textSite);
    return sites;
}

void expectSameSite(SSite& written, SSite& read)
{
    const SiteStruct& a = written.GetSiteStruct();
    const SiteStruct& b = read.GetSiteStruct();
    EXPECT_EQ(read.Kind(), written.Kind());
    EXPECT_EQ(b.placement, a.placement);
    EXPECT_EQ(b.crop, a.crop);
    EXPECT_EQ(b.isCropped, a.crop == Unrectangle{} ? 0 : 1);
    EXPECT_EQ(b.alignment, a.alignment);
    EXPECT_EQ(b.effectId, a.effectId);
    EXPECT_EQ(b.shapeId, a.shapeId);
    EXPECT_EQ(read.IsMemberOfGroup(), written.IsMemberOfGroup());
    if (const GraphicStruct* graphic = written.GraphicRecord()) {
        const GraphicStruct& other = read.GetGraphic();
        EXPECT_EQ(other.GraphicName(), graphic->GraphicName());
        EXPECT_EQ(other.GraphicFile(), graphic->GraphicFile());
        EXPECT_EQ(other.refType, graphic->refType);
    }
    switch (written.Kind()) {
    case SSite::kGraphicKind:
    case SSite::kPhotoFrameKind: {
        const GraphicStruct& x = written.GetGraphic();
        const GraphicStruct& y = read.GetGraphic();
        for (int i = 0; i < 17; ++i) {
            EXPECT_EQ(b.colors[std::size_t(i)], a.colors[std::size_t(i)]);
            EXPECT_EQ(b.monoColors[std::size_t(i)], a.monoColors[std::size_t(i)]);
        }
        EXPECT_EQ(y.polyColorBits, x.polyColorBits);
        EXPECT_EQ(y.monoColorBits, x.monoColorBits);
        EXPECT_EQ(y.category, x.category);
        EXPECT_EQ(y.graphicCrc, x.graphicCrc);
        EXPECT_EQ(y.userGraphicFlag, 1);
        EXPECT_EQ(GraphicStruct::Text(y.siteUUID), GraphicStruct::Text(x.siteUUID));
        EXPECT_EQ(GraphicStruct::Text(y.originalPath), GraphicStruct::Text(x.originalPath));
        EXPECT_TRUE(b.internalStatus & SSite::kBitmapGraphic);
        break;
    }
    case SSite::kBasicShapeKind:
    case SSite::kFillKind:
        EXPECT_EQ(b.colors, a.colors);
        EXPECT_EQ(b.gradientData, a.gradientData);
        EXPECT_EQ(b.modifiers, a.modifiers & 0x863C);
        break;
    case SSite::kBodyTextKind:
        EXPECT_EQ(dynamic_cast<SSiteBodyText&>(read).GetKeyedData(),
                  dynamic_cast<SSiteBodyText&>(written).GetKeyedData());
        EXPECT_TRUE(read.IsPlaceholder());
        EXPECT_FALSE(read.GetExProperty(QStringLiteral("runtimeOnly")));
        break;
    case SSite::kGroupKind:
        EXPECT_EQ(dynamic_cast<SSiteGroup&>(read).GroupCount(), 1);
        break;
    default:
        break;
    }
    if (auto* frame = dynamic_cast<SSitePhotoFrame*>(&written)) {
        auto& other = dynamic_cast<SSitePhotoFrame&>(read);
        EXPECT_EQ(other.GetPhotoPath(), frame->GetPhotoPath());
        EXPECT_EQ(other.GetPhotoOriginalPath(), frame->GetPhotoOriginalPath());
        EXPECT_EQ(other.GetPhotoUUID(), frame->GetPhotoUUID());
        EXPECT_EQ(other.GetPhotoCRC(), frame->GetPhotoCRC());
        EXPECT_EQ(other.GetPhotoPlacement(), frame->GetPhotoPlacement());
    }
}

class NativeDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override { ds_DocumentTypes::Install(&dm_MWModelRegistry::TheRegistry()); }
    void TearDown() override { ds_DocumentTypes::Install(nullptr); }

    QUrl fileUrl(const QString& name) const { return QUrl::fromLocalFile(mFolder.filePath(name)); }

    std::unique_ptr<dm_MWModel> richModel(OSType type)
    {
        std::unique_ptr<dm_MWModel> model = dm_MWModelRegistry::TheRegistry().MakeModel(type, 2, QString());
        if (!model)
            return model;
        for (uint32_t i = 0; i < model->GetPanelCount(); ++i) {
            HORef<SPanel> panel = model->GetPanel(i);
            if (!panel)
                continue;
            panel->GetPanelStruct().layoutWidth = uint16_t(2000 + i);
            panel->GetPanelStruct().layoutHeight = uint16_t(3000 + i);
            LabelSpecFormat& spec = panel->GetPanelStruct().labelSpec;
            spec = LabelSpecFormat{};
            spec.formatCat = 4;
            strcpy(spec.formatName, "Avery & \xc3\xa9");
            spec.numberAcross = 3;
            spec.vertPitch = 9;
            spec.prXoffset = 17;
            panel->GetSiteList() = makeSites(int(i));
            panel->SetExPropertyWithOptions(QStringLiteral("note"), QStringLiteral("a<b & \u00e9"), 1);
        }
        model->SetExPropertyWithOptions(QStringLiteral("searchText"), QStringLiteral("roses & more"), 1);
        return model;
    }

    QTemporaryDir mFolder;
};

struct ModelCase
{
    const char* type;
    bool labelPanels;
};

constexpr ModelCase kModelCases[] = {
    {"MWGC", false}, {"MWIN", false}, {"MWPC", true},  {"MWPD", true},  {"MWPH", false},
    {"MWSB", false}, {"MWSN", false}, {"MWTS", false}, {"MWLH", false}, {"MWLB", true},
    {"MWMS", false}, {"MWNL", false}, {"MWCT", false}, {"MWEN", false}, {"MWEG", false},
    {"MWFX", false}, {"MWBN", false}, {"MWBC", true},  {"MWCL", false}, {"MWCR", false},
};

TEST_F(NativeDocumentTest, EveryProjectTypeRoundTripsWithEverySiteKind)
{
    for (const ModelCase& c : kModelCases) {
        SCOPED_TRACE(c.type);
        const OSType type = dm_MWModelRegistry::FourCharCode(reinterpret_cast<const char(&)[5]>(*c.type));
        std::unique_ptr<dm_MWModel> model = richModel(type);
        ASSERT_TRUE(model);
        model->SetOverlay(1);
        const QUrl url = fileUrl(QStringLiteral("%1 & \u00e9.plwx").arg(QLatin1String(c.type)));
        ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 0));
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), url.toLocalFile()}), 0);
        EXPECT_TRUE(ds_FileRegistry::Instance().IsDocPureXML(url));

        ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kPartial;
        const std::unique_ptr<dm_MWModel> read =
            ds_FileRegistry::Instance().MakeModel(url, 0, 2, QString(), &status);
        ASSERT_TRUE(read);
        EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kComplete);
        EXPECT_EQ(read->GetModelType(), type);
        EXPECT_EQ(read->GetExProperty(QStringLiteral("searchText"))->toString(),
                  QStringLiteral("roses & more"));
        ASSERT_EQ(read->GetPanelCount(), model->GetPanelCount());
        for (uint32_t i = 0; i < model->GetPanelCount(); ++i) {
            SCOPED_TRACE(i);
            const HORef<SPanel> a = model->GetPanel(i);
            const HORef<SPanel> b = read->GetPanel(i);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(b->GetPanelStruct().layoutWidth, a->GetPanelStruct().layoutWidth);
            EXPECT_EQ(b->GetPanelStruct().layoutHeight, a->GetPanelStruct().layoutHeight);
            EXPECT_EQ(b->GetExProperty(QStringLiteral("note"))->toString(), QStringLiteral("a<b & \u00e9"));
            const LabelSpecFormat& spec = b->GetPanelStruct().labelSpec;
            EXPECT_EQ(spec.formatCat, c.labelPanels ? 4 : 0);
            EXPECT_EQ(QByteArray(spec.formatName),
                      c.labelPanels ? QByteArray("Avery & \xc3\xa9") : QByteArray());
            EXPECT_EQ(spec.vertPitch, c.labelPanels ? 9 : 0);
            EXPECT_EQ(spec.prXoffset, 0); // not stored
            ASSERT_EQ(b->GetSiteList().size(), a->GetSiteList().size());
            auto x = a->GetSiteList().begin();
            for (auto y = b->GetSiteList().begin(); y != b->GetSiteList().end(); ++x, ++y)
                expectSameSite(**x, **y);
        }
        QFile written(url.toLocalFile());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        if (written.readAll().contains("<SignDocument>")) {
            EXPECT_EQ(read->GetOverlay(), model->GetOverlay());
        }
    }
}

TEST_F(NativeDocumentTest, GreetingCardKeepsItsCardType)
{
    auto model = richModel(code("MWGC"));
    auto* card = dynamic_cast<dm_MWModelGreeting*>(model.get());
    ASSERT_TRUE(card);
    card->SetCardType(4);
    const QUrl url = fileUrl(QStringLiteral("card.plwx"));
    ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 1));
    const auto read = ds_FileRegistry::Instance().MakeModel(url, 0, 2, QString());
    ASSERT_TRUE(dynamic_cast<dm_MWModelGreeting*>(read.get()));
    EXPECT_EQ(dynamic_cast<dm_MWModelGreeting&>(*read).GetCardType(), 4);
}

// Damaged documents open with what could be read and say so.
TEST_F(NativeDocumentTest, DamagedFilesOpenPartially)
{
    auto model = richModel(code("MWSN"));
    const QUrl url = fileUrl(QStringLiteral("good.plwx"));
    ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 0));
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();

    struct Damage
    {
        const char* name;
        QByteArray from;
        QByteArray to;
        bool opens;
    };
    const Damage damages[] = {
        {"bad number", "<LayoutWidth>2000<", "<LayoutWidth>abc<", true},
        {"wrong root", "MWDocument", "Other", true},
        {"missing placement", "Placement>", "Displacement>", true},
        {"site count too large", "<SiteCount>6<", "<SiteCount>9000<", true},
        {"panel count zero", "<PanelCount>1<", "<PanelCount>0<", true},
        {"truncated", good.mid(good.size() / 2), "", false},
        {"bad model type", "modelType=\"MWSN\"", "modelType=\"MWS\"", false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = good;
        ASSERT_TRUE(bytes.contains(damage.from));
        bytes.replace(damage.from, damage.to);
        const QUrl damaged = fileUrl(QStringLiteral("damaged.plwx"));
        QFile out(damaged.toLocalFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kComplete;
        const auto read = ds_FileRegistry::Instance().MakeModel(damaged, 0, 2, QString(), &status);
        EXPECT_EQ(bool(read), damage.opens);
        if (read) {
            EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
        }
    }
}

TEST_F(NativeDocumentTest, FailedSaveLeavesTheOriginalUntouched)
{
    const QUrl url = fileUrl(QStringLiteral("keep.plwx"));
    const QByteArray original(64, 'x');
    {
        QFile file(url.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    auto model = richModel(code("MWSN"));
    // Files may not grow past 1 KiB: the new content cannot be written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = ds_FileRegistry::Instance().FormatModel(url, *model, 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

TEST_F(NativeDocumentTest, FilesAreRoutedByExtensionAndContent)
{
    const QUrl unknown = fileUrl(QStringLiteral("notes.txt"));
    {
        QFile file(unknown.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><MWDocument modelType=\"MWSN\"/>");
    }
    EXPECT_FALSE(ds_FileRegistry::Instance().MakeModel(unknown, 0, 2, QString()));
    EXPECT_TRUE(ds_FileRegistry::Instance().IsDocPureXML(unknown));
    EXPECT_FALSE(
        ds_FileRegistry::Instance().MakeModel(fileUrl(QStringLiteral("missing.plwx")), 0, 2, QString()));
}

} // namespace
