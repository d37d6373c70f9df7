/*
 * Turns an XML description into the contents of a dialog. employDefinition streams the file
 * through a short-lived object that refers to the window, the picture source and the action sink;
 * Welcome elements set background and size, button elements create child buttons wired to the
 * sink. A missing picture clears mSucceeded but does not stop the reading, so the window gets as
 * much as the file can give and the caller still learns of the loss. pictureNames walks the same
 * file without touching a window.
 */
#include "app/wc_WelcomeUIDefinition.h"

#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QPalette>
#include <QXmlStreamReader>

#include "app/wc_RolloverButton.h"
#include "foundation/cf_Failure.h"

namespace {

constexpr char kButtonImageFailure[] = "*** Welcome screen failure, failed find button image %1 ***";
constexpr char kRolloverImageFailure[] =
    "*** Weclome screen failure, failed find buttom rollover image %1 ***";

// The fallback serves just a missing attribute. Text that is present but not a number gives 0, so
// a width of "abc" means 0 and not the picture's width, while " 12 " is trimmed to 12.
double number(const QXmlStreamAttributes& attributes, const char* key, double absent)
{
    const QStringView text = attributes.value(QLatin1String(key));
    if (text.isNull())
        return absent;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

bool isYes(QStringView text)
{
    return text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

} // namespace

wc_WelcomeUIDefinition::wc_WelcomeUIDefinition(QDialog& window, const ImageSource& images,
                                               const ActionSink& send)
    : mTargetWindow(window), mImages(images), mSend(send)
{}

bool wc_WelcomeUIDefinition::employDefinition(const QString& path, QDialog& window, const ImageSource& images,
                                              const ActionSink& send)
{
    return CF_GUARDED(false, [&] {
        QFile file(path);
        CF_FAIL_IF(!file.open(QIODevice::ReadOnly));
        wc_WelcomeUIDefinition definition(window, images, send);
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == QLatin1String("Welcome"))
                definition.setTargetWindowProperties(reader.attributes());
            else if (reader.name() == QLatin1String("button"))
                definition.addTargetWindowButton(reader.attributes());
        }
        // Elements have taken effect as they were read, so a file malformed halfway leaves its
        // earlier buttons on the window although the result is false.
        CF_FAIL_IF(reader.hasError());
        return definition.mSucceeded;
    });
}

QStringList wc_WelcomeUIDefinition::pictureNames(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Attributes of any element count here, not just Welcome and button. A button with image
        // a, rollover a and pressed b adds a, then b.
        for (const char* key : {"image", "rollover", "pressed"})
            if (const QString name = reader.attributes().value(QLatin1String(key)).toString();
                !name.isEmpty() && !names.contains(name))
                names.append(name);
    }
    return reader.hasError() ? QStringList() : names;
}

QString wc_WelcomeUIDefinition::keyEquivalent(const QString& text)
{
    if (text == QLatin1String("\\e"))
        return QKeySequence(Qt::Key_Escape).toString();
    if (text == QLatin1String("\\r"))
        return QKeySequence(Qt::Key_Return).toString();
    return text;
}

QPixmap wc_WelcomeUIDefinition::image(const QXmlStreamAttributes& attributes, const char* key,
                                      const char* failureMessage)
{
    const QString name = attributes.value(QLatin1String(key)).toString();
    // Not asking for a picture is no failure; a named picture that cannot be found clears
    // mSucceeded.
    if (name.isEmpty())
        return {};
    QPixmap picture = mImages ? mImages(name) : QPixmap();
    if (picture.isNull()) {
        mSucceeded = false;
        qWarning().noquote() << QString::fromLatin1(failureMessage).arg(name);
    }
    return picture;
}

void wc_WelcomeUIDefinition::setTargetWindowProperties(const QXmlStreamAttributes& attributes)
{
    CF_GUARDED_VOID([&] {
        const QString name = attributes.value(QLatin1String("image")).toString();
        const QPixmap background = name.isEmpty() || !mImages ? QPixmap() : mImages(name);
        if (background.isNull())
            mSucceeded = false;
        CF_FAIL_IF(background.isNull());
        // The size is in device-independent units: a picture of 800 by 600 pixels with a device
        // pixel ratio of 2 gives a window of 400 by 300.
        mTargetWindow.setFixedSize(background.deviceIndependentSize().toSize());
        QPalette palette = mTargetWindow.palette();
        palette.setBrush(QPalette::Window, QBrush(background));
        mTargetWindow.setPalette(palette);
        mTargetWindow.setAutoFillBackground(true);
    });
}

void wc_WelcomeUIDefinition::addTargetWindowButton(const QXmlStreamAttributes& attributes)
{
    const QPixmap picture = image(attributes, "image", kButtonImageFailure);
    // Goes by the attribute, not by the picture found; without it the pressed and rollover names
    // are neither looked up nor reported.
    const bool hasImage = !attributes.value(QLatin1String("image")).isEmpty();
    const QPixmap pressed = hasImage ? image(attributes, "pressed", kButtonImageFailure) : QPixmap();
    const QPixmap rollover = hasImage ? image(attributes, "rollover", kRolloverImageFailure) : QPixmap();

    const QSizeF imageSize = picture.isNull() ? QSizeF() : picture.deviceIndependentSize();
    // Without width and height the button takes its picture's size: x 20, y 300 and a 120 by 40
    // picture give the frame 20, 300, 120, 40.
    const QRectF frame(number(attributes, "x", 0), number(attributes, "y", 0),
                       number(attributes, "width", imageSize.width()),
                       number(attributes, "height", imageSize.height()));

    auto* button = new wc_RolloverButton(&mTargetWindow);
    button->setGeometry(frame.toRect());
    if (hasImage) {
        button->setImage(picture);
        button->setPressedImage(pressed);
        button->setRolloverImage(rollover);
    }
    const QString title = attributes.value(QLatin1String("title")).toString();
    if (!title.isEmpty())
        button->setText(title);
    const QString key = attributes.value(QLatin1String("keyequivalent")).toString();
    // Must follow setText, which replaces a button's shortcut with the mnemonic of its text.
    if (!key.isEmpty())
        button->setShortcut(QKeySequence(keyEquivalent(key)));
    if (isYes(attributes.value(QLatin1String("isdefault"))))
        button->setDefault(true);
    const QString action = attributes.value(QLatin1String("onclick")).toString();
    button->setProperty("onclick", action);
    if (!action.isEmpty() && mSend) {
        // mSend refers to the caller's function and this object is gone once employDefinition
        // returns, so the connection keeps its own copy.
        const ActionSink send = mSend;
        QObject::connect(button, &QAbstractButton::clicked, button, [send, action] { send(action); });
    }
}
