#pragma once

#include <functional>

#include <QPixmap>
#include <QString>
#include <QStringList>

class QDialog;
class QXmlStreamAttributes;

// Builds the Welcome window from Welcome.xml: the element "Welcome" gives the window its background
// picture and size, each element "button" adds one button. Other elements, text and attributes are
// ignored; the "Welcome" element must come before its buttons.
//   <Welcome image="name">
//     <button x="" y="" width="" height="" onclick="onQuit:" image="" pressed="" rollover=""
//             title="" keyequivalent="\e" isdefault="YES"/>
class wc_WelcomeUIDefinition
{
public:
    // A picture by its resource name; null when there is none.
    using ImageSource = std::function<QPixmap(const QString& name)>;
    // A button was pressed; the argument is its "onclick" action.
    using ActionSink = std::function<void(const QString& action)>;

    // Reads the file onto the window; true only when it parsed and every picture was found. Buttons
    // are added even when one of their pictures is missing.
    static bool employDefinition(const QString& path, QDialog& window, const ImageSource& images,
                                 const ActionSink& send);

    // The names of the pictures the file asks for, each once; empty when it cannot be read.
    static QStringList pictureNames(const QString& path);

    // "\e" stands for Escape and "\r" for Return; any other text is the key sequence itself.
    static QString keyEquivalent(const QString& text);

private:
    wc_WelcomeUIDefinition(QDialog& window, const ImageSource& images, const ActionSink& send);

    void setTargetWindowProperties(const QXmlStreamAttributes& attributes);
    void addTargetWindowButton(const QXmlStreamAttributes& attributes);
    QPixmap image(const QXmlStreamAttributes& attributes, const char* key, const char* failureMessage);

    QDialog& mTargetWindow;
    const ImageSource& mImages;
    const ActionSink& mSend;
    bool mSucceeded = true;
};
