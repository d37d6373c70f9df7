// Draws the pictures of the floating panels' chrome into a bundle's Resources folder: the nine tiles of
// the edit panels' frame (light, rounded, with a thin dark border) and the resize grip and close button
// of the dark heads-up windows.
//
//     chrome-pictures <bundle folder>

#include <optional>
#include <utility>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "picture-tool.h"

namespace {

// The panel's corners are this many pixels square; the edges are one pixel long.
constexpr int kCorner = 10;
constexpr double kRadius = 7;

// A whole small panel: the nine tiles are cut out of it.
QImage Panel()
{
    const int side = 2 * kCorner + 1;
    QImage image = picture_tool::Canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(0, 0, side, side).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.setBrush(QColor(246, 246, 246, 245));
    p.drawRoundedRect(box, kRadius, kRadius);
    return image;
}

QImage ResizeGrip()
{
    QImage image = picture_tool::Canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 220, 220, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (const double reach : {10.0, 6.5, 3.0})
        p.drawLine(QPointF(13 - reach, 12.5), QPointF(12.5, 13 - reach));
    return image;
}

QImage CloseButton()
{
    QImage image = picture_tool::Canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 215, 215, 230));
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setPen(QPen(QColor(50, 50, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<QDir> folder = picture_tool::ResourcesFolder(argc, argv, "chrome-pictures");
    if (!folder)
        return 2;
    const char* tool = "chrome-pictures";
    const QImage panel = Panel();
    const int far = kCorner + 1;
    const std::pair<const char*, QRect> tiles[] = {
        {"tl", {0, 0, kCorner, kCorner}},     {"te", {kCorner, 0, 1, kCorner}},
        {"tr", {far, 0, kCorner, kCorner}},   {"re", {far, kCorner, kCorner, 1}},
        {"br", {far, far, kCorner, kCorner}}, {"be", {kCorner, far, 1, kCorner}},
        {"bl", {0, far, kCorner, kCorner}},   {"le", {0, kCorner, kCorner, 1}},
        {"fill", {kCorner, kCorner, 1, 1}},
    };
    bool written = true;
    for (const auto& [name, area] : tiles)
        written = picture_tool::SavePng(
                      panel.copy(area), *folder,
                      QString::fromLatin1(name) + QStringLiteral("BodyTextEditPanelTheme.png"), tool) &&
                  written;
    written =
        picture_tool::SavePng(ResizeGrip(), *folder, QStringLiteral("CRBWindowResizeGrabImage.png"), tool) &&
        written;
    written = picture_tool::SavePng(CloseButton(), *folder, QStringLiteral("CRBWindowCloseButtonImage.png"),
                                    tool) &&
              written;
    return written ? 0 : 1;
}
