#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <poppler-qt6.h>

#include <QAbstractItemModel>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include "JourneyDriver.h"
#include "JourneyWindows.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ProgramMain.h"
#include "app/mw_UserExperienceRegistry.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "collections/gg_GraphicsBrowserController.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "collections/gg_ItemListModel.h"
#include "collections/col_Item.h"
#include "collections/ik_BrowseModel.h"
#include "collections/ik_BrowseView.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteKeys.h"
#include "document/mw_SiteStipplex.h"
#include "model/SSite.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "platform/AttributedString.h"
#include "platform/UserDefaults.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_PrintPanel.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/uit_PlacementTracker.h"

// Readable strings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << colour.name(QColor::HexArgb).toStdString();
}

namespace {

using pwtest::JourneyDriver;
using pwtest::rowOfTitle;
using pwtest::visibleWindow;
using pwtest::welcomeButton;
using Step = JourneyDriver::Step;

const QString kFrontText = QStringLiteral("Happy birthday");
const QString kInsideText = QStringLiteral("With love from all of us");
const QString kFontFamily = QStringLiteral("DejaVu Serif");
constexpr double kFontSize = 36;
const QColor kTextColour(200, 30, 60);

void shoot(QWidget* window, const char* name)
{
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("journey/%1.png").arg(QLatin1String(name)))))
        << name;
}

mw_WindowController* documentWindow()
{
    return visibleWindow<mw_WindowController>();
}

// The document window, once it holds the keyboard. Offscreen, a window that goes (a menu, a pop-up
// list, a dialog) does not hand the activation back to the window below as a window system does: the
// journey asks for it.
mw_WindowController* activeDocumentWindow()
{
    mw_WindowController* window = documentWindow();
    if (!window || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return nullptr;
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    return QApplication::activeWindow() == window ? window : nullptr;
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Mouse input on a widget, sent as the window system would deliver it.
void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Typing, one key press and release a character.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.isLetterOrNumber() || c == u' ' ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
}

// Opens the window's menu and clicks the item, as a person does; fails when either is missing or the
// item is disabled.
void chooseMenuItem(QMainWindow* window, const QString& menuTitle, const QString& itemText)
{
    ASSERT_TRUE(window);
    QMenu* menu = nullptr;
    for (QAction* action : window->menuBar()->actions()) {
        if (action->menu() && withoutMnemonic(action->text()) == menuTitle)
            menu = action->menu();
    }
    ASSERT_TRUE(menu) << menuTitle.toStdString();
    menu->popup(window->mapToGlobal(QPoint(20, 20)));
    QAction* item = nullptr;
    // The item of that title, else the first that goes on from it ("Undo" finds "Undo Move").
    for (QAction* action : menu->actions()) {
        const QString text = withoutMnemonic(action->text());
        if (text == itemText)
            item = action;
        else if (!item && text.startsWith(itemText + QLatin1Char(' ')))
            item = action;
    }
    if (!item || !item->isEnabled()) {
        menu->hide();
        FAIL() << menuTitle.toStdString() << " > " << itemText.toStdString()
               << (item ? " is disabled" : " is missing");
    }
    // The item acts on release; an item that opens a modal window returns once it closes. The menu
    // takes a release only after the pointer moved in it.
    const QPointF at = menu->actionGeometry(item).center();
    for (int step = 8; step >= 0; --step)
        mouse(menu, QEvent::MouseMove, at + QPointF(0, step % 3), Qt::NoButton);
    mouse(menu, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(menu, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

QWidget* pageViewport(mw_WindowController& window)
{
    return window.scrollView()->viewport();
}

// Where the site's centre shows in the page view.
QPointF siteCentreOnScreen(mw_WindowController& window, const mw_Site& site)
{
    const mw_Panel* panel = site.panel();
    const QRectF box = window.workspaceView().workspaceRectFromPanel(
        panel->transformRectToPanelFromLegacyPanel(site.placement()->bounds()));
    return window.scrollView()->documentToViewport().map(box.center());
}

// A point of the page that no site covers.
QPointF emptyPagePoint(mw_WindowController& window)
{
    const QRectF page =
        window.scrollView()->documentToViewport().mapRect(window.workspaceView().panelViewFrame());
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    for (double fy : {0.04, 0.96, 0.5}) {
        for (double fx : {0.04, 0.96, 0.5}) {
            const QPointF at(page.left() + page.width() * fx, page.top() + page.height() * fy);
            if (panel->querySitesIntersectingPoint(window.panelPointFromViewport(at)).isEmpty())
                return at;
        }
    }
    ADD_FAILURE() << "no empty point on the page";
    return page.topLeft() + QPointF(2, 2);
}

// The handle of the selection's primary site that does the grab, in the page view.
std::optional<QPointF> handle(mw_WindowController& window, uint32_t grab)
{
    for (const auto& area : window.placementTracker()->trackingAreas()) {
        if (area.grab == grab)
            return area.rect.center();
    }
    return std::nullopt;
}

mw_BodyTextEditor* openTextEditor(mw_WindowController* window)
{
    if (!window)
        return nullptr;
    for (mw_BodyTextEditor* editor : window->findChildren<mw_BodyTextEditor*>()) {
        if (editor->isInEditSession() && editor->view() && editor->editPanelController())
            return editor;
    }
    return nullptr;
}

// Picks the item of a combo box in its pop-up list: the item is marked and Return chooses it.
void pickFromPopup(QComboBox* box, int index)
{
    ASSERT_GE(index, 0);
    box->showPopup();
    QAbstractItemView* list = box->view();
    const QModelIndex item = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    list->setCurrentIndex(item);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    EXPECT_FALSE(list->isVisible()) << "the list closes with the choice";
    EXPECT_EQ(box->currentIndex(), index);
}

QToolButton* toolButtonWithTip(QWidget* parent, const QString& tip)
{
    for (auto* button : parent->findChildren<QToolButton*>()) {
        if (button->toolTip() == tip)
            return button;
    }
    return nullptr;
}

QCborValue effectOf(const mw_Site& site)
{
    return site.encode().value(QLatin1String(mw_SiteKeys::kSitePropertyEffectKey));
}

// What a person can see of a site, to compare the design before saving with the reopened one.
struct SiteLook
{
    int type = 0;
    Placement placement;
    QString text;
    QString fontFamily;
    double fontSize = 0;
    QColor colour;
    QByteArray effect;
    QString graphic;
    // The site's colour codes and whether it shows its default colours instead.
    bool defaultColours = false;
    std::vector<int> colourCodes;

    bool operator==(const SiteLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SiteLook& look)
{
    const Placement& p = look.placement;
    out << "type " << look.type << " at " << p.pivot.x << "," << p.pivot.y << " " << p.length << "x"
        << p.breadth << " angle " << p.baselineAngle << " text \"" << look.text.toStdString() << "\" "
        << look.fontFamily.toStdString() << " " << look.fontSize << " " << look.colour.name().toStdString()
        << " graphic " << look.graphic.toStdString() << " effect " << look.effect.toHex().toStdString()
        << " default colours " << look.defaultColours << " codes";
    for (const int code : look.colourCodes)
        out << " " << code;
    return out;
}

SiteLook lookOf(const mw_Site& site)
{
    SiteLook look;
    look.type = site.siteType();
    look.placement = site.placement()->placement();
    if (const auto* text = dynamic_cast<const mw_SiteBodyText*>(&site)) {
        look.text = text->text();
        const pf::AttributedString formatted = text->formattedText();
        if (const QTextDocument* document = formatted.document()) {
            const QTextBlock first = document->begin();
            const QTextCharFormat format =
                first.begin() != first.end() ? first.begin().fragment().charFormat() : first.charFormat();
            look.fontFamily = format.font().family();
            look.fontSize = format.fontPointSize();
            look.colour = format.foreground().color();
        }
    }
    // The effect of a shape or a fill as the project holds it: code, colours by surface, gradient, shape
    // and modifiers.
    if (look.type == mw_Site::kBasicShape || look.type == mw_Site::kFill)
        look.effect = site.siteRef()->GetEffect().Archive();
    look.graphic = site.exProperty(QStringLiteral("graphicPath")).toString();
    const SiteStruct& record = site.siteRef()->GetSiteStruct();
    look.defaultColours = (record.internalStatus & SSite::kDefaultColors) != 0;
    look.colourCodes.assign(record.colors.begin(), record.colors.end());
    return look;
}

using DesignLook = std::vector<std::vector<SiteLook>>;

DesignLook lookOf(const mw_Document& document)
{
    DesignLook looks;
    for (const auto& panel : document.panels()) {
        looks.emplace_back();
        for (const auto& site : panel->sites())
            looks.back().push_back(lookOf(*site));
    }
    return looks;
}

// Pixels per layout unit (1/256 inch) of pageOnScreen.
constexpr double kPixelsPerUnit = 72.0 / 256;

// The panel drawn as the workspace draws it, at 72 pixels per inch.
QImage pageOnScreen(const mw_Panel& panel)
{
    const QRectF area = panel.placement();
    QImage image(QSize(int(area.width() * kPixelsPerUnit), int(area.height() * kPixelsPerUnit)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPixelsPerUnit, kPixelsPerUnit);
    painter.translate(-area.topLeft());
    panel.draw(painter);
    return image;
}

// Whether the pixel lies within a small distance of the colour.
bool isNear(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           60;
}

// Pixels within a small distance of the colour.
int colouredPixels(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isNear(image.pixel(x, y), colour))
                ++count;
    return count;
}

// Pixels of the colour along a rectangle's edges (from three pixels out to six in) and inside it.
struct EdgeAndInside
{
    int edge = 0;
    int inside = 0;
    int perimeter = 0;
};

EdgeAndInside colouredAlong(const QImage& image, const QRect& box, const QColor& colour)
{
    EdgeAndInside counts;
    const QRect outer = box.adjusted(-3, -3, 3, 3);
    const QRect innerEdge = box.adjusted(6, 6, -6, -6);
    const QRect inside = box.adjusted(8, 8, -8, -8);
    counts.perimeter = 2 * (box.width() + box.height());
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (!image.rect().contains(x, y) || !isNear(image.pixel(x, y), colour))
                continue;
            if (inside.contains(x, y))
                ++counts.inside;
            else if (!innerEdge.contains(x, y))
                ++counts.edge;
        }
    }
    return counts;
}

// Thumbnails are made in the background: every listed item has its picture (or its failed attempt).
bool thumbnailsArrived(const ik_BrowseModel& model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        (void)model.data(index, Qt::DecorationRole); // starts a load not yet asked for
        if (!model.data(index, ik_BrowseModel::ImageReadyRole).toBool())
            return false;
    }
    return true;
}

// The number of listed items whose picture arrived.
int thumbnailsShown(const ik_BrowseModel& model)
{
    int shown = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        shown += model.data(model.index(row), Qt::DecorationRole).value<QImage>().isNull() ? 0 : 1;
    return shown;
}

const mw_SiteBodyText* textSiteWith(const mw_Document& document, const QString& text, int* panelIndex)
{
    for (size_t p = 0; p < document.panels().size(); ++p) {
        for (const auto& site : document.panels()[p]->sites()) {
            if (auto* body = dynamic_cast<const mw_SiteBodyText*>(site.get()); body && body->text() == text) {
                if (panelIndex)
                    *panelIndex = int(p);
                return body;
            }
        }
    }
    return nullptr;
}

// The state the journey carries from step to step.
struct Journey
{
    pwtest::FakeDocumentInteraction interaction;
    QString projectPath;
    QString pdfPath;
    QString jpegFolder;
    size_t sitesBefore = 0;
    std::shared_ptr<mw_Site> shape;
    Placement shapeAfterResize;
    Placement shapeAfterRotate;
    DesignLook saved;
    QStringList mailed;
};

// A double click on the selected site, one event a step: a press on the selection runs the tracker's
// loop until its release.
std::vector<Step> doubleClickOnTheSelection()
{
    auto at = std::make_shared<QPointF>();
    const auto send = [at](QEvent::Type type, Qt::MouseButtons buttons) {
        return [at, type, buttons] { mouse(pageViewport(*documentWindow()), type, *at, buttons); };
    };
    return {
        {"the selection is pressed",
         [] { return activeDocumentWindow() && documentWindow()->lastSelectedSite(); },
         [at, send] {
             mw_WindowController* window = documentWindow();
             *at = siteCentreOnScreen(*window, *window->lastSelectedSite());
             send(QEvent::MouseButtonPress, Qt::LeftButton)();
         }},
        {"the selection is released", [] { return true; }, send(QEvent::MouseButtonRelease, {})},
        {"the selection is pressed again", [] { return true; },
         send(QEvent::MouseButtonDblClick, Qt::LeftButton)},
        {"the double click ends", [] { return true; }, send(QEvent::MouseButtonRelease, {})},
    };
}

// Inserting a text: Insert > Text, a double click on the new text, Select All and typing.
std::vector<Step> textSteps(Journey& j, const QString& text, const char* shotName)
{
    std::vector<Step> steps = {
        {"the page is ready for a text",
         [] { return activeDocumentWindow() && !openTextEditor(documentWindow()); },
         [&j] {
             mw_WindowController* window = documentWindow();
             j.sitesBefore = window->currentPanel()->sites().size();
             chooseMenuItem(window, QStringLiteral("Insert"), QStringLiteral("Text"));
         }},
        {"the new text is selected",
         [&j] {
             mw_WindowController* window = documentWindow();
             return window->currentPanel()->sites().size() == j.sitesBefore + 1 && window->lastSelectedSite();
         },
         [] { ASSERT_EQ(documentWindow()->lastSelectedSite()->siteType(), mw_Site::kBodyText); }},
    };
    for (Step& step : doubleClickOnTheSelection())
        steps.push_back(std::move(step));
    steps.insert(steps.end(),
                 {
                     {"the text is edited in place",
                      [] { return activeDocumentWindow() && openTextEditor(documentWindow()); },
                      [text] {
                          mw_WindowController* window = documentWindow();
                          mw_BodyTextEditorView* view = openTextEditor(window)->view();
                          ASSERT_EQ(QApplication::focusWidget(), view) << "the text takes the keyboard";
                          chooseMenuItem(window, QStringLiteral("Edit"), QStringLiteral("Select All"));
                          typeText(view, text);
                          EXPECT_EQ(view->document()->toPlainText(), text);
                      }},
                     {"the text shows its format panel",
                      [] {
                          mw_BodyTextEditor* editor = openTextEditor(documentWindow());
                          if (!editor || !editor->editPanelController()->isVisible())
                              return false;
                          // Once it has faded in.
                          const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(
                              editor->editPanelController()->graphicsEffect());
                          return !fade || fade->opacity() >= 1.0;
                      },
                      [shotName] {
                          mw_WindowController* window = documentWindow();
                          shoot(window, shotName);
                      }},
                 });
    return steps;
}

// Ends the text's editing with a click on the empty page.
Step clickOnTheEmptyPage(const char* name)
{
    return {name, [] { return activeDocumentWindow() != nullptr; },
            [] {
                mw_WindowController* window = documentWindow();
                pwtest::click(pageViewport(*window), emptyPagePoint(*window));
            }};
}

// A mouse drag of the selection's handle (the centre: a move) in three steps: the press starts the
// tracker's loop, the moves and the release run inside it.
std::vector<Step> dragSteps(Journey& j, const char* name, uint32_t grab, QPointF by)
{
    auto from = std::make_shared<QPointF>();
    auto seen = std::make_shared<std::optional<QPointF>>();
    const QString what = QString::fromLatin1(name);
    return {
        // The handle stays where it is for two looks in a row: the window is done laying out.
        {what + QStringLiteral(": the handle shows"),
         [&j, grab, seen] {
             mw_WindowController* window = documentWindow();
             if (!window || window->lastSelectedSite() != j.shape)
                 return false;
             const std::optional<QPointF> now = handle(*window, grab);
             const bool still = now && *seen && **seen == *now;
             *seen = now;
             return still;
         },
         [from, grab] {
             mw_WindowController* window = documentWindow();
             *from = *handle(*window, grab);
             QWidget* view = pageViewport(*window);
             mouse(view, QEvent::MouseMove, *from, Qt::NoButton);
             mouse(view, QEvent::MouseButtonPress, *from, Qt::LeftButton);
         }},
        {what + QStringLiteral(": dragging"),
         [] {
             mw_WindowController* window = documentWindow();
             return window && window->placementTracker() && window->placementTracker()->isTracking();
         },
         [from, by] {
             QWidget* view = pageViewport(*documentWindow());
             mouse(view, QEvent::MouseMove, *from + by / 2, Qt::LeftButton);
             mouse(view, QEvent::MouseMove, *from + by, Qt::LeftButton);
         }},
        {what + QStringLiteral(": released"), [] { return true; },
         [from, by] { mouse(pageViewport(*documentWindow()), QEvent::MouseButtonRelease, *from + by, {}); }},
    };
}

// Runs the program with the given steps; returns its exit code.
int runJourney(JourneyDriver& driver, Journey& j)
{
    mw_ProgramHooks hooks;
    hooks.interaction = &j.interaction;
    hooks.beforeLaunch = [&j] {
        // A person who already answered the usage question, with no update check over the network.
        pf::UserDefaults& defaults = pf::UserDefaults::standard();
        defaults.setValue(QString::fromLatin1(mw_UserExperienceRegistry::kUserExperienceRegistry), false);
        defaults.setValue(QString::fromLatin1(PreferencesDefaultsKeys::kPreferenceAutoCheckUpdateKey), false);
        // The mail program: it keeps copies of the attachments it is handed.
        mw_DocumentCommands::services().mailFiles = [&j](const QStringList& files) {
            for (const QString& file : files) {
                const QString copy = QDir(j.jpegFolder).filePath(QFileInfo(file).fileName());
                QFile::remove(copy);
                if (QFile::copy(file, copy))
                    j.mailed << copy;
            }
            return !files.isEmpty();
        };
    };
    hooks.onLaunched = [&driver] { driver.start(); };
    char name[] = "plumewick";
    char* argv[] = {name, nullptr};
    const int code = RunPlumewick(1, argv, hooks);
    mw_DocumentCommands::services().mailFiles = {};
    return code;
}

TEST(Journey, FoldedCardDesignedSavedReopenedPrintedAndExported)
{
    Journey j;
    const QString folder = pwtest::outputPath(QStringLiteral("journey/files"));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    j.projectPath = QDir(folder).filePath(QStringLiteral("Birthday card.plwx"));
    j.pdfPath = QDir(folder).filePath(QStringLiteral("Birthday card.pdf"));
    j.jpegFolder = QDir(folder).filePath(QStringLiteral("mailed"));
    ASSERT_TRUE(QDir().mkpath(j.jpegFolder));

    // 1. A new blank folded card from the Welcome window.
    std::vector<Step> steps =
        pwtest::newBlankProjectSteps(QStringLiteral("Greeting Cards"), QStringLiteral("Folded Card"), shoot);
    steps.insert(steps.end(), {
                                  {"the document window shows",
                                   [] { return documentWindow() && !visibleWindow<wc_WelcomeWindow>(); },
                                   [] {
                                       mw_WindowController* window = documentWindow();
                                       shoot(window, "03-document");
                                       ASSERT_GE(window->document()->panels().size(), 2u);
                                       EXPECT_EQ(window->navigationIndex(), 0u) << "the front comes first";
                                   }},
                              });
    const auto append = [&steps](std::vector<Step> more) {
        for (Step& step : more)
            steps.push_back(std::move(step));
    };

    // 2. "Happy birthday" in a chosen font, size and colour on the front.
    append(textSteps(j, kFrontText, "04-typing"));
    append({
        {"the format panel offers the font",
         [] { return activeDocumentWindow() && openTextEditor(documentWindow()); },
         [] {
             // The typed text is selected again and takes the font, the size and the colour.
             chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Select All"));
             mw_BodyTextEditPanelController* panel = openTextEditor(documentWindow())->editPanelController();
             QFontComboBox* fonts = panel->fontBox();
             pickFromPopup(fonts, fonts->findText(kFontFamily));
             QComboBox* sizes = panel->sizeBox();
             pickFromPopup(sizes, sizes->findData(kFontSize));
             EXPECT_EQ(panel->fontFamilyName(), kFontFamily);
             EXPECT_EQ(panel->fontSize(), kFontSize);
             QToolButton* colour = toolButtonWithTip(panel, QStringLiteral("Color"));
             ASSERT_TRUE(colour);
             // The colour panel runs modally: the next step picks the colour in it.
             colour->click();
         }},
        {"the colour panel shows",
         [] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [] {
             auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
             dialog->setCurrentColor(kTextColour);
             shoot(dialog, "05-colour");
             auto* buttons = dialog->findChild<QDialogButtonBox*>();
             ASSERT_TRUE(buttons);
             buttons->button(QDialogButtonBox::Ok)->click();
         }},
        {"the text takes the colour",
         [] {
             // The colour panel's loop ends before the colour goes to the text.
             mw_BodyTextEditor* editor = activeDocumentWindow() ? openTextEditor(documentWindow()) : nullptr;
             return editor && editor->view()->textColor() == kTextColour;
         },
         [] {
             mw_BodyTextEditor* editor = openTextEditor(documentWindow());
             EXPECT_EQ(editor->view()->textColor(), kTextColour);
             shoot(documentWindow(), "06-formatted");
         }},
        clickOnTheEmptyPage("the text is done"),
        {"the front holds the formatted text",
         [] {
             // The editor hands the site back (shown again) once its closing turn has run.
             if (!activeDocumentWindow() || openTextEditor(documentWindow()))
                 return false;
             const mw_SiteBodyText* text = textSiteWith(*documentWindow()->document(), kFrontText, nullptr);
             return text && !text->hidden();
         },
         [] {
             mw_WindowController* window = documentWindow();
             const mw_SiteBodyText* text = textSiteWith(*window->document(), kFrontText, nullptr);
             ASSERT_TRUE(text) << "the typed text reached the site";
             const SiteLook look = lookOf(*text);
             EXPECT_EQ(look.fontFamily, kFontFamily);
             EXPECT_EQ(look.fontSize, kFontSize);
             EXPECT_EQ(look.colour, kTextColour);
             // The page as the workspace draws it shows the words: 36 pt letters in the text's colour
             // cover far more than a stray mark would (about 1500 pixels here).
             EXPECT_GT(colouredPixels(pageOnScreen(*window->currentPanel()), kTextColour), 800)
                 << "the committed text shows on the page";
         }},
    });

    // A graphic from the clip-art browser, a basic shape from the shape picker and a frame.
    append({
        {"Insert > Graphic", [] { return activeDocumentWindow() != nullptr; },
         [&j] {
             j.sitesBefore = documentWindow()->currentPanel()->sites().size();
             chooseMenuItem(documentWindow(), QStringLiteral("Insert"), QStringLiteral("Graphic…"));
         }},
        {"the clip-art browser shows",
         [] { return visibleWindow<gg_GraphicsBrowserController>() != nullptr; },
         [] {
             auto* browser = visibleWindow<gg_GraphicsBrowserController>();
             QTreeView& outline = browser->outlineView();
             const QModelIndexList found =
                 outline.model()->match(outline.model()->index(0, 0), Qt::DisplayRole,
                                        QStringLiteral("Nature"), 1, Qt::MatchExactly);
             ASSERT_EQ(found.size(), 1);
             pwtest::click(outline.viewport(), outline.visualRect(found.front()).center());
         }},
        {"the browser lists the sun",
         [] {
             auto* browser = visibleWindow<gg_GraphicsBrowserController>();
             if (!browser)
                 return false;
             bool listed = false;
             for (const auto& item : browser->itemsModel().arrangedItems())
                 listed = listed || item->name() == QLatin1String("Sun");
             return listed && thumbnailsArrived(browser->itemsModel());
         },
         [] {
             auto* browser = visibleWindow<gg_GraphicsBrowserController>();
             EXPECT_EQ(thumbnailsShown(browser->itemsModel()), browser->itemsModel().rowCount())
                 << "every clip art shows its picture";
             shoot(browser, "07-clip-art");
             const auto& items = browser->itemsModel().arrangedItems();
             int row = 0;
             while (items.at(row)->name() != QLatin1String("Sun"))
                 ++row;
             ik_BrowseView& view = browser->browseView();
             pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
         }},
        {"the sun is on the page",
         [&j] {
             mw_WindowController* window = documentWindow();
             return window && window->currentPanel()->sites().size() == j.sitesBefore + 1;
         },
         [&j] {
             EXPECT_FALSE(visibleWindow<gg_GraphicsBrowserController>())
                 << "the browser goes once it is used";
             const auto& sites = documentWindow()->currentPanel()->sites();
             EXPECT_EQ(sites.back()->siteType(), mw_Site::kGraphic);
             j.sitesBefore = sites.size();
             chooseMenuItem(documentWindow(), QStringLiteral("Insert"), QStringLiteral("Basic Shape…"));
         }},
        {"the shape picker shows the shapes",
         [] {
             auto* picker = qobject_cast<gg_GraphicsGrabberController*>(QApplication::activeModalWidget());
             return picker && !picker->itemsModel().arrangedItems().isEmpty() &&
                    thumbnailsArrived(picker->itemsModel());
         },
         [] {
             auto* picker = qobject_cast<gg_GraphicsGrabberController*>(QApplication::activeModalWidget());
             EXPECT_EQ(thumbnailsShown(picker->itemsModel()), picker->itemsModel().rowCount())
                 << "every shape shows its picture";
             shoot(picker, "08-shapes");
             const auto& items = picker->itemsModel().arrangedItems();
             int row = 0;
             while (row < items.size() && items.at(row)->name() != QLatin1String("Circle"))
                 ++row;
             ASSERT_LT(row, items.size()) << "the circle is offered";
             ik_BrowseView& view = picker->browseView();
             pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
         }},
        {"the circle is on the page",
         [&j] {
             mw_WindowController* window = documentWindow();
             return window && !QApplication::activeModalWidget() &&
                    window->currentPanel()->sites().size() == j.sitesBefore + 1;
         },
         [&j] {
             mw_WindowController* window = documentWindow();
             j.shape = window->currentPanel()->sites().back();
             ASSERT_EQ(j.shape->siteType(), mw_Site::kBasicShape);
             EXPECT_TRUE(effectOf(*j.shape).isMap()) << "the shape is drawn with its effect";
             EXPECT_EQ(window->lastSelectedSite(), j.shape) << "a new site is selected";
         }},
    });
    // The circle is moved, resized and turned with the mouse.
    auto moved = std::make_shared<Placement>();
    append(dragSteps(j, "move", uit_PlacementTracker::kMoveGrab, QPointF(-60, -40)));
    append({{"the circle moved", [] { return true; },
             [&j, moved] {
                 *moved = j.shape->placement()->placement();
                 EXPECT_NE(moved->pivot.x, 0) << "the drag moved the circle";
             }}});
    append(dragSteps(j, "resize", 6, QPointF(50, 0)));
    append({{"the circle grew", [] { return true; },
             [&j, moved] {
                 j.shapeAfterResize = j.shape->placement()->placement();
                 EXPECT_GT(j.shapeAfterResize.length, moved->length) << "the right handle widened it";
             }}});
    append(dragSteps(j, "rotate", uit_PlacementTracker::kRotateGrab, QPointF(60, 60)));
    append({
        {"the circle turned", [] { return true; },
         [&j] {
             j.shapeAfterRotate = j.shape->placement()->placement();
             EXPECT_NE(j.shapeAfterRotate.baselineAngle, j.shapeAfterResize.baselineAngle);
             shoot(documentWindow(), "09-tracked");
             chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Undo Rotate"));
         }},
        {"undo turns it back", [] { return true; },
         [&j] {
             EXPECT_EQ(j.shape->placement()->placement(), j.shapeAfterResize);
             chooseMenuItem(documentWindow(), QStringLiteral("Edit"), QStringLiteral("Redo Rotate"));
         }},
        {"redo turns it again", [] { return true; },
         [&j] {
             EXPECT_EQ(j.shape->placement()->placement(), j.shapeAfterRotate);
             j.sitesBefore = documentWindow()->currentPanel()->sites().size();
             chooseMenuItem(documentWindow(), QStringLiteral("Insert"), QStringLiteral("Frame"));
         }},
        {"the frame is on the page",
         [&j] {
             mw_WindowController* window = documentWindow();
             return window && window->currentPanel()->sites().size() == j.sitesBefore + 1;
         },
         [] {
             mw_WindowController* window = documentWindow();
             const auto& frame = window->currentPanel()->sites().back();
             EXPECT_EQ(frame->siteType(), mw_Site::kFill);
             EXPECT_TRUE(effectOf(*frame).isMap());
             // Drawn as a frame: its edge colour runs round the box and nothing of it lies inside.
             const auto* fill = dynamic_cast<const mw_SiteStipplex*>(frame.get());
             ASSERT_TRUE(fill && fill->effect());
             // Site coordinates start at the panel's centre.
             const QSizeF page = window->currentPanel()->placement().size();
             const QRectF units =
                 frame->placement()->bounds().translated(page.width() / 2, page.height() / 2);
             const QRect box =
                 QRectF(units.topLeft() * kPixelsPerUnit, units.size() * kPixelsPerUnit).toAlignedRect();
             const EdgeAndInside counts =
                 colouredAlong(pageOnScreen(*window->currentPanel()), box, fill->effect()->colorAtSurface(3));
             EXPECT_GT(counts.edge, counts.perimeter) << "the edge runs all round the box";
             EXPECT_LT(counts.inside, counts.perimeter / 20) << "nothing of the edge colour inside";
             shoot(window, "10-frame");
         }},
    });

    // 3. A second text inside, then Save As and Close.
    append({
        {"the navigator shows the inside", [] { return activeDocumentWindow() != nullptr; },
         [] {
             mw_WindowController* window = documentWindow();
             QListWidget* pages = window->navigator();
             const QList<QListWidgetItem*> inside =
                 pages->findItems(QStringLiteral("Inside"), Qt::MatchStartsWith);
             ASSERT_FALSE(inside.isEmpty());
             // The inside's right-hand face takes the message.
             QListWidgetItem* face = inside.back();
             pwtest::click(pages->viewport(), pages->visualItemRect(face).center());
             EXPECT_EQ(window->navigationIndex(), uint32_t(pages->row(face)));
         }},
    });
    append(textSteps(j, kInsideText, "11-inside"));
    append({
        clickOnTheEmptyPage("the inside text is done"),
        {"Save As", [] { return !openTextEditor(documentWindow()); },
         [&j] {
             mw_WindowController* window = documentWindow();
             j.saved = lookOf(*window->document());
             j.interaction.saveLocations.push_back(QUrl::fromLocalFile(j.projectPath));
             chooseMenuItem(window, QStringLiteral("File"), QStringLiteral("Save As…"));
         }},
        {"the card is saved", [&j] { return QFileInfo::exists(j.projectPath); },
         [&j] {
             mw_WindowController* window = documentWindow();
             EXPECT_FALSE(window->isWindowModified());
             EXPECT_EQ(window->document()->fileUrl(), QUrl::fromLocalFile(j.projectPath));
             shoot(window, "12-saved");
             chooseMenuItem(window, QStringLiteral("File"), QStringLiteral("Close"));
         }},
        // 4. Open again from the Welcome window, which comes back with the last window gone.
        {"the Welcome window comes back", [] { return !documentWindow() && welcomeButton("onOpenFile:"); },
         [&j] {
             shoot(visibleWindow<wc_WelcomeWindow>(), "13-welcome-again");
             j.interaction.openLocations.push_back({QUrl::fromLocalFile(j.projectPath)});
             welcomeButton("onOpenFile:")->click();
         }},
        {"the card opens again", [] { return documentWindow() && !visibleWindow<wc_WelcomeWindow>(); },
         [&j] {
             mw_WindowController* window = documentWindow();
             window->activateWindow();
             shoot(window, "14-reopened");
             const DesignLook reopened = lookOf(*window->document());
             ASSERT_EQ(reopened.size(), j.saved.size());
             for (size_t p = 0; p < reopened.size(); ++p) {
                 ASSERT_EQ(reopened[p].size(), j.saved[p].size()) << "panel " << p;
                 for (size_t s = 0; s < reopened[p].size(); ++s)
                     EXPECT_EQ(reopened[p][s], j.saved[p][s]) << "panel " << p << " site " << s;
             }
             int inside = -1;
             const mw_SiteBodyText* insideText = textSiteWith(*window->document(), kInsideText, &inside);
             ASSERT_TRUE(insideText);
             EXPECT_GT(inside, 0);
             EXPECT_FALSE(insideText->hidden()) << "the inside text shows";
         }},
        // 5. Print to a PDF file through the print panel.
        {"File > Print", [] { return activeDocumentWindow() != nullptr; },
         [] { chooseMenuItem(documentWindow(), QStringLiteral("File"), QStringLiteral("Print…")); }},
    });
    // A first print of a card may show its tip before the panel.
    append({
        {"the print panel shows",
         [] {
             QWidget* modal = QApplication::activeModalWidget();
             if (auto* tip = qobject_cast<prn_CardPrintTipWindowController*>(modal)) {
                 shoot(tip, "15-print-tip");
                 tip->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
                 return false;
             }
             return qobject_cast<prn_PrintPanel*>(modal) != nullptr;
         },
         [] {
             auto* panel = qobject_cast<prn_PrintPanel*>(QApplication::activeModalWidget());
             QComboBox* printers = panel->printerBox();
             pickFromPopup(printers, printers->findText(prn_PrintPanel::saveAsPdfTitle()));
             shoot(panel, "16-print-panel");
             // OK asks where the PDF goes.
             panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
        {"the file panel asks for the PDF's name",
         [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [&j] {
             auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
             auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
             ASSERT_TRUE(name);
             // The person goes to the project's folder and names the PDF there.
             files->setDirectory(QFileInfo(j.pdfPath).path());
             name->setFocus();
             name->selectAll();
             typeText(name, QFileInfo(j.pdfPath).fileName());
             shoot(files, "17-pdf-name");
             auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
             ASSERT_TRUE(buttons);
             buttons->button(QDialogButtonBox::Save)->click();
         }},
        {"the PDF is written",
         [&j] { return !QApplication::activeModalWidget() && QFileInfo(j.pdfPath).size() > 0; },
         [&j] {
             const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(j.pdfPath);
             ASSERT_TRUE(pdf);
             ASSERT_EQ(pdf->numPages(), 1) << "a folded card prints on one sheet";
             const std::unique_ptr<Poppler::Page> page = pdf->page(0);
             const QSizeF paper = page->pageSizeF();
             EXPECT_NEAR(paper.width(), 612, 1) << "US Letter";
             EXPECT_NEAR(paper.height(), 792, 1);
             const QImage shot = page->renderToImage(72, 72);
             EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("journey/18-printed.png"))));
             // The words as the PDF holds them (a word may break in two at a kerned pair).
             QString letters;
             QRectF happy;
             QRectF love;
             for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
                 letters += box->text();
                 if (box->text() == QLatin1String("Happy"))
                     happy = box->boundingBox();
                 if (box->text() == QLatin1String("love"))
                     love = box->boundingBox();
             }
             EXPECT_TRUE(letters.contains(QString(kFrontText).remove(QLatin1Char(' '))))
                 << letters.toStdString();
             // A side-folded card prints its four faces in the quarters of the sheet, the front at the top
             // left (turned over for the fold).
             ASSERT_FALSE(happy.isEmpty());
             EXPECT_LT(happy.center().x(), paper.width() / 2);
             EXPECT_LT(happy.center().y(), paper.height() / 2);
             // The inside faces share the sheet's other half.
             EXPECT_TRUE(letters.contains(QString(kInsideText).remove(QLatin1Char(' '))))
                 << letters.toStdString();
             ASSERT_FALSE(love.isEmpty());
             EXPECT_GT(love.center().y(), paper.height() / 2);
         }},
        // 6. The panels as JPEG pictures for the mail program.
        {"File > Send as JPEG Pictures", [] { return activeDocumentWindow() != nullptr; },
         [] {
             chooseMenuItem(documentWindow(), QStringLiteral("File"),
                            QStringLiteral("Send as JPEG Pictures"));
         }},
        {"the mail program has the pictures", [&j] { return !j.mailed.isEmpty(); },
         [&j] {
             const QImage front(j.mailed.front());
             EXPECT_EQ(front.size(), QSize(800, 600)) << j.mailed.front().toStdString();
             EXPECT_FALSE(front.isNull());
             bool inked = false;
             for (int y = 0; y < front.height() && !inked; y += 4) {
                 for (int x = 0; x < front.width() && !inked; x += 4)
                     inked = qGray(front.pixel(x, y)) < 200;
             }
             EXPECT_TRUE(inked) << "the front shows its design";
             shoot(documentWindow(), "19-sent");
             chooseMenuItem(documentWindow(), QStringLiteral("File"), QStringLiteral("Close"));
         }},
        {"the Welcome window comes back at the end",
         [] { return !documentWindow() && welcomeButton("onQuit:"); },
         [] { welcomeButton("onQuit:")->click(); }},
    });

    JourneyDriver driver(std::move(steps));
    EXPECT_EQ(runJourney(driver, j), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

} // namespace
