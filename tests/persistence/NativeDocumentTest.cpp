#include <gtest/gtest.h>

#include <optional>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelRegistry.h"
#include "model/dm_PanelRenderer.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/SXMLPanelParser.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_Document.h"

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
    ASSERT_EQ(graphic.SetNames("Rose <red> & \"white\" caf\xc3\xa9", "Flowers:roses.eps"),
              GraphicStruct::NamesFit::kWhole);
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
    // Every other frame is empty: it shows the empty-photo picture, after reading too.
    frame->SetPhotoPath(seed % 2 ? QStringLiteral("")
                                 : QStringLiteral("/photos/Tom & Jerry \u00e9\u6f22.jpg"));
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
        EXPECT_EQ(shape->GetGraphic().SetNames("Apple", ""), GraphicStruct::NamesFit::kWhole);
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
    text->SetPlacement(placementOf(seed + 4)); // a text frame does not lean
    QTextCharFormat bold = SSiteBodyText::DefaultAttributes();
    bold.setFontWeight(QFont::Bold);
    pf::AttributedString styled(QStringLiteral("Happy\nbirthday "), SSiteBodyText::DefaultAttributes());
    styled.append(QStringLiteral("Anna \u00e9\u4e2d"), bold);
    text->SetAttributedText(styled);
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
        EXPECT_EQ(dynamic_cast<SSiteBodyText&>(read).GetAttributedText(),
                  dynamic_cast<SSiteBodyText&>(written).GetAttributedText());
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
        EXPECT_EQ(other.GetPhotoPath().isNull(), frame->GetPhotoPath().isNull());
        EXPECT_EQ(other.GetPhotoOriginalPath(), frame->GetPhotoOriginalPath());
        EXPECT_EQ(other.GetPhotoUUID(), frame->GetPhotoUUID());
        EXPECT_EQ(other.GetPhotoCRC(), frame->GetPhotoCRC());
        EXPECT_EQ(other.GetPhotoPlacement(), frame->GetPhotoPlacement());
    }
}

class NativeDocumentTest : public ::testing::Test
{
protected:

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
            strcpy(spec.formatName, "Address sheet & \xc3\xa9");
            spec.numberAcross = 3;
            spec.vertPitch = 9;
            spec.prXoffset = 17;
            panel->GetSiteList() = makeSites(int(i));
            panel->SetExPropertyWithOptions(QStringLiteral("note"), QStringLiteral("a<b & \u00e9"), 1);
        }
        model->SetExPropertyWithOptions(QStringLiteral("searchText"), QStringLiteral("roses & more"), 1);
        return model;
    }

    // The bytes of the model saved under the name.
    QByteArray savedBytes(dm_MWModel& model, const QString& name)
    {
        const QUrl url = fileUrl(name);
        EXPECT_TRUE(ds_FileRegistry::Instance().FormatModel(url, model, 0));
        QFile file(url.toLocalFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The model read from a file of these bytes, and how much of it was read.
    std::unique_ptr<dm_MWModel> opened(const QByteArray& bytes, ds_FileRegistry::ReadStatus& status)
    {
        const QUrl url = fileUrl(QStringLiteral("damaged.plwx"));
        QFile file(url.toLocalFile());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        status = ds_FileRegistry::ReadStatus::kComplete;
        return ds_FileRegistry::Instance().MakeModel(url, 0, 2, QString(), &status);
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
                      c.labelPanels ? QByteArray("Address sheet & \xc3\xa9") : QByteArray());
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

// A calendar keeps its type, date and styles, and its cells their tags, texts and own styles.
TEST_F(NativeDocumentTest, CalendarKeepsItsDateStylesAndCells)
{
    auto model = dm_MWModelRegistry::TheRegistry().MakeModel(code("MWCL"), 2, QString());
    auto* calendar = dynamic_cast<dm_MWModelCalendar*>(model.get());
    ASSERT_TRUE(calendar);
    HORef<SSite> day(new SSiteBodyText());
    day->SetExPropertyWithOptions(QString::fromLatin1(dm_MWModelCalendar::kElementTypeKey),
                                  QStringLiteral("dayNumber"), 1);
    day->SetExPropertyWithOptions(QString::fromLatin1(dm_MWModelCalendar::kElementIndexKey), 12, 1);
    calendar->GetPanel()->GetSiteList() = {day};
    const QVariantMap border{{QStringLiteral("kBorderVisibleKey"), true},
                             {QStringLiteral("kBorderWidthKey"), 1.5},
                             {QStringLiteral("kBorderColorKey"), QVariantMap{{QStringLiteral("red"), 1.0}}}};
    const QVariantMap style{{QStringLiteral("kFontNameKey"), QStringLiteral("DejaVu Sans")},
                            {QStringLiteral("kFontSizeKey"), 12.5},
                            {QStringLiteral("kBorderStyleKey"), border}};
    calendar->SetCalendarType(dm_MWModelCalendar::kCalendarMonthly);
    calendar->SetStyleSuiteForElementType(style, QStringLiteral("dayNumber"));
    calendar->SetStyleSuiteForElement(style, day);
    const QDateTime date(QDate(2024, 2, 29), QTime(9, 30), QTimeZone::utc());
    calendar->ChangeCalendarDate(date, false);

    const QUrl url = fileUrl(QStringLiteral("calendar.plwx"));
    ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 1));
    const auto read = ds_FileRegistry::Instance().MakeModel(url, 0, 2, QString());
    auto* again = dynamic_cast<dm_MWModelCalendar*>(read.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetCalendarType(), dm_MWModelCalendar::kCalendarMonthly);
    EXPECT_EQ(again->GetDate(), date);
    EXPECT_EQ(again->GetStyleSuite(), calendar->GetStyleSuite());
    ASSERT_EQ(again->GetPanel()->GetSiteList().size(), 1u);
    const HORef<SSite> dayRead = again->GetPanel()->GetSiteList().front();
    EXPECT_EQ(dayRead->GetExProperty(QString::fromLatin1(dm_MWModelCalendar::kElementIndexKey))->toInt(), 12);
    EXPECT_EQ(again->GetStyleSuiteForElement(dayRead), style);
    EXPECT_EQ(dayRead->GetSearchText(), QStringLiteral("9")); // February 2024 begins on a Thursday
}

// The colour-set position names the gradient style, or the set that plain colours form; a graphic's own
// colours are the preset set. Without a catalogue of the numbered sets their names stay empty.
TEST_F(NativeDocumentTest, ColorSetNamesTheFillOrTheColourSet)
{
    auto model = dm_MWModelRegistry::TheRegistry().MakeModel(code("MWSN"), 2, QString());
    HORef<SSite> graphic(new SSiteGraphic(SSite::kGraphicKind));
    graphic->GetSiteStruct().internalStatus |= SSite::kDefaultColors;
    SPanel::SiteList sites{graphic};
    const std::pair<int16_t, const char*> shapes[] = {{0, ""},
                                                      {1, "kFillStyleLinearGradient"},
                                                      {2, "kFillStyleRadialGradient"},
                                                      {3, "kFillStyleSolidCustomColor"},
                                                      {7, ""}};
    for (const auto& [style, name] : shapes) {
        HORef<SSite> shape(new SSiteGraphic(SSite::kBasicShapeKind));
        shape->SetGradientData({style, {}, {}, {}, 0, 0, 0, 0});
        sites.push_back(shape);
    }
    model->GetPanel(0)->GetSiteList() = sites;
    auto document = ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(*model);
    model->Format(document.get(), "colours", 0);
    const std::vector<xml_Node> written = document->selectNodes(QStringLiteral("//Site/ColorSet"));
    ASSERT_EQ(written.size(), sites.size());
    EXPECT_EQ(written[0].getText(), QStringLiteral("Preset"));
    for (std::size_t i = 0; i < std::size(shapes); ++i)
        EXPECT_EQ(written[i + 1].getText(), QString::fromLatin1(shapes[i].second)) << shapes[i].first;
}

// Draws every panel as a flat image half as high as wide.
class FlatRenderer : public dm_PanelRenderer
{
public:
    QImage DrawPanel(const HORef<SPanel>&, int width, int height, const QColor& background, float,
                     bool) const override
    {
        QImage image(width, height / 2, QImage::Format_RGB32);
        image.fill(background);
        return image;
    }
};

TEST_F(NativeDocumentTest, ResourcePartHoldsWhatItsOptionsAskFor)
{
    const FlatRenderer renderer;
    std::optional<pf::ServiceOverride<dm_PanelRenderer::Installation>> installed(std::in_place, &renderer);
    auto card = richModel(code("MWGC"));
    struct Case
    {
        uint32_t options;
        std::size_t thumbnails;
        const char* dataCount;
    };
    const Case cases[] = {
        {SXMLResourceDocFormatter::kEverything, 4, "12"}, // four panels of a graphic and a photo frame
        {SXMLResourceDocFormatter::kThumbnails, 4, nullptr},
        {SXMLResourceDocFormatter::kGraphicDataSection, 0, "0"},
        {SXMLResourceDocFormatter::kEmbeddedGraphics, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto document = ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(*card);
        SXMLResourceDocFormatter(document.get()).Format(*card, c.options);
        const xml_Node resource = document->getDocumentElement().getFirstChild();
        ASSERT_TRUE(resource.isNamed(QStringLiteral("Resource")));
        const std::vector<xml_Node> thumbnails = resource.selectNodes(QStringLiteral("thumbnail"));
        ASSERT_EQ(thumbnails.size(), c.thumbnails);
        for (uint32_t i = 0; i < thumbnails.size(); ++i) {
            EXPECT_EQ(thumbnails[i].getAttributes().value(QStringLiteral("id")).toString(),
                      card->GetPanelIdAtIndex(i));
            const xml_Node image = thumbnails[i].selectNode(QStringLiteral("image[@id=512]"));
            const QImage decoded =
                QImage::fromData(QByteArray::fromBase64(image.getText().toLatin1()), "JPEG");
            EXPECT_EQ(decoded.size(), QSize(512, 256));
        }
        const xml_Node count = resource.selectNode(QStringLiteral("GraphicData/DataCount"));
        ASSERT_EQ(count.isEmpty(), c.dataCount == nullptr);
        if (c.dataCount) {
            EXPECT_EQ(count.getText(), QString::fromLatin1(c.dataCount));
        }
    }
    installed.reset();
    const pf::ServiceOverride<dm_PanelRenderer::Installation> none(nullptr);

    // Without a renderer a project shows its own thumbnail, when it saves one with the document.
    auto sign = richModel(code("MWSN"));
    QImage square(64, 64, QImage::Format_RGB32);
    square.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && square.save(&buffer, "PNG"));
    for (const uint32_t saved : {0u, 1u}) {
        sign->SetExPropertyWithOptions(QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey), png, saved);
        auto document = ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(*sign);
        SXMLResourceDocFormatter(document.get()).Format(*sign, SXMLResourceDocFormatter::kThumbnails);
        const std::vector<xml_Node> images =
            document->selectNodes(QStringLiteral("//thumbnail[@id=0]/image"));
        EXPECT_EQ(images.size(), saved);
    }
}

// Damaged documents open with what could be read and say so.
TEST_F(NativeDocumentTest, DamagedFilesOpenPartially)
{
    auto model = richModel(code("MWSN"));
    const QByteArray good = savedBytes(*model, QStringLiteral("good.plwx"));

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
        {"truncated", good.mid(good.size() / 2), "", true},
        {"unreadable properties", "<string>roses &amp; more</string>", "<integer>roses</integer>", true},
        {"bad model type", "modelType=\"MWSN\"", "modelType=\"MWS\"", false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = good;
        ASSERT_TRUE(bytes.contains(damage.from));
        bytes.replace(damage.from, damage.to);
        ds_FileRegistry::ReadStatus status;
        const auto read = opened(bytes, status);
        EXPECT_EQ(bool(read), damage.opens);
        if (read) {
            EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
        }
    }
}

// A panel count beyond the panels in the file reads the panels there are, without sizing the model
// for the count.
TEST_F(NativeDocumentTest, PanelCountBeyondThePanelsReadsThePanelsThereAre)
{
    auto model = richModel(code("MWPC"));
    QString text = QString::fromUtf8(savedBytes(*model, QStringLiteral("card.plwx")));
    const QRegularExpression count(QStringLiteral("<PanelCount>(\\d+)<"));
    const int written = count.match(text).captured(1).toInt();
    ASSERT_GT(written, 0);
    text.replace(count, QStringLiteral("<PanelCount>99999999999<"));
    ds_FileRegistry::ReadStatus status;
    const auto read = opened(text.toUtf8(), status);
    ASSERT_TRUE(read);
    EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
    EXPECT_EQ(read->GetPanelCount(), uint32_t(written));
}

// Fields written in another way than the writer's own (letter case of a name, blanks, references,
// text split in several nodes) read as the writer's form does, without marking the read partial.
TEST_F(NativeDocumentTest, OtherSpellingsOfFieldsReadTheSame)
{
    auto model = richModel(code("MWSN"));
    const QByteArray good = savedBytes(*model, QStringLiteral("good.plwx"));
    ds_FileRegistry::ReadStatus status;
    const auto reference = opened(good, status);
    ASSERT_TRUE(reference);
    const QByteArray expected = savedBytes(*reference, QStringLiteral("reference.plwx"));

    struct Spelling
    {
        const char* name;
        QByteArray from;
        QByteArray to;
    };
    const Spelling spellings[] = {
        {"name case", "<LayoutWidth>2000</LayoutWidth>", "<LAYOUTWIDTH>2000</LAYOUTWIDTH>"},
        {"nested name case", "Pivot>", "pIVOT>"},
        {"blanks and plus", "<LayoutHeight>3000<", "<LayoutHeight> \t+3000<"},
        {"ten digits", "<LayoutHeight>3000<", "<LayoutHeight>0000003000<"},
        {"text split in nodes", "<MiscGraphicFile>Flowers:", "<MiscGraphicFile>Flow<![CDATA[]]>ers:"},
        {"keyed text on lines", "<KeyedData>", "<KeyedData>\n  "},
        {"colours with a reference", "<Colors>", "<Colors>&#32;"},
    };
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.name);
        QByteArray bytes = good;
        ASSERT_TRUE(bytes.contains(spelling.from));
        bytes.replace(spelling.from, spelling.to);
        const auto read = opened(bytes, status);
        ASSERT_TRUE(read);
        EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kComplete);
        EXPECT_EQ(savedBytes(*read, QStringLiteral("respelled.plwx")), expected);
    }
}

// A file cut short opens with what comes before the cut, never as complete, or not at all when the cut
// leaves no model type; a value or site that the cut went through is left out rather than read short.
TEST_F(NativeDocumentTest, TruncatedFilesOpenUpToTheCut)
{
    auto model = richModel(code("MWGC"));
    ASSERT_EQ(model->GetPanelCount(), 4u);
    const QByteArray whole = savedBytes(*model, QStringLiteral("whole.plwx"));
    const auto after = [&](const QByteArray& marker, int occurrence, qsizetype from = 0) {
        qsizetype at = from - 1;
        for (int i = 0; i < occurrence; ++i)
            at = whole.indexOf(marker, at + 1);
        return at < 0 ? at : at + marker.size();
    };
    const qsizetype secondPanel = after("<Panel>", 2);
    const qsizetype thirdSite = after("<Site>", 3, secondPanel);

    struct Cut
    {
        const char* name;
        qsizetype at;
        bool opens;
        std::vector<std::size_t> siteCounts; // per panel
    };
    const std::size_t all = model->GetPanel(0)->GetSiteList().size();
    const Cut cuts[] = {
        {"inside the declaration", 10, false, {}},
        {"inside the model type", after("modelType=\"M", 1), false, {}},
        {"after the resource part", whole.indexOf("<GreetingCard") + 3, true, {0, 0, 0, 0}},
        {"inside a site's length", after("<Length>", 1, thirdSite) + 2, true, {all, 2, 0, 0}},
        {"inside a site's name", after("<MiscGraphicN", 1, thirdSite), true, {all, 2, 0, 0}},
        {"after the second panel", after("</Panel>", 2), true, {all, all, 0, 0}},
        {"before the end tag", whole.lastIndexOf("</MWDocument>"), true, {all, all, all, all}},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        ASSERT_GT(cut.at, 0);
        ds_FileRegistry::ReadStatus status;
        const auto read = opened(whole.first(cut.at), status);
        ASSERT_EQ(bool(read), cut.opens);
        if (!read)
            continue;
        EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
        for (uint32_t i = 0; i < read->GetPanelCount() && i < cut.siteCounts.size(); ++i) {
            const HORef<SPanel> panel = read->GetPanel(i);
            EXPECT_EQ(panel ? panel->GetSiteList().size() : 0u, cut.siteCounts[i]) << "panel " << i;
            if (panel && panel->GetSiteList().size() == all) {
                auto x = model->GetPanel(i)->GetSiteList().begin();
                for (const HORef<SSite>& site : panel->GetSiteList())
                    expectSameSite(**x++, *site);
            }
        }
        EXPECT_EQ(bool(read->GetExProperty(QStringLiteral("searchText"))),
                  cut.siteCounts.back() == all && cut.at > whole.lastIndexOf("</ExProps>"));
    }
    // Anywhere else: a partial model or none, never a crash nor a complete read.
    for (qsizetype at = 1; at < whole.size(); at += 97) {
        SCOPED_TRACE(at);
        ds_FileRegistry::ReadStatus status;
        if (opened(whole.first(at), status)) {
            EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
        }
    }
}

// Older documents hold body text as RTF, which reads into the text model. Text that is no Base64,
// RTF that is not RTF and an archive that is not ours leave the site out, and the read is partial.
TEST_F(NativeDocumentTest, RichTextOfOlderDocumentsIsRead)
{
    auto model = richModel(code("MWSN"));
    const QString whole = QString::fromUtf8(savedBytes(*model, QStringLiteral("rich.plwx")));
    const std::size_t all = model->GetPanel(0)->GetSiteList().size();
    const struct
    {
        const char* element;
        QByteArray data;
        std::size_t sites;
    } cases[] = {
        {"rtfdata", "{\\rtf1 rich}", all},
        {"RTFData", "{\\rtf1\\ansi caf\\'e9\\par}", all},
        {"rtfdata", "plain words", all - 1},
        {"KeyedData", "bplist00 not an archive of ours", all - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.constData());
        QString text = whole;
        text.replace(QRegularExpression(QStringLiteral("<KeyedData>[^<]*</KeyedData>")),
                     QStringLiteral("<%1>%2</%1>")
                         .arg(QLatin1String(c.element), QString::fromLatin1(c.data.toBase64())));
        ASSERT_NE(text, whole);
        ds_FileRegistry::ReadStatus status;
        const auto read = opened(text.toUtf8(), status);
        ASSERT_TRUE(read);
        EXPECT_EQ(status, c.sites == all ? ds_FileRegistry::ReadStatus::kComplete
                                         : ds_FileRegistry::ReadStatus::kPartial);
        EXPECT_EQ(read->GetPanel(0)->GetSiteList().size(), c.sites);
    }
    // What RTF was read saves as our archive and reads back the same.
    QString text = whole;
    text.replace(QRegularExpression(QStringLiteral("<KeyedData>[^<]*</KeyedData>")),
                 QStringLiteral("<RTFData>%1</RTFData>")
                     .arg(QString::fromLatin1(QByteArray("{\\rtf1 {\\b rich}}").toBase64())));
    ds_FileRegistry::ReadStatus status;
    const auto fromRtf = opened(text.toUtf8(), status);
    ASSERT_TRUE(fromRtf);
    const auto resaved = opened(savedBytes(*fromRtf, QStringLiteral("resaved.plwx")), status);
    ASSERT_TRUE(resaved);
    EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kComplete);
    const auto bodyText = [](dm_MWModel& project) {
        for (const HORef<SSite>& site : project.GetPanel(0)->GetSiteList()) {
            if (site->Kind() == SSite::kBodyTextKind)
                return dynamic_cast<SSiteBodyText&>(*site).GetAttributedText();
        }
        return pf::AttributedString();
    };
    const pf::AttributedString again = bodyText(*resaved);
    EXPECT_EQ(again.string(), QStringLiteral("rich"));
    EXPECT_EQ(again, bodyText(*fromRtf));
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
    QString reason;
    const bool saved_ok = ds_FileRegistry::Instance().FormatModel(url, *model, 0, &reason);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    // The file system's own account, for the user.
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

// A graphic name the record cannot hold whole gives way to the file reference, which names the picture;
// the read says it was not whole.
TEST_F(NativeDocumentTest, GraphicNamesGiveWayToTheFileReference)
{
    auto model = richModel(code("MWSN"));
    const QString whole = QString::fromUtf8(savedBytes(*model, QStringLiteral("names.plwx")));
    const std::pair<QString, QByteArray> names[] = {
        {QStringLiteral("Rose&#0;Red"), "Rose"},
        {QString(600, u'n'), QByteArray(509 - 17, 'n')},
    };
    for (const auto& [written, stored] : names) {
        SCOPED_TRACE(stored.left(8).toStdString());
        QString text = whole;
        text.replace(QRegularExpression(QStringLiteral("<MiscGraphicName>[^<]*</MiscGraphicName>")),
                     QStringLiteral("<MiscGraphicName>%1</MiscGraphicName>").arg(written));
        ASSERT_NE(text, whole);
        ds_FileRegistry::ReadStatus status;
        const auto read = opened(text.toUtf8(), status);
        ASSERT_TRUE(read);
        EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
        const GraphicStruct& graphic = read->GetPanel(0)->GetSiteList().front()->GetGraphic();
        EXPECT_EQ(graphic.GraphicFile(), QByteArray("Flowers:roses.eps"));
        EXPECT_EQ(graphic.GraphicName(), stored);
    }
}

// Saved properties reach the file whole, or the save fails and the file stays as it was.
TEST_F(NativeDocumentTest, PropertiesAreSavedWholeOrNotAtAll)
{
    auto model = richModel(code("MWSN"));
    // Text cut inside a character keeps the rest; line ends are kept as they are.
    model->SetExPropertyWithOptions(QStringLiteral("caption"),
                                    QString(QStringLiteral("smile ") + QChar(0xD83D)), 1);
    model->GetPanel(0)->SetExPropertyWithOptions(QStringLiteral("lines"), QStringLiteral("a\r\nb\rc"), 1);
    const QUrl url = fileUrl(QStringLiteral("properties.plwx"));
    ASSERT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 0));
    ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kPartial;
    const auto read = ds_FileRegistry::Instance().MakeModel(url, 0, 2, QString(), &status);
    ASSERT_TRUE(read);
    EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kComplete);
    ASSERT_TRUE(read->GetExProperty(QStringLiteral("caption")));
    EXPECT_EQ(read->GetExProperty(QStringLiteral("caption"))->toString(),
              QStringLiteral("smile ") + QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(read->GetExProperty(QStringLiteral("searchText"))->toString(), QStringLiteral("roses & more"));
    ASSERT_TRUE(read->GetPanel(0)->GetExProperty(QStringLiteral("lines")));
    EXPECT_EQ(read->GetPanel(0)->GetExProperty(QStringLiteral("lines"))->toString(),
              QStringLiteral("a\r\nb\rc"));

    // A value a property list cannot hold fails the save, whether the model, a panel or a site holds it.
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    mw_ExPropertyContainer* const holders[] = {model.get(), model->GetPanel(0).get(),
                                               model->GetPanel(0)->GetSiteList().front().get()};
    for (mw_ExPropertyContainer* holder : holders) {
        holder->SetExPropertyWithOptions(QStringLiteral("where"), QVariant::fromValue(QPointF(1, 2)), 1);
        EXPECT_FALSE(ds_FileRegistry::Instance().FormatModel(url, *model, 0));
        holder->RemoveExProperty(QStringLiteral("where"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

TEST_F(NativeDocumentTest, FailedSaveSaysWhy)
{
    auto model = richModel(code("MWSN"));
    QDir(mFolder.path()).mkdir(QStringLiteral("folder.plwx"));
    const struct
    {
        const char* target;
        const char* reason;
    } cases[] = {
        {"folder.plwx", "directory"},
        {"missing/new.plwx", "folder does not exist"},
    };
    for (const auto& c : cases) {
        QString reason;
        EXPECT_FALSE(ds_FileRegistry::Instance().FormatModel(fileUrl(QString::fromLatin1(c.target)), *model,
                                                             0, &reason));
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.target << ": " << reason.toStdString();
    }
    QString reason = QStringLiteral("stale");
    EXPECT_TRUE(
        ds_FileRegistry::Instance().FormatModel(fileUrl(QStringLiteral("new.plwx")), *model, 0, &reason));
    EXPECT_TRUE(reason.isEmpty());
}

// A model whose file would not read back as it is fails the save with its reason, and no file is left.
TEST_F(NativeDocumentTest, ModelsTheFileCannotHoldAreRefusedAtSave)
{
    auto card = richModel(code("MWGC"));
    ASSERT_EQ(card->GetPanelCount(), 4u);
    card->SetPanelCount(500);
    auto crowded = richModel(code("MWSN"));
    SPanel::SiteList& sites = crowded->GetPanel(0)->GetSiteList();
    while (sites.size() < std::size_t(SXMLPanelParser::kMaxSiteCount))
        sites.push_back(sites.back()->Clone());
    auto empty = richModel(code("MWSN"));
    empty->SetPanelCount(0);
    const struct
    {
        const char* name;
        dm_MWModel& model;
        const char* reason;
    } cases[] = {
        {"500 panels on a four-panel card", *card, "500 pages where a card of its kind has 4"},
        {"more sites than a panel is read with", *crowded, "Page 1 holds 8001 items"},
        {"no panel", *empty, "no page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLogCapture log;
        QString reason;
        EXPECT_FALSE(ds_FileRegistry::Instance().FormatModel(fileUrl(QStringLiteral("refused.plwx")), c.model,
                                                             0, &reason));
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mFolder.filePath(QStringLiteral("refused.plwx"))));
    }
}

// What no document can be is refused from its first bytes or its size, before it is read.
TEST_F(NativeDocumentTest, FilesThatCanBeNoDocumentAreRefusedUnread)
{
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(mFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return fileUrl(name);
    };
    QFile huge(mFolder.filePath(QStringLiteral("huge.plwx")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(ds_FileRegistry::kMaxDocumentBytes + 1)); // sparse: nothing is written
    huge.close();
    const struct
    {
        QUrl url;
        const char* refusal;
    } cases[] = {
        {write(QStringLiteral("zeros.plwx"), QByteArray(64 * 1024, '\0')), "not a project"},
        {write(QStringLiteral("photo.plwx"), QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)), "not a project"},
        {fileUrl(QStringLiteral("huge.plwx")), "At 513 MB it is larger than any project can be (512 MB)."},
        {QUrl::fromLocalFile(QStringLiteral("/dev/zero")), "not an ordinary file"},
        {write(QStringLiteral("bom.plwx"), "\xEF\xBB\xBF  <?xml version=\"1.0\"?><MWDocument/>"), nullptr},
        {write(QStringLiteral("utf16.plwx"), QByteArray("\xFF\xFE<\0?\0", 6)), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toLocalFile().toStdString());
        ErrorLogCapture log;
        const QString refusal = ds_FileRegistry::Instance().Refusal(c.url);
        if (!c.refusal) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
        EXPECT_FALSE(ds_FileRegistry::Instance().MakeModel(c.url, 0, 2, QString()));
    }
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
