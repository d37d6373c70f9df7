// Converting the sibling product's documents into native projects: document types, panels, sites of
// every kind, and the conversion road through the file routing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include "../../foundation/ErrorLogCapture.h"
#include "../LogLines.h"
#include "support/FuzzSeeds.h"
#include "../ScratchFolder.h"
#include "CorvaneBuilder.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "support/TestSupport.h"
#include "persistence/corvane/cxd_Conversion.h"
#include "persistence/corvane/cxd_EffectId.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/corvane/cxd_LayerType.h"
#include "persistence/corvane/cxd_SiteType.h"
#include "persistence/corvane/importers/cxd_GraphicSiteImporter.h"
#include "persistence/corvane/importers/cxd_GroupSiteImporter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/ds_ImportNotes.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "model/mw_ExPropertyContainer.h"
#include "platform/Fonts.h"
#include "platform/TextAttributes.h"
#include "platform/UserDefaults.h"

namespace {

using corvane::Canvas;
using corvane::Element;
using corvane::Face;
using corvane::GraphicContent;
using corvane::Layer;
using corvane::Properties;
using corvane::Site;

// Seventeen significant digits are enough for a double to survive the trip through text, so an
// angle such as pi / 2 reads back unchanged. Whole numbers still come out plainly, with 0x8000
// written as "32768".
QString N(double value)
{
    return QString::number(value, 'g', 17);
}

// A site in document units: position, size and any further properties.
Properties At(int x, int y, int width, int height, Properties more = {})
{
    // The further properties go in after these four, and nothing removes duplicates. A caller that
    // passes "width" again in more would write the property twice, so more should hold only other
    // names.
    Properties properties = {{QStringLiteral("xpos"), N(x)},
                             {QStringLiteral("ypos"), N(y)},
                             {QStringLiteral("width"), N(width)},
                             {QStringLiteral("height"), N(height)}};
    properties.insert(properties.end(), more.begin(), more.end());
    return properties;
}

// A site with a fixed frame, for tests that care about the link or the number of sites and not the
// geometry. The link is written the document's way, with backslashes and relative to the clip-art
// folder. With no placement type in more, Site supplies the rectangle 0x8000.
Element Clipart(int index, const QString& link, Properties more = {}, int graphicType = 1)
{
    return Site(index, At(1000, 1000, 2000, 1000, std::move(more)), GraphicContent(graphicType, link));
}

// Calendars are the one kind these tests use as a site that is recognised but left out: it is
// classified as kCalendar, then named in the log and in one note. Adding one to a document
// therefore raises the expected note count by one and leaves the site count alone.
Element Calendar(int index)
{
    return corvane::Object(QStringLiteral("ID_CALENDARSITE"), index, At(0, 0, 100, 100));
}

// Gives each test a scratch folder with a small clip-art tree, and Convert, which takes a built
// document through a real file, the reader and the importer. The tests then look at the native
// model and at the notes gathered on the way.
class CorvaneImportTest : public ScratchFolder
{
protected:
    void SetUp() override
    {
        // The tree covers the cases of the link lookup: a vector file, a picture one folder
        // deeper, the same name with and without an extension, and a .jpg reachable by its bare
        // name. mkpath also makes the parent folders, so Graphics and Animals need no calls of
        // their own.
        mGraphics = mFolder.filePath(QStringLiteral("Graphics"));
        QDir().mkpath(mGraphics + QStringLiteral("/Animals/Cats"));
        QDir().mkpath(mGraphics + QStringLiteral("/Shapes"));
        Put(QStringLiteral("Animals/cat.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
        Put(QStringLiteral("Animals/Cats/tabby.png"), Png());
        Put(QStringLiteral("Shapes/star"), Png());
        Put(QStringLiteral("Shapes/star.png"), Png());
        Put(QStringLiteral("Shapes/ring.jpg"), Png());
    }

    // Makes a tiny real PNG in memory, so the clip-art files have valid picture contents without a
    // fixture on disk. The buffer writes straight into bytes and has to be open for writing before
    // the save.
    static QByteArray Png()
    {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Returns void because ASSERT_TRUE can only leave a void function. A failed open therefore
    // ends Put alone and marks the test as failed, while SetUp carries on. The folder must exist
    // already, and the file is flushed and closed when it goes out of scope.
    void Put(const QString& relative, const QByteArray& bytes)
    {
        QFile file(mGraphics + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The model is null when the document was refused, which is how the tests recognise "not
    // converted". The notes are filled in either case. The unique_ptr makes the struct movable but
    // not copyable.
    struct Converted
    {
        std::unique_ptr<dm_MWModel> model;
        QStringList notes;
    };
    Converted Convert(const corvane::Document& document)
    {
        // The scope opens before the document is read, so notes from reading, from choosing the
        // importer and from building the model are gathered together. They are copied into the
        // result before the scope ends with this function.
        const ds_ImportNotes::Scope notes;
        Converted converted;
        keepAsFuzzSeed(QStringLiteral("sibling_document"), document.Xml());
        auto read = cxd_Document::Create(makeFile(QStringLiteral("document.cvx"), document.Xml()));
        // This has to be EXPECT and not ASSERT, since the function returns a value. The test goes
        // on after a failed read and hands the null pointer on.
        EXPECT_TRUE(read);
        // The importer takes over the document. A null importer is a normal outcome for an
        // unsupported type, so it is not reported as a failure here and simply leaves the model
        // null for the test to judge.
        std::unique_ptr<cxd_Importer> importer = cxd_Importer::Create(std::move(read));
        if (importer) {
            // The folder has to be set before ConstructModel, because the links are resolved while
            // the sites are being built.
            importer->SetGraphicsFolder(mGraphics);
            converted.model = importer->ConstructModel();
        }
        converted.notes = notes.Notes();
        return converted;
    }
    // The list belongs to the model's panel, so the reference is good only while the model lives;
    // callers keep the Converted in a local variable for that reason. The panel is dereferenced
    // unchecked, so tests that look past the first panel assert the panel count beforehand.
    static const SPanel::SiteList& Sites(dm_MWModel& model, uint32_t panel = 0)
    {
        return model.GetPanel(panel)->GetSiteList();
    }

    // Full path of the scratch clip-art folder. Found files are compared with this prefix cut off,
    // so the expected paths start with a slash, as in "/Animals/cat.eps".
    QString mGraphics;
};

// Document types and the projects they become.
TEST_F(CorvaneImportTest, EveryDocumentTypeBecomesItsProject)
{
    // canvases says how many one-face canvases are built and panels how many the native project
    // must have. The two differ for the plain single page and the calendar, where three canvases
    // give one panel, while the newsletter and the scrapbook keep a panel for each canvas.
    struct Case
    {
        const char* description;
        const char* modelType; // empty: not converted
        int canvases;
        uint32_t panels;
    };
    const Case cases[] = {
        {"Type=singlepage,Subtype=banner", "MWBN", 1, 1},
        {"Type=singlepage,Subtype=letterhead", "MWLH", 1, 1},
        {"Type=singlepage,Subtype=newsletter", "MWNL", 3, 3},
        {"Type=singlepage,Subtype=scrapbook", "MWSB", 3, 3},
        {"Type=singlepage", "MWSN", 3, 1},
        {"Type=singlepage,Subtype=calendar", "MWCL", 3, 1},
        {"Type=singlepage,Subtype=12monthcalendar", "MWCL", 1, 1},
        {"Type=envelope", "MWEN", 1, 1},
        {"Type=label", "MWLB", 1, 1},
        {"Type=sticker", "MWLB", 1, 1},
        {"Type=labels,Subtype=businesscard", "MWBC", 1, 1},
        {"Type=postcard", "MWPC", 1, 1},
        {"Type=announcement", "", 1, 0},
        {"Type=singlepage,Subtype=announcement", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        corvane::Document document;
        document.description = QString::fromLatin1(c.description);
        // Each canvas is one document unit wider than the one before, so a panel can be matched to
        // its canvas. At 256 native units to 1000 document units, 8500, 8501 and 8502 give 2176,
        // 2176.256 and 2176.512, which round to 2176, 2176 and 2177. Only the third canvas really
        // stands out.
        for (int i = 0; i < c.canvases; ++i) {
            std::vector<Element> sites;
            sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
            std::vector<Element> layers;
            layers.push_back(Layer(0, 0, std::move(sites)));
            std::vector<Element> faces;
            faces.push_back(Face(0, At(0, 0, 8500 + i, 11000), std::move(layers)));
            document.canvases.push_back(Canvas(i, At(0, 0, 8500 + i, 11000), std::move(faces)));
        }
        ErrorLogCapture log;
        const Converted converted = Convert(document);
        // An empty string starts with its terminating zero, so this picks out the rows that must
        // be refused. The loop has to move on here, as the checks below dereference the model.
        if (!*c.modelType) {
            EXPECT_FALSE(converted.model);
            continue;
        }
        ASSERT_TRUE(converted.model);
        // The model type is a four-character code. Turning it into text lets it be compared with
        // the table and makes a failure readable.
        EXPECT_EQ(cf_String::CreateCFStringFromOSType(converted.model->GetModelType()),
                  QString::fromLatin1(c.modelType));
        ASSERT_EQ(converted.model->GetPanelCount(), c.panels);
        for (uint32_t i = 0; i < c.panels; ++i) {
            EXPECT_EQ(converted.model->GetPanel(i)->GetPanelStruct().layoutWidth,
                      uint16_t(std::lround(256.0 * (8500 + i) / 1000)));
            EXPECT_EQ(Sites(*converted.model, i).size(), 1u);
        }
        EXPECT_EQ(converted.model->GetExProperty(QStringLiteral("searchText"))->toString(),
                  QStringLiteral("party balloons"));
        // The one link in each canvas resolves, so a supported type has nothing to report. Notes
        // here would mean that something was dropped although the site counts above still matched.
        EXPECT_TRUE(converted.notes.isEmpty()) << converted.notes.join(u'\n').toStdString();
    }
}

// The refusal has to reach two readers: the log, with the file and the full type description, and
// the person, through exactly one note that names the subtype.
TEST_F(CorvaneImportTest, UnsupportedDocumentsAreLoggedAndNotConverted)
{
    ErrorLogCapture log;
    const Converted converted =
        Convert(corvane::OnePage(QStringLiteral("Type=singlepage,Subtype=announcement"), {}));
    EXPECT_FALSE(converted.model);
    // Both pieces of text must stand in the same log line, which is why they are tested together
    // inside the loop. The folder between them is left out of the match because it differs from
    // run to run.
    bool named = false;
    for (const std::string& line : log.lines())
        named |= line.find("Not importing file://") != std::string::npos &&
                 line.find("document.cvx<Type=singlepage,Subtype=announcement>") != std::string::npos;
    EXPECT_TRUE(named);
    ASSERT_EQ(converted.notes.size(), 1);
    EXPECT_TRUE(converted.notes.front().contains(QStringLiteral("announcement")));
}

// Lengths are divided by the document units, so zero has no meaning and a negative value would
// mirror the page. Such a document must give no model at all and not an empty one.
TEST_F(CorvaneImportTest, DocumentUnitsMustBeAboveZero)
{
    for (const char* units : {"0", "-1000"}) {
        corvane::Document document = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
        document.header = {{QStringLiteral("documentunits"), QString::fromLatin1(units)}};
        EXPECT_FALSE(Convert(document).model) << units;
    }
    corvane::Document document = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
    // Clearing the header also removes the builder's default of 1000. The missing property has to
    // be refused like a zero, so the converter may not assume a default scale.
    document.header.clear();
    EXPECT_FALSE(Convert(document).model);
}

// A label sheet's grid comes from two places: the header gives the number of faces and the
// distance from one to the next, and the face gives its position and size. The native label spec
// combines them, with the gaps between labels in the place of the distances.
TEST_F(CorvaneImportTest, LabelFacesCarryTheSheetsGeometry)
{
    corvane::Document document;
    document.description = QStringLiteral("Type=label");
    document.header = {{QStringLiteral("documentunits"), QStringLiteral("1000")},
                       {QStringLiteral("numfaceacross"), QStringLiteral("3")},
                       {QStringLiteral("numfacedown"), QStringLiteral("10")},
                       {QStringLiteral("horizontalfacespace"), QStringLiteral("2750")},
                       {QStringLiteral("verticalfacespace"), QStringLiteral("1000")}};
    std::vector<Element> faces;
    std::vector<Element> empty;
    // A face with a layer but no sites. It must still take up the first panel, so that the face
    // with the clip art becomes panel 1.
    empty.push_back(Layer(0, 0, {}));
    faces.push_back(Face(0, At(190, 500, 2625, 1000), std::move(empty)));
    std::vector<Element> sites;
    sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
    std::vector<Element> layers;
    layers.push_back(Layer(0, 0, std::move(sites)));
    faces.push_back(Face(1, At(190, 500, 2625, 1000), std::move(layers)));
    document.canvases.push_back(Canvas(0, At(0, 0, 8500, 11000), std::move(faces)));

    const Converted converted = Convert(document);
    ASSERT_TRUE(converted.model);
    ASSERT_EQ(converted.model->GetPanelCount(), 2u);
    EXPECT_TRUE(Sites(*converted.model, 0).empty()); // the first face, without sites, stays blank
    const SPanel::PanelStruct& panel = converted.model->GetPanel(1)->GetPanelStruct();
    // Worked at 256 to 1000: the width 2625 gives 672, the left offset 190 gives 48.64, rounded to
    // 49, and the top offset 500 gives 128.
    EXPECT_EQ(panel.layoutWidth, 672);
    EXPECT_EQ(panel.labelSpec.numberAcross, 3);
    EXPECT_EQ(panel.labelSpec.numberDown, 10);
    EXPECT_EQ(panel.labelSpec.leftMargin, 49);
    // The right margin mirrors the left one and is not measured from the paper. Three labels leave
    // 8500 - 190 - 2 * 2750 - 2625 = 185 units on the right, which would round to 47.
    EXPECT_EQ(panel.labelSpec.rightMargin, 49);
    EXPECT_EQ(panel.labelSpec.topMargin, 128);
    // The pitch fields hold the gap between neighbours. Across, that is 2750 - 2625 = 125 units,
    // or 32 native ones; down, 1000 - 1000 leaves 0.
    EXPECT_EQ(panel.labelSpec.horizPitch, 32);
    EXPECT_EQ(panel.labelSpec.vertPitch, 0);
    EXPECT_EQ(Sites(*converted.model, 1).size(), 1u);

    document.description = QStringLiteral("Type=postcard");
    document.canvases.front() = Canvas(0,
                                       At(0, 0, 8500, 11000,
                                          {{QStringLiteral("topmargin"), QStringLiteral("500")},
                                           {QStringLiteral("leftmargin"), QStringLiteral("250")}}),
                                       {});
    std::vector<Element> postcardFaces;
    std::vector<Element> postcardLayers;
    postcardLayers.push_back(Layer(0, 0, {}));
    postcardFaces.push_back(Face(0, At(0, 0, 5500, 4250), std::move(postcardLayers)));
    // Here the face stands at 0, 0, so the margins cannot come from its position as they do for a
    // label. They have to be the canvas's own: topmargin 500 becomes 128 and leftmargin 250
    // becomes 64. The face's width of 5500 becomes the multi width, 1408.
    document.canvases.front() = Canvas(0,
                                       At(0, 0, 8500, 11000,
                                          {{QStringLiteral("topmargin"), QStringLiteral("500")},
                                           {QStringLiteral("leftmargin"), QStringLiteral("250")}}),
                                       std::move(postcardFaces));
    const Converted postcard = Convert(document);
    ASSERT_TRUE(postcard.model);
    EXPECT_EQ(postcard.model->GetPanel(0)->GetPanelStruct().labelSpec.topMargin, 128);
    EXPECT_EQ(postcard.model->GetPanel(0)->GetPanelStruct().labelSpec.leftMargin, 64);
    EXPECT_EQ(postcard.model->GetMultiWidth(), 1408);
}

// Builds a card on one canvas. The fold count goes into the document header, while the layout is
// repeated on each face as "resourceid". "travid" gives a face its place in the card, counted from
// 1.
corvane::Document Card(int folds, int layout, int faceCount = 4)
{
    corvane::Document document;
    document.description = QStringLiteral("Type=card");
    document.header.emplace_back(QStringLiteral("numfolds"), QString::number(folds));
    std::vector<Element> faces;
    for (int i = 0; i < faceCount; ++i) {
        // Faces stand in a different order than their places in the card.
        const int place = (i + 2) % faceCount;
        std::vector<Element> sites;
        sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
        std::vector<Element> layers;
        layers.push_back(Layer(0, 0, std::move(sites)));
        // With four faces, i = 0, 1, 2, 3 get the places 2, 3, 0, 1 and so the widths 5200, 5300,
        // 5000, 5100. Because the width tells the place, a converter that kept the document's
        // order would show up in the panel widths.
        faces.push_back(Face(i,
                             At(0, 0, 5000 + 100 * place, 7000,
                                {{QStringLiteral("travid"), QString::number(place + 1)},
                                 {QStringLiteral("resourceid"), QString::number(layout)}}),
                             std::move(layers)));
    }
    document.canvases.push_back(Canvas(0, At(0, 0, 11000, 8500), std::move(faces)));
    return document;
}

TEST_F(CorvaneImportTest, CardsTakeTheirFoldAndFacesInCardOrder)
{
    struct Case
    {
        int folds;
        int layout;
        int cardType; // -1: not converted
    };
    // The native card type depends on the fold count and the layout together: layout 1 is a type 4
    // card with two folds and is refused with three. Several layouts may share a type, as 1 and 5
    // do. The rows with -1 are pairs that must be refused and not guessed at.
    const Case cases[] = {{2, 1, 4}, {2, 5, 4},  {2, 6, 5},  {2, 10, 5}, {2, 9, -1},  {4, 3, 0},
                          {4, 8, 3}, {4, 12, 1}, {4, 20, 2}, {4, 9, -1}, {4, 21, -1}, {3, 1, -1}};
    for (const Case& c : cases) {
        const Converted converted = Convert(Card(c.folds, c.layout));
        EXPECT_EQ(bool(converted.model), c.cardType >= 0) << c.folds << " " << c.layout;
        if (!converted.model)
            continue;
        // The cast is to a reference, so a model of another class throws and fails the test and is
        // never read through a null pointer.
        EXPECT_EQ(dynamic_cast<dm_MWModelGreeting&>(*converted.model).GetCardType(), c.cardType);
        ASSERT_EQ(converted.model->GetPanelCount(), 4u);
        // The widths have to rise with the panel number, 1280, 1306, 1331 and 1357, although the
        // faces stand in the document in the order 2, 3, 0, 1. That proves the sorting by
        // "travid".
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(converted.model->GetPanel(i)->GetPanelStruct().layoutWidth,
                      uint16_t(std::lround(256.0 * (5000 + 100 * i) / 1000)));
    }
    // Four folds with layout 3 is accepted above with four faces, so the fifth face is the only
    // reason left for refusing this card.
    EXPECT_FALSE(Convert(Card(4, 3, 5)).model);
}

// Classification is tested directly on a node, without an importer. The kind depends on the
// element's tag, its properties and the content object it holds, and each group of checks varies
// one of these.
TEST_F(CorvaneImportTest, SitesAreClassifiedByElementAndContent)
{
    ErrorLogCapture log;
    corvane::Document document = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
    // Puts the site into the single layer of a fresh page and reads it back from a file, so the
    // classifier sees parsed XML as in a real conversion. The references go into a list under the
    // root, which is where content given by reference is looked up.
    const auto classify = [&](Element site, std::vector<Element> references = {}) {
        corvane::Document one = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
        Element list{QStringLiteral("ReferenceObject"), {}, {}, std::move(references)};
        one.rootExtras.push_back(std::move(list));
        // This walks from the canvas to its face to its layer. In each object the last child holds
        // the owned objects, so back() enters that holder and front() takes the first object in
        // it.
        one.canvases.front()
            .children.back()
            .children.front()
            .children.back()
            .children.front()
            .children.back()
            .children.push_back(site);
        auto read = cxd_Document::Create(makeFile(QStringLiteral("classify.cvx"), one.Xml()));
        return cxd_SiteType::GetSiteType(
            cxd_PersistentObject(read->NodeForXPath(QStringLiteral("//ID_LAYER/Aggregations/*"), 0)));
    };
    const auto photoSite = [](int subtype, const QString& link = QStringLiteral("Animals\\cat.eps")) {
        return corvane::Object(QStringLiteral("ID_PHOTOSITE"), 0,
                               {{QStringLiteral("subtype"), QString::number(subtype)}},
                               {GraphicContent(2, link)});
    };
    const auto graphicSite = [](int graphicType, bool canSkew, int subtype) {
        return Site(0,
                    {{QStringLiteral("canskew"), canSkew ? QStringLiteral("1") : QStringLiteral("0")},
                     {QStringLiteral("subtype"), QString::number(subtype)}},
                    GraphicContent(graphicType, QStringLiteral("Animals\\cat.eps")));
    };
    // Content type 2 is ambiguous on an ordinary site, and these three rows settle it. A site that
    // cannot skew is a photo graphic; one that can is a photo with subtype 16 and a plain graphic
    // with subtype 3.
    EXPECT_EQ(classify(graphicSite(2, false, 3)), cxd_SiteType::kPhotoGraphic);
    EXPECT_EQ(classify(graphicSite(2, true, 16)), cxd_SiteType::kPhoto);
    EXPECT_EQ(classify(graphicSite(2, true, 3)), cxd_SiteType::kGraphic);
    EXPECT_EQ(classify(graphicSite(3, true, 0)), cxd_SiteType::kGraphicBackground);
    EXPECT_EQ(classify(graphicSite(4, true, 0)), cxd_SiteType::kGraphicBasicShape);
    EXPECT_EQ(classify(graphicSite(5, true, 0)), cxd_SiteType::kGraphicSymbol);
    EXPECT_EQ(classify(graphicSite(6, true, 0)), cxd_SiteType::kGraphicFill);
    EXPECT_EQ(classify(graphicSite(7, true, 0)), cxd_SiteType::kUnknown);
    // The subtype is 0 here, so the "Placeholders" folder in the link is what marks the
    // placeholder. The next row reaches the same kind through subtype 17 with an ordinary link.
    EXPECT_EQ(classify(photoSite(0, QStringLiteral("My Images\\Placeholders\\face.jpg"))),
              cxd_SiteType::kPhotoPlaceholder);
    EXPECT_EQ(classify(photoSite(17)), cxd_SiteType::kPhotoPlaceholder);
    EXPECT_EQ(classify(photoSite(15)), cxd_SiteType::kPhotoFrame);
    // Emptying the log first makes the count below cover one call only. A photo site of the
    // unfamiliar subtype 5 is still taken as a photo, but the classifier must log that once.
    log.take();
    EXPECT_EQ(classify(photoSite(5)), cxd_SiteType::kPhoto);
    EXPECT_EQ(countFrom(log, "cxd_SiteType"), 1u);
    EXPECT_EQ(classify(Site(0, {}, corvane::TextContent({}))), cxd_SiteType::kTitleText);
    EXPECT_EQ(classify(Site(0, {}, corvane::Object(QStringLiteral("ID_PUBLISHING_OBJ_PROXY"), 0, {}))),
              cxd_SiteType::kBodyText);
    EXPECT_EQ(classify(Calendar(0)), cxd_SiteType::kCalendar);
    EXPECT_EQ(classify(corvane::Object(QStringLiteral("ID_PLACEHOLDERSITE"), 0,
                                       {{QStringLiteral("visible"), QStringLiteral("0")}})),
              cxd_SiteType::kPlaceholderInvisible);
    EXPECT_EQ(classify(corvane::Object(QStringLiteral("ID_GROUPSITE"), 0, {})), cxd_SiteType::kGroup);

    // Two content objects make a site of no known kind.
    Element two = Site(0, {}, corvane::TextContent({}));
    two.children.back().children.push_back(corvane::TextContent({}));
    EXPECT_EQ(classify(two), cxd_SiteType::kUnknown);

    // Content given by reference, its type attribute in any case.
    Element reference{QStringLiteral("ID_TEXT_OBJ"),
                      {{QStringLiteral("Type"), QStringLiteral("referencenode")},
                       {QStringLiteral("Index"), QStringLiteral("7")}},
                      {},
                      {}};
    // The list holds a graphic and a text object that both carry index 7, with the graphic first.
    // The reference must be matched on tag and index together; going by the index alone would find
    // the graphic and give the wrong kind.
    Element referring = corvane::Object(QStringLiteral("ID_SITE"), 0, {}, {reference});
    std::vector<Element> targets;
    targets.push_back(corvane::Object(QStringLiteral("ID_GRAPHIC_OBJ"), 7,
                                      {{QStringLiteral("graphictype"), QStringLiteral("1")}}));
    targets.push_back(corvane::Object(QStringLiteral("ID_TEXT_OBJ"), 7, {}));
    EXPECT_EQ(classify(referring, std::move(targets)), cxd_SiteType::kTitleText);
    // A reference naming what the list lacks, with characters that would break a query built of it.
    Element quoted{QStringLiteral("ID_TEXT_OBJ"),
                   {{QStringLiteral("Type"), QStringLiteral("ReferenceNode")},
                    {QStringLiteral("Index"), QStringLiteral("1' or '1'='1")}},
                   {},
                   {}};
    // The list does hold a text object. Pasted between quotes in a query, the index would read '1'
    // or '1'='1', match that object and turn the site into title text. Compared as a plain value
    // it matches nothing, so the kind stays unknown.
    EXPECT_EQ(
        classify(corvane::Object(QStringLiteral("ID_SITE"), 0, {}, {quoted}), {corvane::TextContent({})}),
        cxd_SiteType::kUnknown);

    // An art border owns two objects, the border and a photo site. Unlike the ordinary site with
    // two contents above, that is its regular form, and the frame kind of the inner photo site
    // gives the whole its kind.
    Element border =
        corvane::Object(QStringLiteral("ID_ARTBORDERSITE"), 0, {},
                        {corvane::Object(QStringLiteral("ID_ARTBORDER_OBJ"), 0, {}), photoSite(15)});
    EXPECT_EQ(classify(border), cxd_SiteType::kArtborderPhotoFrame);
    // A number outside the named kinds must still give a printable name, since the name is used in
    // log lines.
    EXPECT_EQ(cxd_SiteType::SiteTypeAsString(25), QStringLiteral("kUnknown"));
}

TEST_F(CorvaneImportTest, LayersDecideWhatIsImportedAndHow)
{
    struct Case
    {
        int subtype;
        Properties more;
        int layerType;
        bool imported;
        bool alterable;
        bool hidden;
    };
    // Three outcomes are covered. Sites of a locked layer are imported but cannot be altered,
    // whether the lock comes from subtype 200 or 204 or from the "locked" property. A layer with
    // "visible" 0 is imported with its sites hidden. Subtypes 202, 203 and 206 leave their sites
    // out altogether.
    const Case cases[] = {
        {0, {}, cxd_LayerType::kSitesLayer, true, true, false},
        {205, {}, cxd_LayerType::kSitesLayer, true, true, false},
        {200, {}, cxd_LayerType::kLockedSitesLayer, true, false, false},
        {204, {}, cxd_LayerType::kLockedSitesLayer, true, false, false},
        {0,
         {{QStringLiteral("locked"), QStringLiteral("1")}},
         cxd_LayerType::kSitesLayer,
         true,
         false,
         false},
        {0, {{QStringLiteral("visible"), QStringLiteral("0")}}, cxd_LayerType::kSitesLayer, true, true, true},
        {202, {}, cxd_LayerType::kHiddenLayer, false, true, false},
        {203, {}, cxd_LayerType::kBackgroundLayer, false, true, false},
        {206, {}, cxd_LayerType::kUnknownLayer, false, true, false},
    };
    for (const Case& c : cases) {
        corvane::Document document = corvane::OnePage(QStringLiteral("Type=singlepage"), {});
        std::vector<Element> sites;
        sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
        Element& face = document.canvases.front().children.back().children.front();
        // The page comes with an empty layer of its own. It is removed first, so the layer under
        // test is the only one on the face.
        face.children.back().children = {};
        face.children.back().children.push_back(Layer(0, c.subtype, std::move(sites), c.more));
        const Converted converted = Convert(document);
        ASSERT_TRUE(converted.model) << c.subtype;
        const SPanel::SiteList& list = Sites(*converted.model);
        ASSERT_EQ(list.size(), c.imported ? 1u : 0u) << c.subtype;
        // The two flags are read from the site, so they mean something only for imported layers.
        // In the other rows their values are fillers.
        if (c.imported) {
            EXPECT_EQ(list.front()->IsAlterable(), c.alterable) << c.subtype;
            EXPECT_EQ(list.front()->IsHidden(), c.hidden) << c.subtype;
        }
    }
}

// Links are tried as written and then with other extensions, but only for files that really lie
// within the clip-art folder.
TEST_F(CorvaneImportTest, GraphicsComeFromTheClipArtFolder)
{
    cxd_GraphicSiteImporter importer(
        cxd_SiteType::kGraphic,
        *cxd_Document::Create(makeFile(QStringLiteral("empty.cvx"), "<MWDocumentRoot/>")),
        *dm_MWModelRegistry::TheRegistry().MakeModel(dm_MWModelRegistry::FourCharCode("MWSN"), 2, QString()),
        mGraphics);
    // This file lies next to the clip-art folder, not in it. It is offered to the lookup in two
    // ways: by links that climb out with "..", and by a symbolic link inside the folder. It exists
    // and is a valid picture, so an empty answer must come from its place and not from a failed
    // read.
    const QString outside = mFolder.filePath(QStringLiteral("secret.png"));
    QFile::copy(mGraphics + QStringLiteral("/Shapes/star.png"), outside);
    QFile::link(outside, mGraphics + QStringLiteral("/Shapes/linked.png"));
    struct Case
    {
        const char* link;
        const char* found; // relative to the folder; empty: none
    };
    // The exact name wins over a guessed extension: "Shapes\star" finds the file without one
    // although star.png lies beside it. "tabby.wmf" falls back to the .png and "ring" to the .jpg.
    // "Shapes" names a folder, which exists but is no graphic.
    const Case cases[] = {
        {"Animals\\Cats\\tabby.wmf", "/Animals/Cats/tabby.png"},
        {"Animals\\cat.eps", "/Animals/cat.eps"},
        {"Shapes\\star", "/Shapes/star"},
        {"Shapes\\ring", "/Shapes/ring.jpg"},
        {"Shapes\\missing.eps", ""},
        {"..\\secret.png", ""},
        {"Shapes\\..\\..\\secret.png", ""},
        {"Shapes\\linked.png", ""},
        {"Shapes", ""},
    };
    for (const Case& c : cases) {
        const QString path = importer.LocateGraphicPathFromCorvaneLink(QString::fromLatin1(c.link));
        EXPECT_EQ(path.isEmpty() ? QString() : path.mid(mGraphics.size()), QString::fromLatin1(c.found))
            << c.link;
    }
}

// Each kind of graphic content, placed in the same frame with the same picture, must become its
// native site kind with matching status bits and, for the basic shapes, a fixed category.
TEST_F(CorvaneImportTest, GraphicKindsBecomeTheirNativeSites)
{
    struct Case
    {
        int graphicType;
        Properties site;
        // Null for the rows that use an ordinary site. A lambda without captures converts to this
        // plain function pointer, so the photo frame can supply a different element.
        Element (*make)(int, const QString&);
        uint16_t kind;
        uint16_t category; // 0: from the file
        uint16_t status;
    };
    // The index is ignored, as each row has a single site. The placement type must be given here:
    // the rectangle default belongs to Site and this element is made with Object, which adds none.
    const auto photoFrame = [](int, const QString& link) {
        return corvane::Object(QStringLiteral("ID_PHOTOSITE"), 0,
                               At(1000, 1000, 2000, 1000,
                                  {{QStringLiteral("subtype"), QStringLiteral("15")},
                                   {QStringLiteral("placementtype"), QStringLiteral("32768")}}),
                               {GraphicContent(2, link)});
    };
    const Case cases[] = {
        {1, {}, nullptr, SSite::kGraphicKind, 0, 0},
        {3, {}, nullptr, SSite::kGraphicKind, 0, 16},
        {4, {}, nullptr, SSite::kBasicShapeKind, 24, 6},
        {5, {}, nullptr, SSite::kBasicShapeKind, 18, 4},
        {6, {}, nullptr, SSite::kFillKind, 0, 0},
        {2, {{QStringLiteral("canskew"), QStringLiteral("0")}}, nullptr, SSite::kGraphicKind, 0, 0},
        {0, {}, photoFrame, SSite::kPhotoFrameKind, 0, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphicType);
        std::vector<Element> sites;
        const QString link = QStringLiteral("Shapes\\star.png");
        if (c.make)
            sites.push_back(c.make(0, link));
        else
            sites.push_back(Site(0, At(1000, 1000, 2000, 1000, c.site),
                                 GraphicContent(c.graphicType, link,
                                                {{QStringLiteral("graphicname"), QStringLiteral("Star")}})));
        const Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
        ASSERT_TRUE(converted.model);
        ASSERT_EQ(Sites(*converted.model).size(), 1u) << converted.notes.join(u'\n').toStdString();
        SSite& site = *Sites(*converted.model).front();
        EXPECT_EQ(site.Kind(), c.kind);
        if (c.kind != SSite::kFillKind) {
            EXPECT_EQ(site.GetGraphic().GraphicFile(), "/Shapes/star.png");
            // The name comes from "graphicname" when the content has one. The photo frame's
            // content has none, so the file's base name "star" takes its place.
            EXPECT_EQ(site.GetGraphic().GraphicName(), c.make ? "star" : "Star");
        }
        if (c.category) {
            EXPECT_EQ(site.GetGraphic().category, c.category);
        }
        // The table lists the status without the bitmap and default-colour bits, so both are
        // masked out before the comparison.
        EXPECT_EQ(site.GetSiteStruct().internalStatus & ~(SSite::kBitmapGraphic | SSite::kDefaultColors),
                  c.status);
        // Worked on the 8000 by 8000 page: the width 2000 gives 512. The pivot is the frame's
        // centre measured from the page's centre, so (2000, 1500) - (4000, 4000) = (-2000, -2500),
        // or (-512, -640) in native units.
        EXPECT_EQ(site.GetSiteStruct().placement.length, 512);
        EXPECT_EQ(site.GetSiteStruct().placement.pivot, (APoint{-512, -640}));
        if (auto* frame = dynamic_cast<SSitePhotoFrame*>(&site)) {
            EXPECT_EQ(frame->GetPhotoPlacement(), PhotoPlacement());
        }
    }

    // A graphic whose file is nowhere is left out, and the person is told.
    std::vector<Element> missing;
    // The missing file comes first, which shows that one lost graphic does not stop the sites
    // after it. The note quotes the link as the document wrote it, backslashes included.
    missing.push_back(Clipart(0, QStringLiteral("Animals\\dog.eps")));
    missing.push_back(Clipart(1, QStringLiteral("Animals\\cat.eps")));
    const Converted converted =
        Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(missing)));
    ASSERT_TRUE(converted.model);
    EXPECT_EQ(Sites(*converted.model).size(), 1u);
    ASSERT_EQ(converted.notes.size(), 1);
    EXPECT_TRUE(converted.notes.front().contains(QStringLiteral("Animals\\dog.eps")));
}

TEST_F(CorvaneImportTest, PlacementsAlignmentAndShapesConvert)
{
    // Converts a page with this one site and returns its native struct by value, so the model may
    // go when the lambda ends. A site that was left out comes back zeroed, and the checks that
    // follow then fail without a crash.
    const auto convertOne = [&](Properties properties, Properties content = {}) {
        std::vector<Element> sites;
        sites.push_back(Site(0, properties, GraphicContent(1, QStringLiteral("Animals\\cat.eps"), content)));
        const Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
        EXPECT_TRUE(converted.model);
        return converted.model && !Sites(*converted.model).empty()
                   ? Sites(*converted.model).front()->GetSiteStruct()
                   : SiteStruct::Zeroed();
    };
    const SiteStruct rotated =
        convertOne(At(1000, 1000, 2000, 1000, {{QStringLiteral("rotationangle"), N(std::numbers::pi / 2)}}));
    // Rotation must not change the frame itself: length and breadth are not swapped and the centre
    // stays where an unrotated frame has it. Only the angle changes, a quarter turn being 16384, a
    // quarter of 65536.
    EXPECT_EQ(rotated.placement.length, 512);
    EXPECT_EQ(rotated.placement.breadth, 256);
    EXPECT_EQ(rotated.placement.pivot, (APoint{-512, -640}));
    EXPECT_EQ(rotated.placement.baselineAngle, 16384);
    EXPECT_EQ(rotated.placement.xStretch, 4096);
    EXPECT_EQ(rotated.placement.type, Placement::kRectangle);

    const SiteStruct arc = convertOne(At(
        1000, 1500, 1000, 1500,
        {{QStringLiteral("placementtype"), N(0x8001)}, {QStringLiteral("skewangle"), N(std::numbers::pi)}}));
    EXPECT_EQ(arc.placement.type, Placement::kClockwiseArc);
    // For an arc the numbers read width and height as the inner and outer radius. The breadth is
    // their difference, 500 units or 128. The length is the middle radius, 1250 units or 320,
    // times the angle pi, which gives 1005.31. The whole part is the length, and the rest, 0.31 *
    // 256 = 79.3, is the length fraction 79.
    EXPECT_EQ(arc.placement.breadth, 128);
    EXPECT_EQ(arc.placement.length, 1005);
    EXPECT_EQ(arc.placement.lengthFraction, 79);
    // An arc's position is already its centre, so no half width or height is added: (1000, 1500)
    // becomes (256, 384), less the page's half of 1024.
    EXPECT_EQ(arc.placement.pivot, (APoint{256 - 1024, 384 - 1024}));
    EXPECT_EQ(convertOne(At(0, 0, 10, 10, {{QStringLiteral("placementtype"), N(0x8002)}})).placement.type,
              Placement::kCounterclockwiseArc);

    struct AlignmentCase
    {
        Properties site;
        Properties content;
        uint8_t alignment;
    };
    // The native byte packs both directions into one value. The third row puts
    // "horizontaljustified" on the content object and not on the site, which is why a case has two
    // property lists. A vertical alignment outside the known range gives 255, the same as a site
    // with no alignment at all.
    const AlignmentCase alignments[] = {
        {{{QStringLiteral("verticalalignment"), N(2)}, {QStringLiteral("horizontalalignment"), N(3)}},
         {},
         0x12},
        {{{QStringLiteral("horizontalstretching"), N(1)}, {QStringLiteral("verticalstretching"), N(1)}},
         {},
         0x54},
        {{{QStringLiteral("horizontalalignment"), N(4)}, {QStringLiteral("verticalalignment"), N(1)}},
         {{QStringLiteral("horizontaljustified"), N(2)}},
         0x40},
        {{{QStringLiteral("verticalalignment"), N(7)}}, {}, 255},
        {{}, {}, 0xFF},
    };
    for (const AlignmentCase& c : alignments)
        EXPECT_EQ(convertOne(At(0, 0, 10, 10, c.site), c.content).alignment, c.alignment);

    // The effect identifier is looked up only together with a placement type for shaped text, here
    // 0x9000. The two identifiers below are in lower and upper case, so the comparison must ignore
    // case.
    const auto shape = [&](const char* identifier) {
        return convertOne(At(0, 0, 10, 10,
                             {{QStringLiteral("placementtype"), N(0x9000)},
                              {QStringLiteral("shapeeffectid"), QString::fromLatin1(identifier)}}))
            .shapeId;
    };
    EXPECT_EQ(shape("6571ff5e-c1a5-11d2-b40d-00105a272d2a"), 16); // ARCHUP
    EXPECT_EQ(shape("6571FF6E-C1A5-11D2-B40D-00105A272D2A"), 32); // VASE
    // The capture starts only now, so the count covers the one effect that has no native shape. It
    // falls back to shape 0 and is logged once, while the site itself is still imported.
    ErrorLogCapture log;
    EXPECT_EQ(shape(cxd_EffectId::ID_SHAPEEFFECT_ROUND), 0);
    EXPECT_EQ(countFrom(log, "cxd_EffectId"), 1u);

    // A placement type without its converted bit, or of another shape, leaves the site out.
    for (int type : {0x0000, 0x8003}) {
        std::vector<Element> sites;
        sites.push_back(Site(0, At(0, 0, 10, 10, {{QStringLiteral("placementtype"), N(type)}}),
                             GraphicContent(1, QStringLiteral("Animals\\cat.eps"))));
        const Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites)));
        ASSERT_TRUE(converted.model);
        EXPECT_TRUE(Sites(*converted.model).empty()) << type;
    }
}

Element Group(int index, Properties frame, std::vector<Element> members)
{
    return corvane::Object(QStringLiteral("ID_GROUPSITE"), index, frame, std::move(members));
}

// The members of a group are laid out in its original size, here 1000 by 500, and the group shows
// them at 2000 by 1000, so everything inside doubles. The placement type must stay the last
// property, because a later test replaces it through back().
Properties GroupFrame()
{
    return At(1000, 1000, 2000, 1000,
              {{QStringLiteral("originalwidth"), N(1000)},
               {QStringLiteral("originalheight"), N(500)},
               {QStringLiteral("placementtype"), N(0x8000)}});
}

TEST_F(CorvaneImportTest, GroupsComeBeforeTheirMembersInTheirFrame)
{
    ErrorLogCapture log;
    std::vector<Element> members;
    // The members stand in the document as Index 2, 1, 0, so the order of the result shows whether
    // they are sorted by Index. The calendar in the middle has to drop out without disturbing its
    // neighbours.
    members.push_back(Site(2, At(0, 0, 500, 250), GraphicContent(1, QStringLiteral("Shapes\\star.png"))));
    members.push_back(Calendar(1));
    members.push_back(Site(0, At(500, 250, 500, 250), GraphicContent(1, QStringLiteral("Animals\\cat.eps"))));
    std::vector<Element> sites;
    sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
    sites.push_back(Clipart(1, QStringLiteral("Animals\\cat.eps")));
    sites.push_back(Group(2, GroupFrame(), std::move(members)));
    const Converted converted =
        Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
    ASSERT_TRUE(converted.model);
    const SPanel::SiteList& list = Sites(*converted.model);
    // Groups and members share one flat list: two clip arts, the group and its two surviving
    // members make five. The group stands third, right before the members it counts.
    ASSERT_EQ(list.size(), 5u);
    auto site = std::next(list.begin(), 2);
    auto& group = dynamic_cast<SSiteGroup&>(**site);
    // The count has to be of imported members, not of the three in the document. It tells how many
    // of the following sites belong to the group, so counting the calendar would draw a stranger
    // in.
    EXPECT_EQ(group.GroupCount(), 2);
    EXPECT_EQ(group.GetSiteStruct().internalStatus, 0x400);
    EXPECT_EQ(group.GetSiteStruct().placement.length, 512);
    EXPECT_EQ(group.GetSiteStruct().placement.pivot, (APoint{-512, -640}));
    SSite& first = **++site; // Index 0 comes first
    SSite& second = **++site;
    EXPECT_TRUE(first.IsMemberOfGroup());
    EXPECT_TRUE(second.IsMemberOfGroup());
    EXPECT_EQ(first.GetGraphic().GraphicFile(), "/Animals/cat.eps");
    // The members were laid out in the group's original frame (1000 x 500) and stretched with it.
    EXPECT_EQ(first.GetSiteStruct().placement.length, 256);
    // The member's height of 250 is doubled by the group to 500 units, which gives 128. The other
    // member's width goes from 500 to 1000 and gives 256.
    EXPECT_EQ(second.GetSiteStruct().placement.breadth, 128);
    bool calendarNamed = false;
    for (const std::string& line : log.lines())
        calendarNamed |= line.find("Not importing kCalendar<ID_CALENDARSITE,{") != std::string::npos;
    EXPECT_TRUE(calendarNamed);
    ASSERT_EQ(converted.notes.size(), 1);
    EXPECT_TRUE(converted.notes.front().contains(QStringLiteral("calendar")));
}

TEST_F(CorvaneImportTest, GroupsThatCannotBeMadeTakeTheirMembersAlong)
{
    std::vector<Element> members;
    members.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
    Properties frame = GroupFrame();
    // The last property is the placement type, so this takes away the bit 0x8000 that marks a
    // converted placement. The group then cannot be built, and its member must go with it and not
    // land on the page at a position meant for the group's frame.
    frame.back().second = N(0); // no converted placement
    std::vector<Element> sites;
    sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
    sites.push_back(Group(1, frame, std::move(members)));
    sites.push_back(Group(2, GroupFrame(), {}));
    const Converted converted =
        Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites)));
    ASSERT_TRUE(converted.model);
    const SPanel::SiteList& list = Sites(*converted.model);
    // What remains is the first clip art and the empty group. A group without members is still a
    // valid site, with a count of 0.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->Kind(), SSite::kGraphicKind);
    EXPECT_EQ(dynamic_cast<SSiteGroup&>(*list.back()).GroupCount(), 0);

    // Nested groups: the outer count holds the inner group and its members.
    std::vector<Element> inner;
    inner.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
    inner.push_back(Clipart(1, QStringLiteral("Animals\\cat.eps")));
    std::vector<Element> outer;
    outer.push_back(Group(0, GroupFrame(), std::move(inner)));
    outer.push_back(Clipart(1, QStringLiteral("Animals\\cat.eps")));
    std::vector<Element> nested;
    nested.push_back(Group(0, GroupFrame(), std::move(outer)));
    const Converted two = Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(nested)));
    ASSERT_TRUE(two.model);
    const SPanel::SiteList& sitesTwo = Sites(*two.model);
    // The list runs outer group, inner group, its two clip arts, then the outer group's own clip
    // art. The outer count is therefore 4, every site that follows it, while the inner count is 2.
    ASSERT_EQ(sitesTwo.size(), 5u);
    EXPECT_EQ(dynamic_cast<SSiteGroup&>(*sitesTwo.front()).GroupCount(), 4);
    EXPECT_FALSE(sitesTwo.front()->IsMemberOfGroup());
    const SSite& innerGroup = **std::next(sitesTwo.begin());
    EXPECT_EQ(dynamic_cast<const SSiteGroup&>(innerGroup).GroupCount(), 2);
    EXPECT_TRUE(innerGroup.IsMemberOfGroup());
}

TEST_F(CorvaneImportTest, GroupNestingIsCapped)
{
    // The loop wraps the group 199 times, which makes 200 levels, far more than the cap is meant
    // to let through. Each pass copies the tree built so far, because an initialiser list cannot
    // be moved from.
    Element group = Group(0, GroupFrame(), {});
    for (int depth = 1; depth < 200; ++depth)
        group = Group(0, GroupFrame(), {group});
    std::vector<Element> sites;
    sites.push_back(group);
    sites.push_back(Clipart(1, QStringLiteral("Animals\\cat.eps")));
    const Converted converted =
        Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites)));
    ASSERT_TRUE(converted.model);
    // The groups above the cap keep the levels that fit; the site after them follows.
    const SPanel::SiteList& list = Sites(*converted.model);
    // Each level that fits adds one group, and the clip art after them adds the last site. If the
    // cap dropped the whole tree, only one site would be left. The cut must also be told to the
    // person in a note.
    EXPECT_EQ(list.size(), std::size_t(cxd_GroupSiteImporter::kMaxNesting) + 1);
    EXPECT_EQ(list.back()->Kind(), SSite::kGraphicKind);
    EXPECT_FALSE(converted.notes.isEmpty());
}

TEST_F(CorvaneImportTest, GroupPlacementsFollowTheFrames)
{
    // The same conversion is checked without a document. 2048 is the 8000-unit page in native
    // units, and the last two numbers are the document's and the native units. The outer frame
    // gives (-512, -640) as it did for the ordinary sites above.
    const Placement to =
        cxd_GroupSiteImporter::ConstructPlacement(1000, 1000, 2000, 1000, 0, 0, 0, 0, 2048, 2048, 1000, 256);
    EXPECT_EQ(to.length, 512);
    EXPECT_EQ(to.breadth, 256);
    EXPECT_EQ(to.pivot, (APoint{-512, -640}));
    // The group's original frame, placed at the page's origin. Its centre (500, 250) becomes (128,
    // 64), and less the half page of 1024 that is (-896, -960). Against the outer frame this gives
    // the members their factor of 2.
    const Placement from =
        cxd_GroupSiteImporter::ConstructPlacement(0, 0, 1000, 500, 0, 0, 0, 0, 2048, 2048, 1000, 256);
    EXPECT_EQ(from.length, 256);
    EXPECT_EQ(from.breadth, 128);
    EXPECT_EQ(from.pivot, (APoint{-896, -960}));
    EXPECT_EQ(from.type, Placement::kRectangle);
    EXPECT_EQ(from.xStretch, 4096);
    ErrorLogCapture log;
    // Zero document units cannot be divided by, so the result is an empty placement of type 0,
    // with one line in the log.
    const Placement none = cxd_GroupSiteImporter::ConstructPlacement(1, 1, 1, 1, 0, 0, 0, 0, 10, 10, 0, 256);
    EXPECT_EQ(none.length, 0);
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(log.count(), 1u);
}

// Takes the whole road: conversion into a native file that is written, read back through the
// registry, and then the same source opened directly through the registry.
TEST_F(CorvaneImportTest, ConvertedDocumentsOpenAsNativeProjects)
{
    std::vector<Element> sites;
    sites.push_back(Clipart(0, QStringLiteral("Animals\\cat.eps")));
    sites.push_back(Calendar(1));
    const QString source =
        makeFile(QStringLiteral("poster.cvx"),
                 corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites)).Xml());
    const ds_ImportNotes::Scope notes;
    // The asked name ends in .xyz, but the result must be poster.plwx: the converter keeps the
    // folder and base name and sets its own extension. The returned address is therefore the one
    // to open, not the one passed in.
    const QUrl native = cxd_Conversion::ConvertToNativeFile(
        QUrl::fromLocalFile(source), QUrl::fromLocalFile(mFolder.filePath(QStringLiteral("poster.xyz"))), 0,
        mGraphics);
    ASSERT_EQ(native.toLocalFile(), mFolder.filePath(QStringLiteral("poster.plwx")));
    EXPECT_EQ(notes.Notes().size(), 1);
    // A copy converted into the temporary folder is private, whatever the umask.
    const QUrl temporary =
        cxd_Conversion::ConvertToNativeFile(QUrl::fromLocalFile(source), QUrl(), 0, mGraphics);
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_EQ(pwtest::fileMode(temporary.toLocalFile()), 0600);
    QFile::remove(temporary.toLocalFile());
    const auto reopened = ds_FileRegistry::Instance().MakeModel(native, 0, 2, QString());
    ASSERT_TRUE(reopened);
    ASSERT_EQ(Sites(*reopened).size(), 1u);
    EXPECT_EQ(Sites(*reopened).front()->GetGraphic().GraphicFile(), "/Animals/cat.eps");

    // Opened through the file routing, a sibling document comes back converted, with its notes.
    ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kComplete;
    QStringList opened;
    const auto model =
        ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(source), 0, 2, QString(), &status, &opened);
    ASSERT_TRUE(model);
    EXPECT_EQ(status, ds_FileRegistry::ReadStatus::kPartial);
    EXPECT_EQ(opened.size(), 2); // the calendar, and the clip art the bundle's folder lacks
    EXPECT_EQ(model->GetExProperty(QStringLiteral("searchText"))->toString(),
              QStringLiteral("party balloons"));
}

// This document comes from a fixture file and not from the builder, so it also checks the reader
// against XML the builder did not lay out. It repeats the steps of Convert by hand because that
// helper takes only built documents.
TEST_F(CorvaneImportTest, AWrittenInvitationConverts)
{
    const QByteArray xml =
        pwtest::readFile(pwtest::fixturePath(QStringLiteral("persistence/corvane/party-invitation.cvx")));
    ASSERT_FALSE(xml.isEmpty());
    keepAsFuzzSeed(QStringLiteral("sibling_document"), xml);
    const ds_ImportNotes::Scope notes;
    auto read = cxd_Document::Create(makeFile(QStringLiteral("invitation.cvx"), xml));
    ASSERT_TRUE(read);
    std::unique_ptr<cxd_Importer> importer = cxd_Importer::Create(std::move(read));
    ASSERT_TRUE(importer);
    importer->SetGraphicsFolder(mGraphics);
    const std::unique_ptr<dm_MWModel> model = importer->ConstructModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(cf_String::CreateCFStringFromOSType(model->GetModelType()), QStringLiteral("MWIN"));
    EXPECT_EQ(dynamic_cast<dm_MWModelGreeting&>(*model).GetCardType(), 1);
    ASSERT_EQ(model->GetPanelCount(), 4u);

    // The front: the cat the document refers to by reference, then its title.
    const SPanel::SiteList& front = Sites(*model, 0);
    // Only a lower bound is asserted, as the checks below look at nothing but the first site.
    ASSERT_GE(front.size(), 1u);
    EXPECT_EQ(front.front()->GetGraphic().GraphicName(), "Tabby");
    EXPECT_EQ(front.front()->GetGraphic().GraphicFile(), "/Animals/Cats/tabby.png");
    EXPECT_EQ(front.front()->GetSiteStruct().placement.length, 1152);

    // Inside front: a group of the star (its calendar left out).
    const SPanel::SiteList& inside = Sites(*model, 1);
    ASSERT_EQ(inside.size(), 2u);
    // The group holds a star and a calendar, and the count covers the star alone. The second site
    // in the list is that star, a member and not a neighbour of the group.
    EXPECT_EQ(dynamic_cast<SSiteGroup&>(*inside.front()).GroupCount(), 1);
    EXPECT_EQ(inside.back()->Kind(), SSite::kBasicShapeKind);
    EXPECT_EQ(inside.back()->GetSiteStruct().shapeId, 16);
    EXPECT_EQ(inside.back()->GetGraphic().category, 24);

    // Inside back: a photo frame of the ring, on a locked layer.
    const SPanel::SiteList& back = Sites(*model, 2);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front()->Kind(), SSite::kPhotoFrameKind);
    EXPECT_EQ(back.front()->GetGraphic().GraphicFile(), "/Shapes/ring.jpg");
    EXPECT_FALSE(back.front()->IsAlterable());

    // The back holds only a background layer.
    EXPECT_TRUE(Sites(*model, 3).empty());
    // The panel keeps its size although nothing was imported onto it, so a card always has its
    // four faces.
    EXPECT_EQ(model->GetPanel(3)->GetPanelStruct().layoutWidth, 1408);
    EXPECT_TRUE(notes.Notes().join(u'\n').contains(QStringLiteral("calendar")));
}

} // namespace

namespace {

// A title's text object of the font, size and alignments, plus further properties.
Element Title(int index, const QString& font, int pointSize, int horizontal, Properties more = {},
              Properties site = {{QStringLiteral("coloreffectid"), QStringLiteral("none")}})
{
    // The further properties are appended to the text object, while site goes to the surrounding
    // site. The colour effect "none" is part of the default site list, so a caller that passes its
    // own list must name an effect again, or the title is left out. The frame's height of 3000 is
    // 768 in native units.
    Properties content = {{QStringLiteral("text"), QStringLiteral("Happy Birthday")},
                          {QStringLiteral("fontname"), font},
                          {QStringLiteral("pointsize"), N(pointSize)},
                          {QStringLiteral("horizontalalignment"), N(horizontal)},
                          {QStringLiteral("wordwrap"), QStringLiteral("1")}};
    content.insert(content.end(), more.begin(), more.end());
    return Site(index, At(1000, 1000, 6000, 3000, std::move(site)), corvane::TextContent(content));
}

} // namespace

TEST_F(CorvaneImportTest, TitlesAndPlaceholdersBecomeBodyTexts)
{
    // Takes whichever family the machine lists first. A name written into the test might be
    // missing elsewhere, and a missing family is replaced, which would upset the comparison of the
    // family below.
    const QString font = QFontDatabase::families().value(0);
    ASSERT_FALSE(font.isEmpty());
    struct Case
    {
        Element site;
        bool imported;
        qreal size;
        Qt::Alignment alignment;
        bool bold, italic, underline, placeholder;
    };
    const Properties styled = {{QStringLiteral("bold"), QStringLiteral("1")},
                               {QStringLiteral("italic"), QStringLiteral("1")},
                               {QStringLiteral("underline"), QStringLiteral("1")}};
    // The sizes are three quarters of the document's, rounded to whole points: 48 gives 36, 24
    // gives 18, 16 gives 12, and 30 gives 22.5 and so 23. Three rows must be left out: an unknown
    // alignment 5, a title without a colour effect and a placeholder on an arc.
    Case cases[] = {
        {Title(0, font, 48, 0), true, 36, Qt::AlignLeading, false, false, false, false},
        {Title(0, font, 30, 1, styled), true, 23, Qt::AlignLeft | Qt::AlignAbsolute, true, true, true, false},
        {Title(0, font, 24, 2), true, 18, Qt::AlignRight | Qt::AlignAbsolute, false, false, false, false},
        {Title(0, font, 24, 3), true, 18, Qt::AlignHCenter, false, false, false, false},
        {Title(0, font, 24, 4), true, 18, Qt::AlignJustify, false, false, false, false},
        {Title(0, font, 24, 5), false, 0, {}, false, false, false, false},
        {Title(0, font, 24, 1, {}, {}), false, 0, {}, false, false, false, false},
        {corvane::Object(QStringLiteral("ID_PLACEHOLDERSITE"), 0,
                         At(1000, 1000, 6000, 3000,
                            {{QStringLiteral("text"), QStringLiteral("Your name")},
                             {QStringLiteral("fontname"), font},
                             {QStringLiteral("pointsize"), N(16)},
                             {QStringLiteral("placementtype"), N(0x8000)}})),
         true, 12, Qt::AlignHCenter, false, false, false, true},
        {corvane::Object(QStringLiteral("ID_PLACEHOLDERSITE"), 0,
                         At(1000, 1000, 6000, 3000,
                            {{QStringLiteral("text"), QStringLiteral("On an arc")},
                             {QStringLiteral("fontname"), font},
                             {QStringLiteral("pointsize"), N(16)},
                             {QStringLiteral("placementtype"), N(0x8001)}})),
         false,
         0,
         {},
         false,
         false,
         false,
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << &c - cases);
        std::vector<Element> sites;
        sites.push_back(std::move(c.site));
        const Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
        ASSERT_TRUE(converted.model);
        const SPanel::SiteList& list = Sites(*converted.model);
        ASSERT_EQ(list.size(), c.imported ? 1u : 0u);
        if (!c.imported)
            continue;
        const auto& text = dynamic_cast<const SSiteBodyText&>(*list.front());
        EXPECT_EQ(text.IsPlaceholder(), c.placeholder);
        // The text is kept in a local because the block and fragment below point into its document
        // and must not outlive it.
        const pf::AttributedString string = text.GetAttributedText();
        EXPECT_EQ(string.string(),
                  c.placeholder ? QStringLiteral("Your name") : QStringLiteral("Happy Birthday"));
        const QTextBlock block = string.document()->begin();
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_EQ(block.blockFormat().alignment(), c.alignment);
        EXPECT_EQ(format.fontPointSize(), c.size);
        EXPECT_EQ(format.fontWeight() >= QFont::Bold, c.bold);
        EXPECT_EQ(format.fontItalic(), c.italic);
        EXPECT_EQ(format.fontUnderline(), c.underline);
        EXPECT_EQ(format.foreground().color(), QColor(Qt::black));
        EXPECT_EQ(format.fontFamilies().toStringList().value(0), font);
        // A placeholder's frame is as high as its text; a title's keeps the document's height.
        const uint16_t breadth = text.GetSiteStruct().placement.breadth;
        if (c.placeholder)
            EXPECT_EQ(breadth, uint16_t(std::ceil(const_cast<SSiteBodyText&>(text).MinHeightToFit())));
        else
            EXPECT_EQ(breadth, 768);
    }
}

// Vertical alignment sizes a title's frame to its text; the centre keeps the top in place unless the
// text sits at the frame's centre (3).
TEST_F(CorvaneImportTest, TitleFramesTakeTheTextsHeight)
{
    const QString font = QFontDatabase::families().value(0);
    // Converts the same title with one vertical alignment and returns the placement by value.
    // ASSERT cannot be used in a lambda that returns a value, so a missing site is reported by
    // EXPECT and an empty placement is handed back.
    const auto placement = [&](int vertical) {
        std::vector<Element> sites;
        sites.push_back(Title(0, font, 24, 3, {{QStringLiteral("verticalalignment"), N(vertical)}}));
        const Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
        EXPECT_TRUE(converted.model && Sites(*converted.model).size() == 1u);
        return converted.model && Sites(*converted.model).size() == 1u
                   ? Sites(*converted.model).front()->GetSiteStruct().placement
                   : Placement();
    };
    const Placement kept = placement(0);
    const Placement top = placement(1);
    const Placement centred = placement(3);
    EXPECT_EQ(kept.breadth, 768);
    EXPECT_LT(top.breadth, 768);
    EXPECT_EQ(centred.breadth, top.breadth);
    EXPECT_EQ(centred.pivot, kept.pivot);
    // The pivot is the centre, so a shorter frame must move it up by half the lost height to hold
    // the top edge. The kept centre is at -384; with a text height of 168, say, it goes to -384 +
    // 0.5 * (168 - 768) = -684, and both tops lie at -768. The ceil settles odd differences.
    EXPECT_EQ(top.pivot,
              (APoint{kept.pivot.x, int16_t(std::ceil(kept.pivot.y + 0.5 * (top.breadth - 768)))}));
}

namespace {

// A title with the custom colour effect, its colour table (0xAABBGGRR fields of ten characters) and a
// further site property.
Element CustomColouredTitle(const QString& font, const QStringList& colours, Properties site = {})
{
    // The effect is appended to the caller's properties, which also replaces Title's default list
    // with its "none". The site therefore names one colour effect only.
    site.emplace_back(QStringLiteral("coloreffectid"),
                      QString::fromLatin1(cxd_EffectId::ID_COLOREFFECT_CUSTOM));
    Element title = Title(0, font, 24, 1, {}, std::move(site));
    // The second child of an object is its property group. The colour table has children of its
    // own, so it cannot go through the name and value pairs and is added to the group afterwards.
    Element& group = title.children[1];
    group.Child({QStringLiteral("customcolortable"),
                 {},
                 {},
                 {{QStringLiteral("ClrTableSize"), {}, QString::number(colours.size()), {}},
                  {QStringLiteral("clr"), {}, colours.join(QString()), {}}}});
    // The group's first child holds the number of properties after it. The table was added behind
    // the builder's back, so the count must be written again, less one for the count element
    // itself.
    group.children[0].text = QString::number(group.children.size() - 1);
    return title;
}

} // namespace

// The custom colour effect gives the text colour 2 and, when colour 3 shows, an outline of it; a title
// that names a merge class keeps the class for the document.
TEST_F(CorvaneImportTest, TitleColoursOutlinesAndMergeClassesCarryOver)
{
    const QString font = QFontDatabase::families().value(0);
    // The fields run alpha, blue, green, red and are counted from 0. Colour 2, 0xFF0000FF, is
    // therefore opaque red, and colour 3, 0xFF00FF00, opaque green. The second list differs only
    // in the alpha of colour 3, which is 0 and so must give no outline.
    const QStringList opaqueOutline = {"0xFF000000", "0xFF000000", "0xFF0000FF", "0xFF00FF00"};
    const QStringList clearOutline = {"0xFF000000", "0xFF000000", "0xFF0000FF", "0x0000FF00"};
    const struct
    {
        Element site;
        bool imported;
        bool outlined;
        QString mergeClass;
    } cases[] = {
        {CustomColouredTitle(font, opaqueOutline), true, true, QString()},
        {CustomColouredTitle(font, clearOutline), true, false, QString()},
        {CustomColouredTitle(font, opaqueOutline.mid(0, 3)), false, false, QString()},
        {CustomColouredTitle(font, opaqueOutline, {{QStringLiteral("subtype"), N(11)}}), true, true,
         QStringLiteral("kMergeFirstName")},
        {CustomColouredTitle(font, opaqueOutline, {{QStringLiteral("subtype"), N(14)}}), true, true,
         QStringLiteral("kMergeFirstLastNameMM")},
    };
    const QString mergeKey = QStringLiteral("importMergeFieldTypeKey");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << &c - cases);
        std::vector<Element> sites{c.site};
        const Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
        ASSERT_TRUE(converted.model);
        ASSERT_EQ(Sites(*converted.model).size(), c.imported ? 1u : 0u);
        if (!c.imported)
            continue;
        const auto& text = dynamic_cast<const SSiteBodyText&>(*Sites(*converted.model).front());
        const QTextCharFormat format =
            text.GetAttributedText().document()->begin().begin().fragment().charFormat();
        EXPECT_EQ(format.foreground().color(), QColor(Qt::red));
        EXPECT_EQ(pf::TextAttributes::hasStroke(format), c.outlined);
        if (c.outlined) {
            EXPECT_EQ(pf::TextAttributes::strokeWidth(format), -3.0);
            EXPECT_EQ(pf::TextAttributes::strokeColor(format), QColor(Qt::green));
        }
        // The reference is empty for a title without a merge class, so it is tested before use.
        // When it is there, it must also be marked for saving, or the class would be gone once the
        // project was written and opened again.
        const cf_AutoRef<QVariant> merge = text.GetExProperty(mergeKey);
        EXPECT_EQ(merge ? merge->toString() : QString(), c.mergeClass);
        if (merge) {
            EXPECT_EQ(text.GetExPropertyOptions(mergeKey), mw_ExPropertyContainer::kSavedInDocument);
        }
    }
}

// A family the machine lacks becomes the user font, except in designer mode, where the title is left
// out; a title on an arc shrinks its font until it fits, down to 8 points.
TEST_F(CorvaneImportTest, MissingFontsAndTitlesOnArcs)
{
    const auto convertOne = [&](Element site) {
        std::vector<Element> sites;
        sites.push_back(std::move(site));
        // Not const on purpose: Converted holds a unique_ptr, and a const local could not be moved
        // out of the lambda. The caller has to keep the result for as long as it looks at the
        // sites.
        Converted converted =
            Convert(corvane::OnePage(QStringLiteral("Type=singlepage"), std::move(sites), 8000, 8000));
        EXPECT_TRUE(converted.model);
        return converted;
    };
    const auto firstFormat = [](const SSite& site) {
        // The chain goes from the text to its first block and first fragment within one expression
        // and returns the format by value, so nothing refers to the text's document afterwards.
        return dynamic_cast<const SSiteBodyText&>(site)
            .GetAttributedText()
            .document()
            ->begin()
            .begin()
            .fragment()
            .charFormat();
    };
    const QString missing = QStringLiteral("Zzyzx Nowhere Sans");
    {
        ErrorLogCapture log;
        const Converted plain = convertOne(Title(0, missing, 24, 1));
        ASSERT_EQ(Sites(*plain.model).size(), 1u);
        EXPECT_EQ(firstFormat(*Sites(*plain.model).front()).fontFamilies().toStringList().value(0),
                  pf::Fonts::userFontFamily());
        // The setting is shared by the whole process. It is removed right after the conversion and
        // before the next check, so a failure cannot leave later tests in designer mode.
        pf::UserDefaults::standard().setValue(PreferencesDefaultsKeysCPP::kResDesignerMode, true);
        const Converted designer = convertOne(Title(0, missing, 24, 1));
        pf::UserDefaults::standard().remove(PreferencesDefaultsKeysCPP::kResDesignerMode);
        EXPECT_TRUE(Sites(*designer.model).empty());
        log.take();
    }

    const QString font = QFontDatabase::families().value(0);
    // Like Title, but with a clockwise arc of half a turn as its placement. Title cannot be used
    // with its default site list, as the arc needs a placement type and an angle on the site.
    const auto arcTitle = [&](int pointSize, const QString& words) {
        return Site(0,
                    At(1000, 1000, 6000, 3000,
                       {{QStringLiteral("coloreffectid"), QStringLiteral("none")},
                        {QStringLiteral("placementtype"), N(0x8001)},
                        {QStringLiteral("skewangle"), N(std::numbers::pi)}}),
                    corvane::TextContent({{QStringLiteral("text"), words},
                                          {QStringLiteral("fontname"), font},
                                          {QStringLiteral("pointsize"), N(pointSize)},
                                          {QStringLiteral("horizontalalignment"), N(3)}}));
    };
    const Converted roomy = convertOne(arcTitle(24, QStringLiteral("Hi")));
    ASSERT_EQ(Sites(*roomy.model).size(), 1u);
    // Two letters fit the arc easily, so the size is just the usual three quarters of 24.
    // Shrinking must not touch a title that has room.
    EXPECT_EQ(firstFormat(*Sites(*roomy.model).front()).fontPointSize(), 18);

    const Converted crowded =
        convertOne(arcTitle(96, QStringLiteral("Many happy returns of the day to the whole family!")));
    ASSERT_EQ(Sites(*crowded.model).size(), 1u);
    SSite& site = *Sites(*crowded.model).front();
    EXPECT_EQ(site.GetSiteStruct().placement.type, Placement::kClockwiseArc);
    const qreal shrunk = firstFormat(site).fontPointSize();
    // Without shrinking, 96 would give 72 points. The text may end at any size between the floor
    // of 8 and 72, as that depends on the machine's font.
    EXPECT_LT(shrunk, 72);
    EXPECT_GE(shrunk, 8);
    // Either the text fits at the size reached or the floor stopped the shrinking, in which case
    // it may still overflow. Any other size with an overflow means the loop gave up too early.
    EXPECT_TRUE(shrunk == 8 || !dynamic_cast<SSiteBodyText&>(site).IsOverflow()) << shrunk;
}
