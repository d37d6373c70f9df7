#pragma once

// The folded-card journey: its state, the helpers its steps act through (JourneyTest.cpp) and its steps
// in groups (FoldedCardSteps.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <QByteArray>
#include <QCborValue>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include "JourneySteps.h"
#include "JourneyDriver.h"
#include "engine/core/Placement.h"
#include "support/FakeDocumentInteraction.h"

class QComboBox;
class QMainWindow;
class QToolButton;
class QWidget;
class ik_BrowseModel;
class mw_BodyTextEditor;
class mw_Document;
class mw_Panel;
class mw_Site;
class mw_SiteBodyText;
class mw_WindowController;

// Readable strings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << colour.name(QColor::HexArgb).toStdString();
}

namespace foldedcard {

using Step = pwtest::JourneyDriver::Step;

inline const QString kFrontText = QStringLiteral("Happy birthday");
inline const QString kInsideText = QStringLiteral("With love from all of us");
inline const QString kFontFamily = QStringLiteral("DejaVu Serif");
constexpr double kFontSize = 36;
inline const QColor kTextColour(200, 30, 60);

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

std::ostream& operator<<(std::ostream& out, const SiteLook& look);
SiteLook lookOf(const mw_Site& site);

using DesignLook = std::vector<std::vector<SiteLook>>;

DesignLook lookOf(const mw_Document& document);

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

void shoot(QWidget* window, const char* name);
mw_WindowController* documentWindow();
// The document window, once it holds the keyboard.
mw_WindowController* activeDocumentWindow();

// Input as the window system would deliver it.
void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons);
void typeText(QWidget* target, const QString& text);
// Opens the window's menu and clicks the item, as a person does; fails when either is missing or the
// item is disabled.
void chooseMenuItem(QMainWindow* window, const QString& menuTitle, const QString& itemText);
// Picks the item of a combo box in its pop-up list.
void pickFromPopup(QComboBox* box, int index);

QWidget* pageViewport(mw_WindowController& window);
// Where the site's centre shows in the page view.
QPointF siteCentreOnScreen(mw_WindowController& window, const mw_Site& site);
// A point of the page that no site covers.
QPointF emptyPagePoint(mw_WindowController& window);
// The handle of the selection's primary site that does the grab, in the page view.
std::optional<QPointF> handle(mw_WindowController& window, uint32_t grab);
mw_BodyTextEditor* openTextEditor(mw_WindowController* window);
QToolButton* toolButtonWithTip(QWidget* parent, const QString& tip);
QCborValue effectOf(const mw_Site& site);

using pwtest::kPixelsPerUnit;
using pwtest::pageOnScreen;

// Pixels within a small distance of the colour.
int colouredPixels(const QImage& image, const QColor& colour);

// Pixels of the colour along a rectangle's edges (from three pixels out to six in) and inside it.
struct EdgeAndInside
{
    int edge = 0;
    int inside = 0;
    int perimeter = 0;
};

EdgeAndInside colouredAlong(const QImage& image, const QRect& box, const QColor& colour);

// Thumbnails are made in the background: every listed item has its picture (or its failed attempt).
bool thumbnailsArrived(const ik_BrowseModel& model);
// The number of listed items whose picture arrived.
int thumbnailsShown(const ik_BrowseModel& model);
const mw_SiteBodyText* textSiteWith(const mw_Document& document, const QString& text, int* panelIndex);

// Adds the steps to the end of the journey's.
void append(std::vector<Step>& steps, std::vector<Step> more);

// Inserting a text: Insert > Text, a double click on the new text, Select All and typing.
std::vector<Step> textSteps(Journey& j, const QString& text, const char* shotName);
// Ends the text's editing with a click on the empty page.
Step clickOnTheEmptyPage(const char* name);
// A mouse drag of the selection's handle in three steps.
std::vector<Step> dragSteps(Journey& j, const char* name, uint32_t grab, QPointF by);

// The journey's groups of steps, in their order.
// 2. "Happy birthday" in a chosen font, size and colour on the front.
std::vector<Step> frontTextSteps(Journey& j);
// A graphic, a basic shape moved, resized and turned with the mouse, and a frame.
std::vector<Step> pictureSteps(Journey& j);
// 3. A second text inside, Save As, Close and 4. open again.
std::vector<Step> insideSaveAndReopenSteps(Journey& j);
// 5. Printed to a PDF file and 6. sent as JPEG pictures.
std::vector<Step> printAndSendSteps(Journey& j);

} // namespace foldedcard
