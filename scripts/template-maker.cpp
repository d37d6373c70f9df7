// Makes the templates that ship with the program: blank projects of each kind and a few designed
// ones, written as native documents with their thumbnails and search text into a bundle's
// SharedSupport/Templates. scripts/gen-templates.py runs it, then builds the search indexes.
//
//     template-maker <bundle folder>

#include <array>
#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextCharFormat>

#include "engine/device/SCDraw.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_Document.h"
#include "platform/AttributedString.h"

namespace {

struct Palette
{
    RGBColor background;
    RGBColor backgroundEnd;
    RGBColor accent;
    RGBColor accentEnd;
    QColor ink;
};

constexpr RGBColor rgb(unsigned r, unsigned g, unsigned b)
{
    return {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
}

// One designed template: where it goes, its kind, its look and its words.
struct Design
{
    const char* path;
    const char* modelType;
    Palette palette;
    const char* headline;
    const char* searchText;
    int accents;
};

struct Blank
{
    const char* path;
    const char* modelType;
};

constexpr Blank kBlanks[] = {
    {"Greeting Cards/Folded Card", "MWGC"}, {"Greeting Cards/Invitation", "MWIN"},
    {"Postcards/Postcard", "MWPC"},         {"Labels/Address Label", "MWLB"},
    {"Labels/Business Card", "MWBC"},       {"Envelopes/Envelope", "MWEN"},
    {"Calendars/Calendar", "MWCL"},         {"Signs/Sign", "MWSN"},
    {"Signs/Certificate", "MWCT"},
};

const Palette kSunrise{rgb(255, 236, 210), rgb(255, 190, 150), rgb(230, 80, 60), rgb(250, 170, 40),
                       QColor(110, 30, 20)};
const Palette kMeadow{rgb(232, 245, 225), rgb(180, 220, 170), rgb(60, 140, 80), rgb(160, 200, 90),
                      QColor(20, 70, 35)};
const Palette kOcean{rgb(220, 238, 250), rgb(140, 190, 230), rgb(30, 90, 160), rgb(80, 180, 200),
                     QColor(15, 45, 90)};
const Palette kWinter{rgb(240, 244, 252), rgb(200, 212, 235), rgb(90, 110, 170), rgb(200, 60, 70),
                      QColor(40, 50, 100)};
const Palette kPlum{rgb(245, 230, 245), rgb(215, 180, 220), rgb(130, 60, 140), rgb(240, 120, 170),
                    QColor(70, 20, 75)};

const Design kDesigns[] = {
    {"Greeting Cards/Birthday/Balloon Birthday", "MWGC", kSunrise, "Happy Birthday!",
     "birthday balloons party celebration card colourful", 5},
    {"Greeting Cards/Birthday/Confetti Birthday", "MWGC", kPlum, "Let's Celebrate",
     "birthday confetti celebrate party card", 9},
    {"Greeting Cards/Holiday/Winter Greetings", "MWGC", kWinter, "Warm Winter Wishes",
     "holiday winter snow season greetings card christmas new year", 6},
    {"Greeting Cards/Thank You/Garden Thanks", "MWGC", kMeadow, "Thank You",
     "thank you thanks garden flowers gratitude card", 4},
    {"Greeting Cards/Invitations/Garden Party", "MWIN", kMeadow, "You're Invited",
     "invitation garden party summer invite", 4},
    {"Postcards/Seaside Postcard", "MWPC", kOcean, "Greetings from the Sea",
     "postcard seaside beach holiday travel ocean", 3},
    {"Postcards/Moving Announcement", "MWPC", kSunrise, "We've Moved!",
     "postcard moving new address announcement", 2},
    {"Labels/Jar Labels", "MWLB", kMeadow, "Homemade", "label jar kitchen homemade jam preserves", 2},
    {"Labels/Return Address", "MWLB", kOcean, "From the Desk of", "label return address mailing", 1},
    {"Envelopes/Elegant Envelope", "MWEN", kPlum, "With Love", "envelope elegant wedding mail", 2},
    {"Calendars/Family Calendar", "MWCL", kOcean, "Our Family Year", "calendar family year planner dates", 3},
    {"Signs/Yard Sale", "MWSN", kSunrise, "YARD SALE Saturday", "sign yard sale garage poster", 3},
    {"Signs/Welcome Sign", "MWSN", kMeadow, "Welcome", "sign welcome door poster greeting", 5},
};

int fail(const QString& message)
{
    std::fprintf(stderr, "template-maker: %s\n", qPrintable(message));
    return 1;
}

HORef<SSite> fill(int x, int y, int width, int height, int16_t style, const RGBColor& start,
                  const RGBColor& end, int16_t angle)
{
    auto* site = new SSiteGraphic(SSite::kFillKind, 0, APoint{int16_t(x), int16_t(y)}, uint16_t(width),
                                  uint16_t(height), 0, nullptr);
    HORef<SSite> handle(site);
    site->GetSiteStruct().alignment = 0x54;
    site->SetGradientStyle(style);
    site->SetGradientStart(start);
    site->SetGradientEnd(end);
    site->SetGradientAngle(angle);
    return handle;
}

HORef<SSite> text(const QString& words, int x, int y, int width, int height, const QColor& ink, double points)
{
    auto* site = new SSiteBodyText();
    HORef<SSite> handle(site);
    Placement placement;
    placement.type = Placement::kRectangle;
    placement.length = uint16_t(width);
    placement.breadth = uint16_t(height);
    placement.pivot = {int16_t(x), int16_t(y)};
    site->SetPlacement(placement);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Serif")});
    format.setFontPointSize(points);
    format.setFontWeight(QFont::Bold);
    format.setForeground(ink);
    site->SetAttributedText(pf::AttributedString(words, format));
    return handle;
}

// A panel with a gradient ground, a few accent shapes and, on the first panel, the headline.
void decorate(SPanel& panel, const Design& design, int index)
{
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    const int width = record.layoutWidth;
    const int height = record.layoutHeight;
    auto& sites = panel.GetSiteList();
    sites.push_back(fill(0, 0, width, height, kFillStyleLinearGradient, design.palette.background,
                         design.palette.backgroundEnd, int16_t(90 + 30 * index)));
    if (index > 0 && index < 3)
        return; // inside panels stay light for writing
    const int count = index == 0 ? design.accents : 2;
    for (int n = 0; n < count; ++n) {
        const int side = std::min(width, height) / (4 + n % 3);
        const int x = -width / 2 + side / 2 + ((n * 37 + 11) % 90) * (width - side) / 90;
        const int y = -height / 2 + side / 2 + ((n * 53 + 29) % 35) * (height - side) / 100;
        sites.push_back(fill(x, y, side, side, kFillStyleRadialGradient, design.palette.accent,
                             design.palette.accentEnd, int16_t(45 * n)));
    }
    if (index == 0)
        sites.push_back(text(QString::fromUtf8(design.headline), 0, height / 5, width * 9 / 10, height / 2,
                             design.palette.ink, std::max(10.0, std::min(width, height) / 256.0 * 7)));
}

std::unique_ptr<dm_MWModel> makeModel(const char* modelType)
{
    const QByteArray code(modelType);
    auto model = dm_MWModelRegistry::TheRegistry().MakeModel(
        OSType(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
               uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]))),
        2, QString());
    return model;
}

bool save(dm_MWModel& model, const QString& path)
{
    const std::unique_ptr<xml_Document> document =
        ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(model);
    if (!document)
        return false;
    SXMLResourceDocFormatter(document.get()).Format(model, SXMLResourceDocFormatter::kEverything);
    model.Format(document.get(), "project", 0);
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    const QByteArray bytes = document->getDataRef();
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.commit();
}

// Every panel of the model built blank, then decorated.
bool buildPanels(dm_MWModel& model, const Design* design)
{
    const uint32_t panels = std::max<uint32_t>(1, model.GetDefaultPanelCount());
    model.SetPanelCount(panels);
    for (uint32_t p = 0; p < panels; ++p) {
        HORef<SPanel> panel = model.BuildBlankPanel();
        if (!panel)
            return false;
        if (design)
            decorate(*panel, *design, int(p));
        model.SetPanel(panel, p);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: template-maker <bundle folder>"));
    const QString templates = QDir(arguments.at(1)).filePath(QStringLiteral("SharedSupport/Templates"));
    QDir(templates).removeRecursively();

    int written = 0;
    for (const Blank& blank : kBlanks) {
        auto model = makeModel(blank.modelType);
        const QString path =
            templates + QStringLiteral("/Blanks/") + QString::fromUtf8(blank.path) + QStringLiteral(".plwx");
        if (!model || !buildPanels(*model, nullptr) || !save(*model, path))
            return fail(QStringLiteral("could not write %1").arg(path));
        ++written;
    }
    for (const Design& design : kDesigns) {
        auto model = makeModel(design.modelType);
        const QString path = templates + QStringLiteral("/Predesigned/") + QString::fromUtf8(design.path) +
                             QStringLiteral(".plwx");
        if (!model || !buildPanels(*model, &design))
            return fail(QStringLiteral("could not build %1").arg(path));
        model->SetExProperty(QString::fromLatin1(dm_MWModel::kSearchTextKey),
                             QString::fromUtf8(design.searchText));
        if (!save(*model, path))
            return fail(QStringLiteral("could not write %1").arg(path));
        ++written;
    }
    std::printf("template-maker: %d templates in %s\n", written, qPrintable(templates));
    return 0;
}
