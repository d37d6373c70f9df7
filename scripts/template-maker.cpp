// Makes the templates that ship with the program: blank projects of each kind and the designed ones
// of template-catalogue, written as native documents with their thumbnails and search text into a bundle's
// SharedSupport/Templates. scripts/gen-templates.py runs it, then builds the search indexes.
//
//     template-maker <bundle folder>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QSaveFile>

#include "engine/device/SCDraw.h"
#include "foundation/cf_String.h"
#include "foundation/ns_ColorExt.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelRegistry.h"
#include "model/mw_CalendarStyle.h"
#include "model/SSiteBodyText.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_Document.h"
#include "platform/PropertyList.h"
#include "template-art.h"
#include "template-calendars.h"
#include "template-catalogue.h"
#include "template-layouts.h"
#include "template-readability.h"
#include "template-reading.h"
#include "template-sites.h"
#include "template-themes.h"

namespace {

using templatecalendars::Layout;
using templatesites::rgb;

// The folds of a folded card (its card type); the tall ones have portrait faces.
enum Fold
{
    // Lies outside the card types, so applyFold leaves such a model alone; it is the default for
    // kinds that do not fold.
    kNoFold = -1,
    // These numbers go straight to SetCardType, so they must stay equal to the model's own card
    // types.
    kTallSide = 0,
    kTallTop = 1,
    kWideSide = 2,
    kWideTop = 3,
    kTallHalf = 4,
    kWideHalf = 5,
};

// The cells of one blank calendar, as buildBlank hands them to templatecalendars::layOut. The
// style name is read as Latin-1, so it has to stay plain ASCII.
struct CalendarPage
{
    Layout layout;
    const char* style;
};

// One row of kBlanks. The path is relative to the Blanks folder and has no extension: main adds
// ".plwx", and the part before the slash becomes a folder that save creates. The model type must
// have four characters, because makeModel reads that many.
struct Blank
{
    const char* path;
    const char* modelType;
    int fold = kNoFold;
    // Left empty for kinds without cells. When it is set, buildBlank lays out the cells and main
    // dates the calendar before saving it.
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

// Gives back the exit code 1, so main can stop with `return fail(...)`. Errors go to stderr, apart
// from the closing count on stdout.
int fail(const QString& message)
{
    std::fprintf(stderr, "template-maker: %s\n", qPrintable(message));
    return 1;
}

// Packs the four characters into an OSType with the first in the highest byte, so "MWGC" becomes
// 0x4D574743. Each one passes through uint8_t first: a negative char would otherwise be
// sign-extended and spill into the bytes above it.
std::unique_ptr<dm_MWModel> makeModel(const char* modelType)
{
    const QByteArray code(modelType);
    auto model = dm_MWModelRegistry::TheRegistry().MakeModel(
        OSType(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
               uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]))),
        2, QString());
    return model;
}

// Formats the model into one XML document, the resource section first and then the project, and
// writes the bytes to disk. False when there is no document, when it comes out empty or when a
// step of the writing fails.
bool save(dm_MWModel& model, const QString& path)
{
    const std::unique_ptr<xml_Document> document =
        ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(model);
    if (!document)
        return false;
    // Thumbnails, and clip art linked from the library rather than embedded.
    SXMLResourceDocFormatter(document.get())
        .Format(model, SXMLResourceDocFormatter::kThumbnails | SXMLResourceDocFormatter::kGraphicDataSection);
    model.Format(document.get(), "project", 0);
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half-written template. The chain below stops at the first step that fails, and
    // commit is reached only after every byte was accepted.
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
    // A list that cannot be read comes back as an empty map, which main turns into an error before
    // it removes the old templates.
    return list ? list->toMap() : QVariantMap();
}

// A label-sheet project's first panel as one label of a sheet of its type: the first whose name begins
// with `sheetName`, or the type's first. False when the type has label sheets and none fits.
bool applySheet(dm_MWModel& model, const QVariantMap& sheets, const char* sheetName)
{
    // The sheets are keyed by the type code as text, and each type holds a list of maps, one for
    // each sheet.
    const QString type = cf_String::CreateCFStringFromOSType(model.GetModelType());
    const QVariantList presets = sheets.value(type).toList();
    HORef<SPanel> panel = model.GetPanel(0);
    // A type without sheets is fine as long as none was asked for by name; a named sheet that
    // cannot be looked up is a failure.
    if (presets.isEmpty() || !panel)
        return !sheetName;
    // With a null sheetName the test passes at once, so the first preset wins. A name is matched
    // as a case-sensitive prefix, and where several presets share the prefix the order of the list
    // decides.
    const auto chosen = std::find_if(presets.begin(), presets.end(), [sheetName](const QVariant& preset) {
        return !sheetName ||
               preset.toMap().value(QStringLiteral("name")).toString().startsWith(QLatin1String(sheetName));
    });
    if (chosen == presets.end())
        return false;
    const QVariantMap sheet = chosen->toMap();
    // A missing key or a value that is not a number reads as 0. The checks on the size and on the
    // grid turn that into a failure, while a margin may well be 0. Values have to fit in 16 bits.
    const auto number = [&sheet](const char* key) {
        return uint16_t(sheet.value(QLatin1String(key)).toUInt());
    };
    SPanel::PanelStruct& record = panel->GetPanelStruct();
    record.layoutWidth = number("width");
    record.layoutHeight = number("height");
    // The size is already in the panel when it is tested, so a model refused here or further down
    // has been altered. The caller has to drop it, as make does.
    if (record.layoutWidth == 0 || record.layoutHeight == 0)
        return false;
    LabelSpecFormat& spec = record.labelSpec;
    // Cleared first so that nothing of an earlier sheet survives. It also leaves a zero in the
    // last byte of formatName, which the strncpy below does not reach, so a name too long for the
    // field is cut but still terminated.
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
    // A sheet without at least one column and one row is refused.
    return spec.numberAcross > 0 && spec.numberDown > 0;
}

// A folded card's fold, its faces turned to landscape for the wide folds.
void applyFold(dm_MWModel& model, int fold)
{
    // Null for a model that is not a greeting card, so a fold given for another kind has no
    // effect.
    auto* card = dynamic_cast<dm_MWModelGreeting*>(&model);
    HORef<SPanel> panel = model.GetPanel(0);
    if (!card || fold == kNoFold || !panel)
        return;
    card->SetCardType(fold);
    SPanel::PanelStruct& record = panel->GetPanelStruct();
    const bool wide = fold == kWideSide || fold == kWideTop || fold == kWideHalf;
    // Swaps only when the shape and the fold disagree. A face of 1280 x 1792 with kWideTop becomes
    // 1792 x 1280, and one that is landscape already stays as it is. It works the other way too: a
    // landscape face is turned upright for a tall fold.
    if (wide != (record.layoutWidth > record.layoutHeight)) {
        std::swap(record.layoutWidth, record.layoutHeight);
        panel->UpdateSourceMap(0);
    }
}

// Every panel of a blank built from the first; a calendar's page gets its cells in the style.
bool buildBlank(dm_MWModel& model, const std::optional<CalendarPage>& calendarPage)
{
    // A model whose default count is 0 still gets one panel. The count is set before the loop so
    // that each index passed to SetPanel exists.
    const uint32_t panels = std::max<uint32_t>(1, model.GetDefaultPanelCount());
    model.SetPanelCount(panels);
    auto* calendar = dynamic_cast<dm_MWModelCalendar*>(&model);
    for (uint32_t p = 0; p < panels; ++p) {
        // The size, sheet and fold are set on panel 0 alone, so make has to finish with that panel
        // before the building starts.
        HORef<SPanel> panel = model.BuildBlankPanel();
        if (!panel)
            return false;
        // Cells are laid out only when the row asks for them and the model really is a calendar.
        // The grey and the white stand where buildDesign passes the theme's ground and paper.
        if (calendarPage && calendar &&
            !templatecalendars::layOut(*calendar, *panel, calendarPage->layout,
                                       QLatin1String(calendarPage->style), 128,
                                       {rgb(178, 178, 184), rgb(255, 255, 255)}))
            return false;
        model.SetPanel(panel, p);
    }
    return true;
}

// The heading's share of a calendar page: a photo heading takes more.
double headingShare(const templatecatalogue::Design& design)
{
    // The layout is dereferenced without a test, so the caller must know that design.calendar is
    // set. The yearly page gives its heading the smallest share, with photos or without.
    if (design.content.photos)
        return *design.calendar == Layout::Yearly ? 0.32 : 0.4;
    return *design.calendar == Layout::Monthly ? 0.28 : *design.calendar == Layout::Weekly ? 0.22 : 0.15;
}

// Every panel of a designed template, each face of a folded card, a calendar's heading over its cells.
bool buildDesign(dm_MWModel& model, const templatecatalogue::Design& design,
                 const templatethemes::Theme& theme)
{
    using templatecatalogue::Kind;
    const uint32_t panels = std::max<uint32_t>(1, model.GetDefaultPanelCount());
    model.SetPanelCount(panels);
    auto* calendar = dynamic_cast<dm_MWModelCalendar*>(&model);
    for (uint32_t p = 0; p < panels; ++p) {
        HORef<SPanel> panel = model.BuildBlankPanel();
        if (!panel)
            return false;
        const int width = panel->GetPanelStruct().layoutWidth;
        const int height = panel->GetPanelStruct().layoutHeight;
        // A box is given by its centre and its size, with the middle of the panel as the origin,
        // so the whole panel is centred on 0, 0.
        const templatesites::Box whole{0, 0, width, height};
        switch (design.kind) {
        case Kind::Page:
            templatelayouts::compose(*panel, whole, design.recipe, design.motif, theme, design.content,
                                     design.flipped);
            break;
        case Kind::FoldedCard:
            // The other faces count from 1: faces 1, 2 and 3 take entries 0, 1 and 2 of `inside`,
            // and a face after those takes entry 2 again. Face 0 must not get there, because the
            // unsigned subtraction would wrap. Adding the face number to the motif gives each face
            // a different motif number.
            if (p == 0)
                templatelayouts::compose(*panel, whole, design.recipe, design.motif, theme, design.content,
                                         design.flipped);
            else
                templatelayouts::composeInside(*panel, int(p), design.motif + int(p), theme,
                                               design.inside[std::min<uint32_t>(p, 3) - 1]);
            break;
        case Kind::PhotoPage:
            templatelayouts::composePhotoPage(*panel, design.recipe, design.motif, theme, design.content);
            break;
        case Kind::Certificate:
            templatelayouts::composeCertificate(*panel, design.recipe, design.motif, theme, design.content);
            break;
        case Kind::RoundLabel:
            templatelayouts::composeRound(*panel, design.recipe, design.motif, theme, design.content,
                                          design.flipped);
            break;
        case Kind::Envelope:
            templatelayouts::composeEnvelope(*panel, design.recipe, design.motif, theme, design.content,
                                             design.addressee);
            break;
        case Kind::Calendar: {
            // This has to come before headingShare, which dereferences the layout.
            if (!calendar || !design.calendar)
                return false;
            // On a page 2816 units high, a monthly design without photos gets int(2816 * 0.28) =
            // 788 units. The centre of its box is then -1408 + 394 = -1014, so the heading reaches
            // from the top edge at -1408 down to -620. The calendar is passed 788 + 48 = 836, a
            // little more than the heading's height.
            const int heading = int(height * headingShare(design));
            templatelayouts::compose(*panel, {0, -height / 2 + heading / 2, width, heading}, design.recipe,
                                     design.motif, theme, design.content, design.flipped);
            if (!templatecalendars::layOut(*calendar, *panel, *design.calendar,
                                           QLatin1String(design.calendarStyle), heading + 48,
                                           {rgb(theme.ground), rgb(theme.paper)}))
                return false;
            break;
        }
        }
        model.SetPanel(panel, p);
    }
    return true;
}

// The ink a calendar cell was given written into the cell's own style, so that a cell the calendar
// fills again from its style (a mini month on a change of year) keeps it.
void keepCalendarInk(dm_MWModelCalendar& calendar, const HORef<SSite>& site)
{
    // Other sites, including texts that are not calendar elements, have no cell style to update
    // here.
    const auto* text = dynamic_cast<const SSiteBodyText*>(site.get());
    if (!text || !dm_MWModelCalendar::IsCalendarElement(*site))
        return;
    // A recoloured text has one ink in all its runs, so the first one stands for the whole cell.
    // The list is empty when the cell shows no characters.
    const std::vector<QColor> inks = templatereading::inkOf(*text).colours;
    if (inks.empty())
        return;
    const QColor ink = inks.front();
    const QString key = QString::fromLatin1(mw_CalendarStyle::kTextForegroundColorKey);
    const QVariant colour = ns_ColorExt::propertyListFromColor(ink);
    QVariantMap style = calendar.GetStyleSuiteForElement(site);
    bool changed = false;
    // Touches only a text colour that is already there and differs in its RGB value. A map without
    // the key gains none, and a style that already agrees is not written back.
    const auto repaint = [&](QVariantMap& map) {
        if (map.contains(key) && ns_ColorExt::readColor(map.value(key), true).rgb() != ink.rgb()) {
            map.insert(key, colour);
            changed = true;
        }
    };
    repaint(style);
    // The colour may also stand in maps one level down. toMap gives a copy, so the repainted map
    // has to be put back; replacing the value of an existing key does not disturb the loop.
    for (auto part = style.begin(); part != style.end(); ++part)
        if (QVariantMap inner = part.value().toMap(); inner.contains(key)) {
            repaint(inner);
            part.value() = inner;
        }
    if (changed)
        calendar.SetStyleSuiteForElement(style, site);
}

// Every text of the design set off from what lies behind it, once the calendar's cells hold their words.
bool makeReadable(dm_MWModel& model, const templatecatalogue::Design& design,
                  const templatethemes::Theme& theme)
{
    auto* calendar = dynamic_cast<dm_MWModelCalendar*>(&model);
    for (uint32_t p = 0; p < model.GetPanelCount(); ++p) {
        const HORef<SPanel> panel = model.GetPanel(p);
        QString why;
        // Fresh for each panel. A site is listed once for each pass that gave it a new ink, so it
        // can appear more than once.
        std::vector<HORef<SSite>> recoloured;
        if (!templatereadability::makeReadable(panel, theme, &why, &recoloured)) {
            std::fprintf(stderr, "template-maker: %s: %s\n", qPrintable(design.path), qPrintable(why));
            return false;
        }
        if (calendar)
            for (const HORef<SSite>& site : recoloured)
                keepCalendarInk(*calendar, site);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to be set before the QApplication is made, because Qt chooses its platform then.
    // Offscreen drawing lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // The list starts with the program's own name, so two entries mean exactly one folder.
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: template-maker <bundle folder>"));
    const QString templates = QDir(arguments.at(1)).filePath(QStringLiteral("SharedSupport/Templates"));
    const QVariantMap sheets = readSheets(arguments.at(1));
    if (sheets.isEmpty())
        return fail(QStringLiteral("no label sheets in %1").arg(arguments.at(1)));
    QString error;
    if (!templateart::load(QStringLiteral(PW_OCCASIONS_FILE), &error))
        return fail(error);
    // The old templates go only after the arguments, the sheets and the art have passed their
    // checks, so a failure up to here leaves them in place. Clearing the whole folder also drops
    // templates that no longer have a row or a design.
    QDir(templates).removeRecursively();

    // The sheet comes before the fold: applySheet sets the size of the face and applyFold may turn
    // it, so in the other order the sheet would undo the turn. The result is null when there is no
    // model or the sheet is refused, and both loops test for that.
    const auto make = [&sheets](const char* modelType, int fold, const char* sheet) {
        std::unique_ptr<dm_MWModel> model = makeModel(modelType);
        if (model && !applySheet(*model, sheets, sheet))
            model.reset();
        if (model)
            applyFold(*model, fold);
        return model;
    };
    // Does nothing to other kinds, so the loop over the designs can call it on every model. It
    // uses the day of the run, so calendars made on different days can differ.
    const auto showToday = [](dm_MWModel& model) {
        if (auto* calendar = dynamic_cast<dm_MWModelCalendar*>(&model))
            calendar->ChangeCalendarDate(QDateTime(QDate::currentDate(), QTime(12, 0)), true);
    };
    int written = 0;
    for (const Blank& blank : kBlanks) {
        auto model = make(blank.modelType, blank.fold, nullptr);
        const QString path =
            templates + QStringLiteral("/Blanks/") + QString::fromUtf8(blank.path) + QStringLiteral(".plwx");
        // The first failure ends the run, and the templates written before it stay on disk.
        if (!model || !buildBlank(*model, blank.calendar))
            return fail(QStringLiteral("could not build %1").arg(path));
        if (blank.calendar)
            showToday(*model);
        if (!save(*model, path))
            return fail(QStringLiteral("could not write %1").arg(path));
        ++written;
    }
    for (const templatecatalogue::Design& design : templatecatalogue::designs()) {
        const QString path =
            templates + QStringLiteral("/Predesigned/") + design.path + QStringLiteral(".plwx");
        const templatethemes::Theme* theme = templatethemes::find(design.theme);
        if (!theme)
            return fail(QStringLiteral("no theme %1 for %2").arg(QLatin1String(design.theme), path));
        // The theme's look with clip art of the design's occasion.
        templatethemes::Theme look = *theme;
        const auto art = templateart::choose(design.ownWords, design.setWords, theme->art, design.turn);
        if (!art)
            return fail(QStringLiteral("no clip art of the occasion of %1").arg(path));
        // The art goes into a copy of the theme, so other designs that share the theme still find
        // it as it was.
        look.art = *art;
        auto model = make(design.modelType, design.fold, design.sheet);
        if (!model || !buildDesign(*model, design, look))
            return fail(QStringLiteral("could not build %1").arg(path));
        // The order matters from here on. The build has placed the calendar's cells, this step
        // fills them, makeReadable then measures the words as they are drawn, and the search text
        // must be in the model before save writes it.
        showToday(*model);
        if (!makeReadable(*model, design, look))
            return fail(QStringLiteral("could not make %1 readable").arg(path));
        model->SetExProperty(QString::fromLatin1(dm_MWModel::kSearchTextKey), design.searchText);
        if (!save(*model, path))
            return fail(QStringLiteral("could not write %1").arg(path));
        ++written;
    }
    std::printf("template-maker: %d templates in %s\n", written, qPrintable(templates));
    return 0;
}
