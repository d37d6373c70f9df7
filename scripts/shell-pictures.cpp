// Draws the application shell's pictures into a bundle's Resources folder: the application icon, the
// splash picture and the Welcome window's background and button pictures.
//
//     shell-pictures <bundle folder>

#include <optional>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "picture-tool.h"

namespace {

using picture_tool::Canvas;

// The icon of packaging/linux, drawn on a 256-unit square.
void DrawIcon(QPainter& painter, const QRectF& target)
{
    // The translation and scale must not leak into the caller's later drawing, so the painter's
    // state is saved and restored. On the splash the target is 150 wide, a scale of about 0.59,
    // which makes the 6-unit outline about 3.5 pixels thick.
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / 256.0, target.height() / 256.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x5b, 0x6b, 0x7a), 6));
    painter.setBrush(QColor(0xfd, 0xfb, 0xf5));
    painter.drawRoundedRect(QRectF(40, 28, 168, 208), 10, 10);
    // One curve runs up from the nib at (72, 196) to the tip at (196, 56), the second comes back
    // to (88, 200), and closing the path joins the two ends at the nib.
    QPainterPath quill(QPointF(72, 196));
    quill.cubicTo(110, 150, 150, 110, 196, 56);
    quill.cubicTo(178, 110, 140, 160, 88, 200);
    quill.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4a, 0x7c, 0x9e));
    painter.drawPath(quill);
    painter.setPen(QPen(QColor(0x2d, 0x4e, 0x66), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(72, 196), QPointF(132, 136));
    // The shaft's pen has to be switched off again, or the two bars would get a thick dark
    // outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc9, 0xa6, 0x6b));
    painter.drawRoundedRect(QRectF(64, 60, 64, 8), 4, 4);
    painter.drawRoundedRect(QRectF(64, 78, 44, 8), 4, 4);
    painter.restore();
}

void PaperBackground(QPainter& painter, const QRectF& area, qreal radius)
{
    // The gradient runs from corner to corner of the given area, so it spans the paper at whatever
    // size is asked for.
    QLinearGradient paper(area.topLeft(), area.bottomRight());
    paper.setColorAt(0, QColor(0xfd, 0xfb, 0xf5));
    paper.setColorAt(1, QColor(0xe3, 0xee, 0xf4));
    painter.setPen(QPen(QColor(0x9f, 0xb3, 0xc2), 1));
    painter.setBrush(paper);
    // A one-pixel pen is centred on its path. The half-pixel inset puts the line fully on the
    // outermost pixels: for a width of 480 the path runs from 0.5 to 479.5. Without it half the
    // line would fall outside the image.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void Title(QPainter& painter, const QRectF& area, int pixelSize, const QString& title, const QString& line)
{
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x2d, 0x4e, 0x66));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, title);
    // The second line is two fifths of the title's size in whole pixels: 40 gives 16, and 34 gives
    // 13. It starts 1.45 title sizes lower, which is 58 pixels for a title of 40. The painter
    // keeps this small font and its colour afterwards.
    font.setPixelSize(pixelSize * 2 / 5);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(0x5b, 0x6b, 0x7a));
    painter.drawText(area.adjusted(2, pixelSize * 1.45, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
}

QImage Splash()
{
    QImage image = Canvas(480, 300);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaperBackground(painter, image.rect(), 14);
    // Centred in height, with 75 pixels above and below the 150-pixel icon; the title starts 16
    // pixels to its right.
    DrawIcon(painter, QRectF(30, 75, 150, 150));
    Title(painter, QRectF(196, 112, 260, 140), 40, QStringLiteral("Plumewick"),
          QStringLiteral("Cards, labels and calendars to design and print"));
    return image;
}

QImage WelcomeBackground()
{
    QImage image = Canvas(640, 400);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Must come first, because the paper covers the whole picture. Radius 0 gives it square
    // corners, unlike the splash.
    PaperBackground(painter, image.rect(), 0);
    DrawIcon(painter, QRectF(40, 70, 180, 180));
    Title(painter, QRectF(48, 262, 300, 100), 34, QStringLiteral("Plumewick"),
          QStringLiteral("Design and print your own\npaper projects"));
    painter.setPen(QPen(QColor(0xc9, 0xd6, 0xdf), 1));
    painter.drawLine(QPointF(340, 48), QPointF(340, 320));
    painter.drawLine(QPointF(24, 344.5), QPointF(616, 344.5));
    // The painter still has the small, light font left by Title, so size and weight are both set
    // anew.
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x2d, 0x4e, 0x66));
    painter.drawText(QRectF(372, 60, 240, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Welcome"));
    return image;
}

QImage WelcomeButton(QColor top, QColor bottom, QColor edge)
{
    QImage image = Canvas(232, 48);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, image.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(fill);
    // The 1.5-pixel outline reaches 0.75 pixels beyond its path, so an inset of 1 keeps it inside
    // the picture.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 10, 10);
    return image;
}

bool Save(const QImage& image, const QDir& resources, const char* name)
{
    return picture_tool::SavePng(image, resources, QString::fromLatin1(name), "shell-pictures");
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before the application object is made, so the tool runs without a display; a platform
    // chosen by the caller is overridden here. The application object itself is needed for drawing
    // text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<QDir> folder = picture_tool::ResourcesFolder(argc, argv, "shell-pictures");
    if (!folder)
        return 2;
    const QDir& resources = *folder;
    QImage icon = Canvas(256, 256);
    {
        // The inner block ends the painter before the icon is handed on for saving.
        QPainter painter(&icon);
        DrawIcon(painter, icon.rect());
    }
    // The chain stops at the first picture that cannot be written: later ones are not even drawn,
    // and earlier files remain. The three buttons differ only in colours; the pressed one has its
    // darker shade at the top, the reverse of the other two.
    const bool written =
        Save(icon, resources, "AppIcon.png") && Save(Splash(), resources, "splash.png") &&
        Save(WelcomeBackground(), resources, "WelcomeBackground.png") &&
        Save(WelcomeButton(QColor(0xff, 0xff, 0xff), QColor(0xe6, 0xee, 0xf3), QColor(0x9f, 0xb3, 0xc2)),
             resources, "WelcomeButton.png") &&
        Save(WelcomeButton(QColor(0xf4, 0xfa, 0xff), QColor(0xcf, 0xe2, 0xee), QColor(0x4a, 0x7c, 0x9e)),
             resources, "WelcomeButtonRollover.png") &&
        Save(WelcomeButton(QColor(0xc4, 0xd7, 0xe4), QColor(0xd9, 0xe6, 0xee), QColor(0x2d, 0x4e, 0x66)),
             resources, "WelcomeButtonPressed.png");
    // Status 1 means a picture could not be written, while 2 above means wrong arguments.
    return written ? 0 : 1;
}
