// Draws the document window's pictures into a bundle's Resources folder: the toolbar item images (in
// "Toolbar Images"), the image cursors and the ruler markers of the guides.
//
//     workspace-pictures <bundle folder>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "picture-tool.h"

namespace {

using picture_tool::Canvas;

// One palette for the toolbar pictures and ruler markers, so that they look like a set; the
// cursors use plain black and white instead.
const QColor kInk(0x33, 0x40, 0x4d);
const QColor kPaper(0xfd, 0xfb, 0xf5);
const QColor kBlue(0x4a, 0x7c, 0x9e);
const QColor kGreen(0x5f, 0x9e, 0x5a);
const QColor kGold(0xd9, 0xa4, 0x41);
const QColor kRed(0xc0, 0x50, 0x48);

// Round caps and joins keep short strokes and sharp corners soft at these small sizes.
QPen Pen(const QColor& colour, double width = 1.6)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void Page(QPainter& p, const QRectF& r)
{
    // The outline skips the top right corner by 6 units each way: for a sheet at (7, 4) sized 18
    // by 24 the cut runs from (19, 4) to (25, 10). The rectangle must be larger than 6 on both
    // sides. The pen and brush stay changed afterwards, so a caller sets its own before drawing
    // on.
    QPainterPath sheet(r.topLeft());
    sheet.lineTo(r.right() - 6, r.top());
    sheet.lineTo(r.right(), r.top() + 6);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    // The flap's two inner edges. A polyline is not filled, so the sheet's colour stays as it is.
    p.drawPolyline(
        QPolygonF{{r.right() - 6, r.top()}, {r.right() - 6, r.top() + 6}, {r.right(), r.top() + 6}});
}

// The first line lies 9 below the top, clear of the 6-unit fold, and the rest follow every 4. The
// count is not checked against the height: three lines in a sheet with its top at 3 fall at 12, 16
// and 20.
void Lines(QPainter& p, const QRectF& r, int count)
{
    p.setPen(Pen(kInk.lighter(170), 1.2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(r.left() + 4, r.top() + 9 + 4 * i), QPointF(r.right() - 4, r.top() + 9 + 4 * i));
}

// A little landscape: sun and hills, inside the rectangle.
void Landscape(QPainter& p, const QRectF& r)
{
    // The clip would otherwise stay on the painter and cut whatever the caller draws next, such as
    // the outline of the insert-graphic picture. The restore at the end also brings back the
    // caller's pen and brush.
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0xcf, 0xe4, 0xf3));
    sky.setColorAt(1, QColor(0xf4, 0xfa, 0xff));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    // Both radii come from the width, so the sun stays round in a rectangle of any proportions.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.3), r.width() * 0.12,
                  r.width() * 0.12);
    // The ridge is given in fractions of the rectangle, which lets the same scene fill both the
    // small frame picture and the larger graphic one.
    QPainterPath hills(QPointF(r.left(), r.bottom()));
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.75);
    hills.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.6);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hills);
    p.restore();
}

// Undo and redo share one drawing; the undo arrow is its mirror image.
void Arrow(QPainter& p, bool forward)
{
    p.save();
    if (!forward) {
        // Points are scaled first and then shifted, so x becomes 32 - x and the tip side at 25
        // lands at 7. In the other order the arrow would fall left of the canvas. The 32 is the
        // width of a toolbar picture.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc(QPointF(8, 22));
    arc.cubicTo(8, 10, 22, 8, 25, 17);
    p.setPen(Pen(kBlue, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // The head is filled without an outline and covers the round end of the stroke at (25, 17).
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{{20, 17}, {29, 15}, {27, 24}});
    p.restore();
}

// The word sits on the inner side of the curve. The arch peaks at y = 15 with the text box from 18
// to 30 beneath it; the bowl bottoms out at y = 19 with the text box from 2 to 14 above it.
void ArcText(QPainter& p, bool up)
{
    QPainterPath arc;
    if (up) {
        arc.moveTo(5, 24);
        arc.quadTo(16, 6, 27, 24);
    } else {
        arc.moveTo(5, 10);
        arc.quadTo(16, 28, 27, 10);
    }
    p.setPen(Pen(kBlue, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size keeps the lettering the same whatever the screen's resolution.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRectF(0, up ? 18 : 2, 32, 12), Qt::AlignCenter, QStringLiteral("abc"));
}

using Drawing = std::function<void(QPainter&)>;

// Each name becomes a file name in main, with ".png" added. The coordinates assume a 32 by 32
// canvas. Every drawing gets a fresh painter from Draw, so nothing set in one reaches another;
// within one, later shapes cover earlier ones, and the order of calls matters.
std::vector<std::pair<const char*, Drawing>> ToolbarItems()
{
    return {
        {"toolbaritem_copy",
         [](QPainter& p) {
             Page(p, QRectF(5, 4, 15, 19));
             // Drawn second so that it overlaps the sheet behind it.
             Page(p, QRectF(12, 10, 15, 19));
         }},
        {"toolbaritem_cut",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 2));
             // The blades mirror each other about x = 16, and each ends just above the ring on the
             // far side.
             p.drawLine(QPointF(9, 4), QPointF(21, 21));
             p.drawLine(QPointF(23, 4), QPointF(11, 21));
             p.setBrush(Qt::NoBrush);
             p.setPen(Pen(kRed, 2.2));
             p.drawEllipse(QPointF(9, 24), 4, 4);
             p.drawEllipse(QPointF(23, 24), 4, 4);
         }},
        {"toolbaritem_paste",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(QColor(0xc9, 0xa6, 0x6b));
             p.drawRoundedRect(QRectF(5, 5, 18, 23), 2, 2);
             p.setBrush(kInk.lighter(160));
             p.drawRoundedRect(QRectF(10, 3, 8, 4), 1, 1);
             // The sheet comes last, partly over the board, and sets its own pen and brush.
             Page(p, QRectF(13, 11, 14, 18));
         }},
        {"toolbaritem_fill",
         [](QPainter& p) {
             QLinearGradient fill(QPointF(4, 4), QPointF(28, 28));
             fill.setColorAt(0, kGold);
             fill.setColorAt(1, kRed);
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(fill);
             // Half-unit edges here and in the pictures below place the outline along the middle
             // of a pixel row or column, which keeps straight sides crisp.
             p.drawRect(QRectF(4.5, 6.5, 23, 19));
         }},
        {"toolbaritem_frame",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(QColor(0xb0, 0x7a, 0x45));
             p.drawRect(QRectF(3.5, 5.5, 25, 21));
             // The picture leaves an even margin of 4.5 inside the frame on all four sides.
             Landscape(p, QRectF(8, 10, 16, 12));
         }},
        {"toolbaritem_insertgraphic",
         [](QPainter& p) {
             Landscape(p, QRectF(4, 6, 24, 20));
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(Qt::NoBrush);
             // Drawn after the landscape, to cover its clipped edge with a clean line.
             p.drawRect(QRectF(4, 6, 24, 20));
         }},
        {"toolbaritem_insertshapes",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(kGold);
             p.drawRect(QRectF(4.5, 14.5, 13, 13));
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(13.5, 4.5, 14, 14));
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF{{20, 15}, {28, 28}, {12, 28}});
         }},
        {"toolbaritem_inserttext",
         [](QPainter& p) {
             QFont font(QStringLiteral("DejaVu Serif"));
             font.setPixelSize(26);
             font.setBold(true);
             p.setFont(font);
             p.setPen(kInk);
             p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("A"));
             // The upright stroke beside the letter is a text caret.
             p.setPen(Pen(kBlue, 2));
             p.drawLine(QPointF(25, 6), QPointF(25, 27));
         }},
        {"toolbaritem_insertrectangle",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(kBlue);
             p.drawRect(QRectF(4.5, 8.5, 23, 16));
         }},
        {"toolbaritem_inserttriangle",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF{{16, 4.5}, {28.5, 27.5}, {3.5, 27.5}});
         }},
        {"toolbaritem_insertelipse",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(kGold);
             p.drawEllipse(QRectF(3.5, 7.5, 25, 17));
         }},
        {"toolbaritem_magnify",
         [](QPainter& p) {
             // The handle goes first. Its round cap reaches back to about 6.7 from the lens
             // centre, inside the radius of 8, so the lens drawn over it hides the blunt end.
             p.setPen(Pen(kInk, 3.5));
             p.drawLine(QPointF(19, 19), QPointF(27, 27));
             p.setPen(Pen(kInk, 2));
             p.setBrush(QColor(0xe8, 0xf2, 0xfa));
             p.drawEllipse(QPointF(13, 13), 8, 8);
         }},
        {"toolbaritem_pointer",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygonF{{10, 4}, {10, 25}, {15, 20}, {19, 28}, {22, 26.5}, {18, 19}, {25, 19}});
         }},
        {"toolbaritem_new",
         [](QPainter& p) {
             Page(p, QRectF(7, 4, 18, 24));
             // The page left its own pen behind, so the plus sign sets a new one. Its arms cross
             // at (22, 24), over the sheet's lower right corner.
             p.setPen(Pen(kGreen, 3));
             p.drawLine(QPointF(22, 19), QPointF(22, 29));
             p.drawLine(QPointF(17, 24), QPointF(27, 24));
         }},
        {"toolbaritem_open",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             // The darker back of the folder is painted first; the lighter front leans over it and
             // shares its bottom edge.
             p.setBrush(kGold.darker(115));
             p.drawPolygon(QPolygonF{{3, 8}, {12, 8}, {14, 11}, {27, 11}, {27, 26}, {3, 26}});
             p.setBrush(kGold);
             p.drawPolygon(QPolygonF{{6, 14}, {30, 14}, {27, 26}, {3, 26}});
         }},
        {"toolbaritem_save",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(QColor(0xe6, 0xee, 0xf3));
             p.drawRoundedRect(QRectF(4.5, 17.5, 23, 10), 2, 2);
             p.setPen(Pen(kBlue, 3));
             // The shaft stops at 18, inside the head that runs from 14 to 21, so no round cap
             // shows at the tip. The tip itself dips into the tray, whose top is at 17.5.
             p.drawLine(QPointF(16, 4), QPointF(16, 18));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawPolygon(QPolygonF{{10, 14}, {22, 14}, {16, 21}});
         }},
        {"toolbaritem_print",
         [](QPainter& p) {
             // The feed sheet reaches down to 14 and the body starts at 12.5, so the body hides
             // the sheet's lower edge and the paper seems to go in.
             Page(p, QRectF(9, 3, 14, 11));
             p.setPen(Pen(kInk, 1.4));
             p.setBrush(QColor(0xa9, 0xb4, 0xbe));
             p.drawRoundedRect(QRectF(3.5, 12.5, 25, 11), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(9.5, 20.5, 13, 8));
             p.setBrush(kGreen);
             p.drawEllipse(QPointF(24, 16), 1.2, 1.2);
         }},
        {"toolbaritem_preview",
         [](QPainter& p) {
             Page(p, QRectF(4, 3, 17, 23));
             Lines(p, QRectF(4, 3, 17, 23), 3);
             p.setPen(Pen(kInk, 3));
             p.drawLine(QPointF(22, 22), QPointF(28, 28));
             p.setPen(Pen(kInk, 1.8));
             // An alpha of 220 out of 255 lets the page and its lines show faintly through the
             // lens.
             p.setBrush(QColor(0xe8, 0xf2, 0xfa, 220));
             p.drawEllipse(QPointF(18, 18), 6, 6);
         }},
        {"toolbaritem_undo", [](QPainter& p) { Arrow(p, false); }},
        {"toolbaritem_redo", [](QPainter& p) { Arrow(p, true); }},
        {"toolbaritem_toggletextclockwise", [](QPainter& p) { ArcText(p, true); }},
        {"toolbaritem_toggletextcounterclockwise", [](QPainter& p) { ArcText(p, false); }},
    };
}

// Shared by all the pictures: it makes the canvas, turns on smoothing for shapes and text, and
// runs the drawing before it returns. Callers may therefore pass lambdas that capture local
// variables by reference.
QImage Draw(int width, int height, const Drawing& drawing)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawing(painter);
    return image;
}

// The brand button: the name on a soft badge, 92 by 32.
QImage BrandButton()
{
    return Draw(92, 32, [](QPainter& p) {
        QLinearGradient badge(QPointF(0, 2), QPointF(0, 30));
        badge.setColorAt(0, QColor(0xf4, 0xfa, 0xff));
        badge.setColorAt(1, QColor(0xcf, 0xe2, 0xee));
        p.setPen(Pen(kBlue, 1.2));
        p.setBrush(badge);
        // A corner radius of 12 on a height of 25 makes the ends almost half circles.
        p.drawRoundedRect(QRectF(1.5, 3.5, 89, 25), 12, 12);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(14);
        font.setItalic(true);
        p.setFont(font);
        p.setPen(QColor(0x2d, 0x4e, 0x66));
        p.drawText(QRectF(0, 3, 92, 25), Qt::AlignCenter, QStringLiteral("Marrowby"));
    });
}

// Cursors are 16 by 16, their hot spot in the middle: a white halo under a dark glyph.
QImage Cursor(const std::function<void(QPainterPath&)>& shape)
{
    // The same path is stroked twice, wide white and then narrow black, which leaves about 1 unit
    // of white on each side and keeps the glyph visible on dark and light backgrounds. The order
    // cannot be swapped, or the white would cover the black.
    return Draw(16, 16, [&shape](QPainter& p) {
        QPainterPath path;
        shape(path);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    });
}

// A double-headed arrow through the centre, along the given direction.
void DoubleArrow(QPainterPath& path, double dx, double dy)
{
    // The direction must have length 1, since the tips are placed 6.5 from the centre along it.
    // For (1, 0) they are (1.5, 8) and (14.5, 8), and the left head's barbs end at (4.5, 11) and
    // (4.5, 5).
    const QPointF c(8, 8);
    const QPointF a = c - QPointF(dx, dy) * 6.5;
    const QPointF b = c + QPointF(dx, dy) * 6.5;
    const QPointF n(-dy, dx);
    path.moveTo(a);
    path.lineTo(b);
    // Each tip is paired with the direction back towards the centre, so one loop body draws both
    // heads.
    for (const auto& [tip, back] : {std::pair{a, QPointF(dx, dy)}, std::pair{b, QPointF(-dx, -dy)}}) {
        path.moveTo(tip + back * 3 + n * 3);
        path.lineTo(tip);
        path.lineTo(tip + back * 3 - n * 3);
    }
}

// A guide being moved: the line across and arrows to either side.
void GuideArrows(QPainterPath& path, bool eastWest)
{
    // A guide that moves east and west is itself a vertical line, so the line runs across the
    // arrow's direction.
    if (eastWest) {
        path.moveTo(8, 1);
        path.lineTo(8, 15);
        DoubleArrow(path, 1, 0);
    } else {
        path.moveTo(1, 8);
        path.lineTo(15, 8);
        DoubleArrow(path, 0, 1);
    }
}

QImage RulerMarker(bool horizontal)
{
    // Points at the ruler's ticks: down on the horizontal ruler, right on the vertical one.
    return horizontal ? Draw(9, 10,
                             [](QPainter& p) {
                                 p.setPen(Pen(kInk, 1));
                                 p.setBrush(kBlue);
                                 p.drawPolygon(QPolygonF{{0.5, 0.5}, {8.5, 0.5}, {4.5, 9.5}});
                             })
                      : Draw(10, 9, [](QPainter& p) {
                            p.setPen(Pen(kInk, 1));
                            p.setBrush(kBlue);
                            p.drawPolygon(QPolygonF{{0.5, 0.5}, {9.5, 4.5}, {0.5, 8.5}});
                        });
}

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    return picture_tool::SavePng(image, folder, name, "workspace-pictures");
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before the application object is made, because Qt picks its platform plugin
    // then. The offscreen one needs no display, so the tool can run in a build without a desktop
    // session.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<QDir> folder = picture_tool::ResourcesFolder(argc, argv, "workspace-pictures");
    if (!folder)
        return 2;
    const QDir& resources = *folder;
    const QString toolbarFolder = QStringLiteral("Toolbar Images");
    // mkpath also succeeds when the folder already exists, so the tool can be run again over the
    // same bundle.
    if (!resources.mkpath(toolbarFolder))
        return 1;
    const QDir toolbar(resources.filePath(toolbarFolder));
    bool written = true;
    // Save stands before "&& written" here and below, so that one failed picture does not stop the
    // others from being attempted; the flag still remembers the failure.
    for (const auto& [name, drawing] : ToolbarItems())
        written = Save(Draw(32, 32, drawing), toolbar, QString::fromLatin1(name) + QStringLiteral(".png")) &&
                  written;
    written = Save(BrandButton(), toolbar, QStringLiteral("toolbaritem_mrblogo.png")) && written;
    // The space item's picture: a dashed gap.
    written = Save(Draw(32, 32,
                        [](QPainter& p) {
                            p.setPen(QPen(kInk.lighter(180), 1.2, Qt::DashLine));
                            p.setBrush(Qt::NoBrush);
                            p.drawRect(QRectF(4.5, 8.5, 23, 15));
                        }),
                   resources, QStringLiteral("toolbaritem_space.png")) &&
              written;

    // Unlike the toolbar names, these already carry their extension. Each function only adds to
    // the path; Cursor does the stroking.
    const std::vector<std::pair<const char*, std::function<void(QPainterPath&)>>> cursors{
        {"ResizeCursorNESW.png", [](QPainterPath& path) { DoubleArrow(path, M_SQRT1_2, -M_SQRT1_2); }},
        {"ResizeCursorNWSE.png", [](QPainterPath& path) { DoubleArrow(path, M_SQRT1_2, M_SQRT1_2); }},
        {"RotateCursor.png",
         [](QPainterPath& path) {
             // arcTo would join the arc to the current point with a line, so the path first jumps
             // to its start. Angles run counter-clockwise from three o'clock: 120 plus a sweep of
             // 270 ends at 30 degrees, near (13.2, 5), leaving a quarter of the circle open.
             path.arcMoveTo(QRectF(2, 2, 12, 12), 120);
             path.arcTo(QRectF(2, 2, 12, 12), 120, 270);
             // Read before the next moveTo, which would change it; both barbs of the arrow head
             // are placed from this point.
             const QPointF end = path.currentPosition();
             path.moveTo(end + QPointF(-3.5, -1));
             path.lineTo(end);
             path.lineTo(end + QPointF(0.5, -3.5));
         }},
        {"MoveRulerGuideCursorEW.png", [](QPainterPath& path) { GuideArrows(path, true); }},
        {"MoveRulerGuideCursorNS.png", [](QPainterPath& path) { GuideArrows(path, false); }},
        {"HandCursor.png",
         [](QPainterPath& path) {
             // The palm, with four fingers rising from its top edge at x = 4.5, 6.8, 9.1 and 11.4.
             // The outer two stop at y = 3.5 and the inner two reach 2.
             path.addRoundedRect(QRectF(4, 6, 8, 8), 2, 2);
             for (int i = 0; i < 4; ++i) {
                 path.moveTo(4.5 + 2.3 * i, 6);
                 path.lineTo(4.5 + 2.3 * i, 2 + (i == 0 || i == 3 ? 1.5 : 0));
             }
         }},
    };
    for (const auto& [name, shape] : cursors)
        written = Save(Cursor(shape), resources, QString::fromLatin1(name)) && written;
    written = Save(RulerMarker(true), resources, QStringLiteral("HorizontalRulerMarker.png")) && written;
    written = Save(RulerMarker(false), resources, QStringLiteral("VerticalRulerMarker.png")) && written;
    // The exit code is 1 if any picture could not be written, and 2 was returned earlier when no
    // folder was found.
    return written ? 0 : 1;
}
