#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QImage>
#include <QString>
#include <QUrl>

#include "platform/Services.h"

class QWidget;

// What the editing window's commands ask of the layers beside and above it: the graphic picker of
// the collections, the picture taker, the month picker and the brand's web address (the clip-art
// browser is mw_GraphicBrowser). Those layers install their parts at start-up; tests override them
// for a scope. A command whose service is missing reports and does nothing. Main thread only.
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

// Runs the modal graphic picker over the collection: the chosen file's URL, an empty URL when the
// person cancels, nothing when the collection is missing.
PF_FUNCTION_SERVICE(mw_WindowServices, PromptForUrl, std::optional<QUrl>(GraphicCollection));
// The registry's file of the shape; empty when it has none.
PF_FUNCTION_SERVICE(mw_WindowServices, BasicShapePath, QString(BasicShape));

// A picture from the person, over the window; `done` gets the return code (1: OK) and the picture.
// The desktop's file chooser over the placeable formats unless replaced.
struct TakePicture
    : pf::ServiceOf<std::function<void(QWidget*, std::function<void(int, const TakenPicture&)> done)>>
{
    static constexpr char kName[] = "mw_WindowServices::TakePicture";
    static Type initial();
};
// The month picker over the window, starting at the date; `done` gets the return code (1: OK) and
// the first day of the chosen month. A month-and-year dialog unless replaced.
struct PickCalendarDate
    : pf::ServiceOf<std::function<void(QWidget*, const QDate&, std::function<void(int, const QDate&)> done)>>
{
    static constexpr char kName[] = "mw_WindowServices::PickCalendarDate";
    static Type initial();
};
// The brand's web address: the interface configuration's "MarrowbyWebSite" unless replaced.
struct BrandWebSite : pf::ServiceOf<std::function<QString()>>
{
    static constexpr char kName[] = "mw_WindowServices::BrandWebSite";
    static Type initial();
};
// Opens a web address; the desktop's browser unless replaced.
struct OpenUrl : pf::ServiceOf<std::function<bool(const QUrl&)>>
{
    static constexpr char kName[] = "mw_WindowServices::OpenUrl";
    static Type initial();
};

} // namespace mw_WindowServices
