#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QImage>
#include <QString>
#include <QUrl>

class QWidget;

// What the editing window's commands ask of the layers beside and above it: the graphic picker of
// the collections, the picture taker, the month picker and the brand's web address (the clip-art
// browser is mw_GraphicBrowser). Those layers install their parts at start-up; tests install fakes. A command
// whose service is missing reports and does nothing. Main thread only.
namespace mw_WindowServices {

// The collections the insert commands offer a picker over.
enum class GraphicCollection
{
    BasicShapes,
    Borders,
    Backgrounds,
    PhotoFrames,
};

// The three basic shapes inserted without a picker.
enum class BasicShape
{
    Triangle,
    Circle,
    Square,
};

// What the picture taker gives: the chosen file, placed as a dropped one is, or else an image (a camera's).
struct TakenPicture
{
    QImage image;
    QString file;
};

struct Services
{
    // Runs the modal graphic picker over the collection: the chosen file's URL, an empty URL when the
    // person cancels, nothing when the collection is missing.
    std::function<std::optional<QUrl>(GraphicCollection)> promptForUrl;
    // The registry's file of the shape; empty when it has none.
    std::function<QString(BasicShape)> basicShapePath;
    // A picture from the person, over the window; `done` gets the return code (1: OK) and the picture.
    // The desktop's file chooser over the placeable formats when not replaced.
    std::function<void(QWidget*, std::function<void(int, const TakenPicture&)> done)> takePicture;
    // The month picker over the window, starting at the date; `done` gets the return code (1: OK) and
    // the first day of the chosen month. A month-and-year dialog when not replaced.
    std::function<void(QWidget*, const QDate&, std::function<void(int, const QDate&)> done)> pickCalendarDate;
    // The brand's web address: the interface configuration's "MarrowbyWebSite" when not replaced.
    std::function<QString()> brandWebSite;
    // Opens a web address; the desktop's browser when not replaced.
    std::function<bool(const QUrl&)> openUrl;
};

// The installed services, with the desktop defaults where there are some.
Services& services();

} // namespace mw_WindowServices
