// A folded card made, edited, saved, reopened, printed and exported through the program's windows. The
// steps are in groups (FoldedCardSteps.cpp); the helpers they act through are here.
#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include "FoldedCardJourney.h"
#include "JourneyDriver.h"
#include "JourneyWindows.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ProgramMain.h"
#include "app/mw_UserExperienceRegistry.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/ik_BrowseModel.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteKeys.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "model/SSite.h"
#include "platform/AttributedString.h"
#include "platform/UserDefaults.h"
#include "support/ScopedLocale.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/uit_PlacementTracker.h"

namespace foldedcard {

using pwtest::visibleWindow;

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

namespace {

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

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

namespace {

// Whether the pixel lies within a small distance of the colour.
bool isNear(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           60;
}

} // namespace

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

void append(std::vector<Step>& steps, std::vector<Step> more)
{
    for (Step& step : more)
        steps.push_back(std::move(step));
}

// Inserting a text: Insert > Text opens the new text for typing with its placeholder selected, and the
// first keys replace it.
std::vector<Step> textSteps(Journey& j, const QString& text, const char* shotName)
{
    return {
        {"the page is ready for a text",
         [] { return activeDocumentWindow() && !openTextEditor(documentWindow()); },
         [&j] {
             mw_WindowController* window = documentWindow();
             j.sitesBefore = window->currentPanel()->sites().size();
             chooseMenuItem(window, QStringLiteral("Insert"), QStringLiteral("Text"));
         }},
        {"the new text opens for typing",
         [&j] {
             mw_WindowController* window = activeDocumentWindow();
             return window && window->currentPanel()->sites().size() == j.sitesBefore + 1 &&
                    openTextEditor(window);
         },
         [text] {
             mw_WindowController* window = documentWindow();
             ASSERT_EQ(window->lastSelectedSite()->siteType(), mw_Site::kBodyText);
             mw_BodyTextEditorView* view = openTextEditor(window)->view();
             ASSERT_EQ(QApplication::focusWidget(), view) << "the text takes the keyboard";
             EXPECT_EQ(view->selectedText(), QStringLiteral("Your text here"));
             typeText(view, text);
             EXPECT_EQ(view->document()->toPlainText(), text);
         }},
        {"the text shows its format panel",
         [] {
             mw_BodyTextEditor* editor = openTextEditor(documentWindow());
             if (!editor || !editor->editPanelController()->isVisible())
                 return false;
             // Once it has faded in.
             const auto* fade =
                 qobject_cast<QGraphicsOpacityEffect*>(editor->editPanelController()->graphicsEffect());
             return !fade || fade->opacity() >= 1.0;
         },
         [shotName] {
             mw_WindowController* window = documentWindow();
             shoot(window, shotName);
         }},
    };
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

} // namespace foldedcard

namespace {

using namespace foldedcard;
using pwtest::JourneyDriver;
using pwtest::visibleWindow;

// Runs the program with the given steps; returns its exit code.
int runJourney(JourneyDriver& driver, Journey& j)
{
    const pf::ServiceOverride<mw_DocumentCommands::MailFiles> mail(
        pwtest::mailProgram(j.jpegFolder, &j.mailed));
    return pwtest::runJourney(driver, j.interaction);
}

TEST(Journey, FoldedCardDesignedSavedReopenedPrintedAndExported)
{
    // A person in the United States: the card prints on Letter.
    const pwtest::ScopedUsEnglishLocale american;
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
    append(steps, frontTextSteps(j));
    append(steps, pictureSteps(j));
    append(steps, insideSaveAndReopenSteps(j));
    append(steps, printAndSendSteps(j));

    JourneyDriver driver(std::move(steps));
    EXPECT_EQ(runJourney(driver, j), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

} // namespace
