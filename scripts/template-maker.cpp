// Makes the templates that ship with the program: blank projects of each kind and a few designed
// ones, written as native documents with their thumbnails and search text into a bundle's
// SharedSupport/Templates. scripts/gen-templates.py runs it, then builds the search indexes.
//
//     template-maker <bundle folder>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include "engine/device/SCDraw.h"
#include "foundation/cf_String.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_Document.h"
#include "platform/PropertyList.h"
#include "template-calendars.h"
#include "template-sites.h"

namespace {

using templatecalendars::Layout;
using templatesites::rgb;

struct Palette
{
    RGBColor background;
    RGBColor backgroundEnd;
    RGBColor accent;
    RGBColor accentEnd;
    QColor ink;
};

// The folds of a folded card (its card type); the tall ones have portrait faces.
enum Fold
{
    kNoFold = -1,
    kTallSide = 0,
    kTallTop = 1,
    kWideSide = 2,
    kWideTop = 3,
    kTallHalf = 4,
    kWideHalf = 5,
};

struct CalendarPage
{
    Layout layout;
    const char* style;
};

// One designed template: where it goes, its kind, its look and its words.
struct Design
{
    const char* path;
    const char* modelType;
    Palette palette;
    const char* headline;
    const char* searchText;
    int accents;
    Fold fold = kNoFold;
    std::optional<CalendarPage> calendar = std::nullopt;
};

struct Blank
{
    const char* path;
    const char* modelType;
    Fold fold = kNoFold;
    std::optional<CalendarPage> calendar = std::nullopt;
};

// A blank of every project type, every fold of a folded card and every calendar style.
const Blank kBlanks[] = {
    {"Greeting Cards/Folded Card", "MWGC", kTallSide},
    {"Greeting Cards/Top Fold Card", "MWGC", kTallTop},
    {"Greeting Cards/Wide Side Fold Card", "MWGC", kWideSide},
    {"Greeting Cards/Wide Top Fold Card", "MWGC", kWideTop},
    {"Greeting Cards/Half Fold Card", "MWGC", kTallHalf},
    {"Greeting Cards/Wide Half Fold Card", "MWGC", kWideHalf},
    {"Greeting Cards/Invitation", "MWIN", kTallSide},
    {"Greeting Cards/Photo Greeting Card", "MWPH", kTallSide},
    {"Greeting Cards/E-mail Greeting", "MWEG"},
    {"Postcards/Postcard", "MWPC"},
    {"Photo Cards/Photo Card", "MWPD"},
    {"Labels/Address Label", "MWLB"},
    {"Labels/Business Card", "MWBC"},
    {"Envelopes/Envelope", "MWEN"},
    {"Calendars/Monthly Classic", "MWCL", kNoFold, CalendarPage{Layout::Monthly, "classic"}},
    {"Calendars/Monthly Modern", "MWCL", kNoFold, CalendarPage{Layout::Monthly, "modern"}},
    {"Calendars/Monthly Bold", "MWCL", kNoFold, CalendarPage{Layout::Monthly, "bold"}},
    {"Calendars/Yearly Classic", "MWCL", kNoFold, CalendarPage{Layout::Yearly, "classic"}},
    {"Calendars/Yearly Modern", "MWCL", kNoFold, CalendarPage{Layout::Yearly, "modern"}},
    {"Calendars/Yearly Grid", "MWCL", kNoFold, CalendarPage{Layout::Yearly, "grid"}},
    {"Calendars/Weekly Classic", "MWCL", kNoFold, CalendarPage{Layout::Weekly, "classic"}},
    {"Calendars/Weekly Modern", "MWCL", kNoFold, CalendarPage{Layout::Weekly, "modern"}},
    {"Calendars/Weekly Planner", "MWCL", kNoFold, CalendarPage{Layout::Weekly, "planner"}},
    {"Signs/Sign", "MWSN"},
    {"Signs/Banner", "MWBN"},
    {"Signs/Certificate", "MWCT"},
    {"Stationery/Letterhead", "MWLH"},
    {"Stationery/Fax Cover", "MWFX"},
    {"Stationery/Newsletter", "MWNL"},
    {"Stationery/Matching Set", "MWMS"},
    {"Scrapbooks/Scrapbook Page", "MWSB"},
    {"Shirt Transfers/Shirt Transfer", "MWTS"},
    {"Crafts/Craft", "MWCR"},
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
     "birthday balloons party celebration card colourful", 5, kTallSide},
    {"Greeting Cards/Birthday/Confetti Birthday", "MWGC", kPlum, "Let's Celebrate",
     "birthday confetti celebrate party card", 9, kTallSide},
    {"Greeting Cards/Holiday/Winter Greetings", "MWGC", kWinter, "Warm Winter Wishes",
     "holiday winter snow season greetings card christmas new year", 6, kTallSide},
    {"Greeting Cards/Thank You/Garden Thanks", "MWGC", kMeadow, "Thank You",
     "thank you thanks garden flowers gratitude card", 4, kTallSide},
    {"Greeting Cards/Invitations/Garden Party", "MWIN", kMeadow, "You're Invited",
     "invitation garden party summer invite", 4, kTallSide},
    {"Postcards/Seaside Postcard", "MWPC", kOcean, "Greetings from the Sea",
     "postcard seaside beach holiday travel ocean", 3},
    {"Postcards/Moving Announcement", "MWPC", kSunrise, "We've Moved!",
     "postcard moving new address announcement", 2},
    {"Labels/Jar Labels", "MWLB", kMeadow, "Homemade", "label jar kitchen homemade jam preserves", 2},
    {"Labels/Return Address", "MWLB", kOcean, "From the Desk of", "label return address mailing", 1},
    {"Envelopes/Elegant Envelope", "MWEN", kPlum, "With Love", "envelope elegant wedding mail", 2},
    {"Calendars/Family Calendar", "MWCL", kOcean, "Our Family Year", "calendar family year planner dates", 3,
     kNoFold, CalendarPage{Layout::Monthly, "classic"}},
    {"Signs/Yard Sale", "MWSN", kSunrise, "YARD SALE Saturday", "sign yard sale garage poster", 3},
    {"Signs/Welcome Sign", "MWSN", kMeadow, "Welcome", "sign welcome door poster greeting", 5},
};

int fail(const QString& message)
{
    std::fprintf(stderr, "template-maker: %s\n", qPrintable(message));
    return 1;
}

using templatesites::fill;
using templatesites::text;

// A calendar's page: a band in the palette with the headline over the month's cells.
void decorateCalendar(SPanel& panel, const Design& design, dm_MWModelCalendar& calendar)
{
    const int width = panel.GetPanelStruct().layoutWidth;
    const int height = panel.GetPanelStruct().layoutHeight;
    constexpr int kBand = 400;
    auto& sites = panel.GetSiteList();
    sites.push_back(fill(0, 0, width, height, kFillStyleLinearGradient, design.palette.background,
                         design.palette.background, 90));
    sites.push_back(fill(0, -height / 2 + kBand / 2, width, kBand, kFillStyleLinearGradient,
                         design.palette.accent, design.palette.accentEnd, 0));
    sites.push_back(text(QString::fromUtf8(design.headline), 0, -height / 2 + kBand / 2, width * 9 / 10,
                         kBand / 2, Qt::white, 28));
    templatecalendars::layOut(calendar, panel, design.calendar->layout, QLatin1String(design.calendar->style),
                              kBand + 48, {design.palette.backgroundEnd, rgb(255, 255, 255)});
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

// The sheets of the bundle's preset document settings, by project type code.
QVariantMap readSheets(const QString& bundle)
{
    const std::optional<QVariant> list = pf::PropertyList::readFile(
        QDir(bundle).filePath(QStringLiteral("Resources/MWPresetDocumentSettings.plist")));
    return list ? list->toMap() : QVariantMap();
}

// A label-sheet project's first panel as one label of its type's first sheet. False when the type has
// label sheets and its first cannot be read.
bool applyDefaultSheet(dm_MWModel& model, const QVariantMap& sheets)
{
    const QString type = cf_String::CreateCFStringFromOSType(model.GetModelType());
    const QVariantList presets = sheets.value(type).toList();
    HORef<SPanel> panel = model.GetPanel(0);
    if (presets.isEmpty() || !panel)
        return true;
    const QVariantMap sheet = presets.first().toMap();
    const auto number = [&sheet](const char* key) {
        return uint16_t(sheet.value(QLatin1String(key)).toUInt());
    };
    SPanel::PanelStruct& record = panel->GetPanelStruct();
    record.layoutWidth = number("width");
    record.layoutHeight = number("height");
    if (record.layoutWidth == 0 || record.layoutHeight == 0)
        return false;
    LabelSpecFormat& spec = record.labelSpec;
    spec = LabelSpecFormat{};
    const QByteArray name = sheet.value(QStringLiteral("name")).toString().toLatin1();
    std::strncpy(spec.formatName, name.constData(), sizeof spec.formatName - 1);
    spec.numberAcross = number("numberAcross");
    spec.numberDown = number("numberDown");
    spec.topMargin = number("topMargin");
    spec.bottomMargin = number("bottomMargin");
    spec.leftMargin = number("leftMargin");
    spec.rightMargin = number("rightMargin");
    spec.horizPitch = number("horizontalPitch");
    spec.vertPitch = number("verticalPitch");
    panel->UpdateSourceMap(0);
    return spec.numberAcross > 0 && spec.numberDown > 0;
}

// A folded card's fold, its faces turned to landscape for the wide folds.
void applyFold(dm_MWModel& model, Fold fold)
{
    auto* card = dynamic_cast<dm_MWModelGreeting*>(&model);
    HORef<SPanel> panel = model.GetPanel(0);
    if (!card || fold == kNoFold || !panel)
        return;
    card->SetCardType(fold);
    SPanel::PanelStruct& record = panel->GetPanelStruct();
    const bool wide = fold == kWideSide || fold == kWideTop || fold == kWideHalf;
    if (wide != (record.layoutWidth > record.layoutHeight)) {
        std::swap(record.layoutWidth, record.layoutHeight);
        panel->UpdateSourceMap(0);
    }
}

// Every panel of the model built blank from the first, then decorated; a calendar's page gets its
// cells and shows this month.
bool buildPanels(dm_MWModel& model, const Design* design, const std::optional<CalendarPage>& calendarPage)
{
    const uint32_t panels = std::max<uint32_t>(1, model.GetDefaultPanelCount());
    model.SetPanelCount(panels);
    auto* calendar = dynamic_cast<dm_MWModelCalendar*>(&model);
    for (uint32_t p = 0; p < panels; ++p) {
        HORef<SPanel> panel = model.BuildBlankPanel();
        if (!panel)
            return false;
        if (design && design->calendar && calendar)
            decorateCalendar(*panel, *design, *calendar);
        else if (design)
            decorate(*panel, *design, int(p));
        else if (calendarPage && calendar &&
                 !templatecalendars::layOut(*calendar, *panel, calendarPage->layout,
                                            QLatin1String(calendarPage->style), 128,
                                            {rgb(178, 178, 184), rgb(255, 255, 255)}))
            return false;
        model.SetPanel(panel, p);
    }
    if (calendar && calendarPage)
        calendar->ChangeCalendarDate(QDateTime(QDate::currentDate(), QTime(12, 0)), true);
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
    const QVariantMap sheets = readSheets(arguments.at(1));
    if (sheets.isEmpty())
        return fail(QStringLiteral("no label sheets in %1").arg(arguments.at(1)));
    QDir(templates).removeRecursively();

    const auto make = [&sheets](const char* modelType, Fold fold) {
        std::unique_ptr<dm_MWModel> model = makeModel(modelType);
        if (model && !applyDefaultSheet(*model, sheets))
            model.reset();
        if (model)
            applyFold(*model, fold);
        return model;
    };
    int written = 0;
    for (const Blank& blank : kBlanks) {
        auto model = make(blank.modelType, blank.fold);
        const QString path =
            templates + QStringLiteral("/Blanks/") + QString::fromUtf8(blank.path) + QStringLiteral(".plwx");
        if (!model || !buildPanels(*model, nullptr, blank.calendar) || !save(*model, path))
            return fail(QStringLiteral("could not write %1").arg(path));
        ++written;
    }
    for (const Design& design : kDesigns) {
        auto model = make(design.modelType, design.fold);
        const QString path = templates + QStringLiteral("/Predesigned/") + QString::fromUtf8(design.path) +
                             QStringLiteral(".plwx");
        if (!model || !buildPanels(*model, &design, design.calendar))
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
