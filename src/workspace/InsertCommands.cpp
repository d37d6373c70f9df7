// The Insert commands of the editing window: each makes a new site on the current page as one undo
// step that brings the page and selection back, and records its usage event.
#include "workspace/mw_WindowController.h"

#include <algorithm>

#include <QFileInfo>
#include <QPointer>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_GraphicBrowser.h"
#include "document/mw_GraphicPaths.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBasicShape.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteGraphic.h"
#include "document/mw_SiteKeys.h"
#include "document/mw_SitePhotoFrame.h"
#include "document/mw_SiteStipplex.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/effectobjects/mw_EffectStipplex.h"
#include "foundation/CReportError.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_InPlaceEditing.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"
#include "workspace/mw_WindowServices.h"

namespace {

using namespace mw_SiteKeys;
using mw_WindowServices::BasicShape;
using mw_WindowServices::GraphicCollection;

constexpr uint8_t kAlignDefault = 255;
constexpr uint8_t kAlignStretchBoth = 84;
constexpr uint16_t kBasicShapeStatus = 4;
constexpr uint16_t kBorderStatus = 8;
constexpr uint16_t kBackgroundStatus = 16;
constexpr uint16_t kBasicShapeCategory = 24;
// The frame: a plain one-stage face, so that its inner colour fills and its edge colour outlines.
// (The fill's default effect lays its surfaces out as eighteen bands: an edge colour there is one bar.)
constexpr uint16_t kFrameEffectCode = 0;
// The frame's inner colour and its edge, palette codes.
constexpr uint8_t kFrameInnerColor = 0;
constexpr uint8_t kFrameEdgeColor = 17;

enum class Position
{
    Top,
    Bottom,
};

// A usage event, with or without its message.
struct UsageEvent
{
    int identifier = 0;
    const char* message = nullptr;
};

// A graphic file chosen for a new site: its name and its path inside the clip-art folder.
struct ChosenGraphic
{
    QString name;
    QString path;
    QString absolutePath;
};

std::optional<ChosenGraphic> graphicOfFile(const QString& file)
{
    // Only files of the clip-art folder can be linked by their relative path.
    const QString relative = mw_GraphicPaths::relativeToGraphicPathOfPath(file);
    if (relative.isEmpty()) {
        CReportError::ReportError(QStringLiteral("Not a file of the clip-art folder: %1").arg(file), __FILE__,
                                  __LINE__);
        return std::nullopt;
    }
    return ChosenGraphic{QFileInfo(file).fileName(), relative, file};
}

// Runs the picker over the collection; nothing when the person cancels (silently) or it fails.
std::optional<ChosenGraphic> pickGraphic(GraphicCollection collection)
{
    const auto& prompt = pf::service<mw_WindowServices::PromptForUrl>();
    if (!prompt) {
        CReportError::ReportError(QStringLiteral("No graphic picker"), __FILE__, __LINE__);
        return std::nullopt;
    }
    const std::optional<QUrl> url = prompt(collection);
    if (!url) {
        CReportError::ReportError(QStringLiteral("No graphic collection to pick from"), __FILE__, __LINE__);
        return std::nullopt;
    }
    if (url->isEmpty())
        return std::nullopt;
    return graphicOfFile(url->toLocalFile());
}

std::optional<ChosenGraphic> fixedShape(BasicShape shape)
{
    const auto& paths = pf::service<mw_WindowServices::BasicShapePath>();
    const QString path = paths ? paths(shape) : QString();
    if (path.isEmpty())
        return std::nullopt;
    return graphicOfFile(path);
}

mw_SiteParameters graphicParameters(int siteType, const std::shared_ptr<mw_Placement>& placement,
                                    uint16_t status, uint8_t alignment, const ChosenGraphic& graphic)
{
    mw_SiteParameters parameters{siteType, status, placement, {}};
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey), graphic.name);
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey), graphic.path);
    parameters.extra.insert(QLatin1StringView(kSiteCreationInternalStatusKey), status);
    parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), alignment);
    return parameters;
}

// A placement of the current page's size, centred on it.
std::shared_ptr<mw_Placement> panelSizedPlacement(const mw_Panel& panel, QSizeF size = {})
{
    auto placement = mw_Placement::create();
    placement->setSize(size.isEmpty() ? panel.placement().size() : size);
    return placement;
}

// The page's size, shrunk to the frame picture's aspect ratio when its file tells its size (an EPS
// frame its bounding box), so that the photo shows only where the frame is drawn. Nothing when the
// file reports a zero side.
std::optional<QSizeF> photoFrameSize(const mw_Panel& panel, const QString& file)
{
    const QSizeF page = panel.placement().size();
    const QSizeF picture = mw_SiteGraphic::pictureSize(file);
    if (!picture.isValid())
        return page;
    const double iw = picture.width();
    const double ih = picture.height();
    if (iw <= 0 || ih <= 0) {
        CReportError::ReportError(QStringLiteral("A frame picture without size: %1").arg(file), __FILE__,
                                  __LINE__);
        return std::nullopt;
    }
    const double scale = std::min(page.width() / iw, page.height() / ih);
    return QSizeF(iw * scale, ih * scale);
}

// Puts the new site on the page between two selection mementos, names the step and records the event.
void insertSite(mw_WindowController& window, const std::shared_ptr<mw_Site>& site, Position position,
                const char* commandName, UsageEvent event, bool selectOnlyIt = false)
{
    mw_SiteSelection& selection = window.selection();
    if (!site || !selection.panel()) {
        CReportError::ReportError(
            QStringLiteral("Nothing inserted for \"%1\"").arg(QLatin1StringView(commandName)), __FILE__,
            __LINE__);
        return;
    }
    selection.performBracketed(commandName, [&] {
        if (position == Position::Top)
            selection.sites().addObject(site);
        else
            selection.sites().insertObject(site, 0);
        if (selectOnlyIt)
            selection.sites().setSelectedObjects({site});
    });
    mw_WindowController::recordUsageEvent(event.identifier,
                                          event.message ? QString::fromLatin1(event.message) : QString());
}

void insertBasicShape(mw_WindowController& window, const std::optional<ChosenGraphic>& graphic,
                      uint8_t alignment, const char* commandName, UsageEvent event)
{
    if (!graphic)
        return;
    mw_SiteParameters parameters = graphicParameters(
        mw_Site::kBasicShape, mw_Placement::defaultPlacementLarge(), kBasicShapeStatus, alignment, *graphic);
    parameters.extra.insert(QLatin1StringView(kSiteCreationMiscGraphicCategoryKey), kBasicShapeCategory);
    const std::shared_ptr<mw_Site> site = mw_Site::siteWithParameters(parameters);
    if (auto* shape = dynamic_cast<mw_SiteBasicShape*>(site.get()))
        shape->takeArtworkColours();
    insertSite(window, site, Position::Top, commandName, event);
}

void insertPanelGraphic(mw_WindowController& window, GraphicCollection collection, uint16_t status,
                        const char* commandName, UsageEvent event)
{
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    if (!panel)
        return;
    const std::optional<ChosenGraphic> graphic = pickGraphic(collection);
    if (!graphic)
        return;
    const mw_SiteParameters parameters =
        graphicParameters(mw_Site::kGraphic, panelSizedPlacement(*panel), status, kAlignDefault, *graphic);
    insertSite(window, mw_Site::siteWithParameters(parameters), Position::Bottom, commandName, event);
}

// A fill site with the content alignment, which the fill kind does not read from its parameters.
std::shared_ptr<mw_Site> newFill(const std::shared_ptr<mw_Placement>& placement, uint16_t status,
                                 std::optional<uint8_t> alignment)
{
    std::shared_ptr<mw_Site> site = mw_Site::siteWithParameters({mw_Site::kFill, status, placement, {}});
    if (site && alignment) {
        site->setAlignX(quint8(*alignment & 0xF0));
        site->setAlignY(quint8(*alignment & 0x0F));
    }
    return site;
}

void insertFrame(mw_WindowController& window)
{
    std::shared_ptr<mw_Site> site = newFill(mw_Placement::defaultPlacementLarge(), 0, kAlignStretchBoth);
    auto* fill = dynamic_cast<mw_SiteStipplex*>(site.get());
    const std::unique_ptr<mw_EffectStipplex> fillEffect =
        mw_EffectStipplex::defaultEffectForSiteType(mw_Site::kFill);
    if (!fill || !fillEffect) {
        CReportError::ReportError(QStringLiteral("No frame effect"), __FILE__, __LINE__);
        return;
    }
    // Built for the plain face from the start, as reading it back will build it.
    SEffect frameEffect = fillEffect->effect();
    frameEffect.effectData.effectId = kFrameEffectCode;
    std::shared_ptr<mw_EffectStipplex> effect = mw_EffectStipplex::withSEffect(frameEffect);
    effect->setColor(colorRegistryNSColorExt::colorFromDapColor(kFrameInnerColor), 2);
    effect->setColor(colorRegistryNSColorExt::colorFromDapColor(kFrameEdgeColor), 3);
    fill->setEffect(effect);
    insertSite(window, site, Position::Top, "Insert Frame", {115});
}

void insertPhotoFrame(mw_WindowController& window)
{
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    if (!panel)
        return;
    const std::optional<ChosenGraphic> graphic = pickGraphic(GraphicCollection::PhotoFrames);
    if (!graphic)
        return;
    const std::optional<QSizeF> size = photoFrameSize(*panel, graphic->absolutePath);
    if (!size)
        return;
    mw_SiteParameters parameters =
        graphicParameters(mw_Site::kPhotoFrame, panelSizedPlacement(*panel, *size),
                          mw_SitePhotoFrame::kDefaultInternalStatus, kAlignDefault, *graphic);
    parameters.extra.insert(QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey),
                            QVariant::fromValue(PhotoPlacement{}));
    insertSite(window, mw_Site::siteWithParameters(parameters), Position::Top, "Insert Photo Frame", {118},
               true);
}

} // namespace

namespace {

using Window = mw_WindowController;

// The usual text box, each side shrunk to lie inside the page with a small margin, so that a text box on
// a small label stays on the label.
std::shared_ptr<mw_Placement> textBoxPlacement(mw_WindowController& window)
{
    constexpr double kMargin = 16; // 1/16 inch each side
    std::shared_ptr<mw_Placement> placement = mw_Placement::defaultPlacementNormal();
    if (const std::shared_ptr<mw_Panel> panel = window.currentPanel()) {
        const QSizeF page = panel->placement().size();
        const QSizeF box = placement->size();
        if (!page.isEmpty())
            placement->setSize(QSizeF(std::clamp(page.width() - 2 * kMargin, 1.0, box.width()),
                                      std::clamp(page.height() - 2 * kMargin, 1.0, box.height())));
    }
    return placement;
}

// A new text: the placeholder, opened for typing; or text given (a paste), as tall as its lines.
void insertBodyText(Window& window, const QVariant& given)
{
    const bool typed = given.metaType() != QMetaType::fromType<pf::AttributedString>();
    mw_SiteParameters parameters{mw_Site::kBodyText, 0, textBoxPlacement(window), {}};
    if (typed)
        parameters.extra.insert(QLatin1StringView(kSitePropertyTextKey), mw_SiteBodyText::placeholderText());
    else
        parameters.extra.insert(QLatin1StringView(kSitePropertyFormattedTextKey), given);
    parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), kAlignDefault);
    const std::shared_ptr<mw_Site> text = mw_Site::siteWithParameters(parameters);
    if (!typed)
        if (auto* body = dynamic_cast<mw_SiteBodyText*>(text.get()))
            body->fitHeightToText();
    insertSite(window, text, Position::Top, "Insert Text", {41});
    // The new text opens for typing, its placeholder selected so that the first key replaces it.
    if (typed && text && window.selection().selectedSites() == mw_SiteList{text} &&
        mw_InPlaceEditing::hasStarter(mw_InPlaceEditing::Editor::BodyText))
        mw_InPlaceEditing::start(mw_InPlaceEditing::Editor::BodyText, window, text);
}

void insertFillBackground(Window& window)
{
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    if (!panel)
        return;
    insertSite(window, newFill(panelSizedPlacement(*panel), kBackgroundStatus, kAlignStretchBoth),
               Position::Bottom, "Insert Background Fill", {117});
}

void showGraphicBrowser(Window& window)
{
    window.selection().deselectAll();
    if (mw_GraphicBrowser* browser = mw_GraphicBrowser::shared())
        browser->showWindow();
    else
        CReportError::ReportError(QStringLiteral("No clip-art browser"), __FILE__, __LINE__);
}

// The picture taker's end comes back to the window while it lives.
void takePicture(Window& window)
{
    const auto& take = pf::service<mw_WindowServices::TakePicture>();
    if (!take) {
        CReportError::ReportError(QStringLiteral("No picture taker"), __FILE__, __LINE__);
        return;
    }
    QPointer<Window> self(&window);
    take(&window, [self](int code, const mw_WindowServices::TakenPicture& picture) {
        if (self)
            self->pictureTakerDidEnd(code, picture);
    });
}

} // namespace

std::span<const WindowCommand> insertCommands()
{
    static const WindowCommand rows[] = {
        {"insertBodyText:", {}, [](Window& w, const QVariant& text) { insertBodyText(w, text); }},
        {"insertBasicShapes:",
         {},
         [](Window& w, const QVariant&) {
             insertBasicShape(w, pickGraphic(GraphicCollection::BasicShapes), kAlignStretchBoth,
                              "Insert Basic Shape", {110, "inserts a basic shape triangle"});
         }},
        {"insertTriangle:",
         {},
         [](Window& w, const QVariant&) {
             insertBasicShape(w, fixedShape(BasicShape::Triangle), kAlignDefault, "Insert Basic Shape",
                              {111, "inserts triangle"});
         }},
        {"insertEllipse:",
         {},
         [](Window& w, const QVariant&) {
             insertBasicShape(w, fixedShape(BasicShape::Circle), kAlignDefault, "Insert Ellipse",
                              {112, "inserts ellipse"});
         }},
        {"insertRectangle:",
         {},
         [](Window& w, const QVariant&) {
             insertBasicShape(w, fixedShape(BasicShape::Square), kAlignDefault, "Insert Rectangle",
                              {113, "inserts rectangle"});
         }},
        {"insertBorder:",
         {},
         [](Window& w, const QVariant&) {
             insertPanelGraphic(w, GraphicCollection::Borders, kBorderStatus, "Insert Border",
                                {33, "inserts border"});
         }},
        {"insertGraphicBackground:",
         {},
         [](Window& w, const QVariant&) {
             insertPanelGraphic(w, GraphicCollection::Backgrounds, kBackgroundStatus, "Insert Background",
                                {31});
         }},
        {"insertFill:",
         {},
         [](Window& w, const QVariant&) {
             insertSite(w, newFill(mw_Placement::defaultPlacementLarge(), 0, std::nullopt), Position::Top,
                        "Insert Fill", {114});
         }},
        {"insertFrame:", {}, [](Window& w, const QVariant&) { insertFrame(w); }},
        {"insertFillBackground:", {}, [](Window& w, const QVariant&) { insertFillBackground(w); }},
        {"insertPhotoFrame:", {}, [](Window& w, const QVariant&) { insertPhotoFrame(w); }},
        {"insertGraphic:", {}, [](Window& w, const QVariant&) { showGraphicBrowser(w); }},
        {"runImportiSigntGraphic:", {}, [](Window& w, const QVariant&) { takePicture(w); }},
    };
    return rows;
}

void insertTakenPicture(mw_WindowController& window, int returnCode,
                        const mw_WindowServices::TakenPicture& picture)
{
    if (returnCode != 1)
        return;
    if (picture.image.isNull() && picture.file.isEmpty()) {
        CReportError::ReportError(QStringLiteral("The picture taker gave no picture"), __FILE__, __LINE__);
        return;
    }
    // A file is placed as a dropped one is: its own data, vector graphics staying vector.
    std::shared_ptr<mw_Site> site =
        picture.file.isEmpty() ? std::shared_ptr<mw_Site>(mw_SiteGraphic::graphicSiteWithImage(picture.image))
                               : std::shared_ptr<mw_Site>(mw_SiteGraphic::graphicSiteWithFile(picture.file));
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    if (site && panel)
        mw_WindowControllerDragDropSupport::placeOnPage(*site->placement(), panel->placement().size());
    insertSite(window, site, Position::Top, "Import Graphic", {21});
}
