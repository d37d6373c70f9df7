#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class mw_GraphicBrowser;
class mw_WindowController;
class mw_WindowControllerDragDropSupport;

// A double click in the clip-art browser reaches the document window that was last active: with one
// selected graphic the item replaces it ("Replace Graphics"), with nothing selected or one site of
// another kind it goes in as a new graphic on top ("Insert Graphic"), with more selected nothing
// happens. The browser then hides. Listening passes from window to window as they become active.
class mw_WindowControllerGraphicBrowserSupport : public QObject
{
    Q_OBJECT

public:
    mw_WindowControllerGraphicBrowserSupport(mw_WindowController& controller,
                                             mw_WindowControllerDragDropSupport& dragDrop);
    ~mw_WindowControllerGraphicBrowserSupport() override;

    // Takes the browser's double clicks over from the window that had them.
    void startListenToGraphicsBrowser();
    void stopListenToGraphicBrowser();
    [[nodiscard]] bool isListening() const;

    // What a double click on the item at the path does; false when nothing changed.
    bool onGraphicBrowserDoubleClick(mw_GraphicBrowser* browser, const QString& itemPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mw_WindowController& mController;
    mw_WindowControllerDragDropSupport& mDragDrop;
    QPointer<mw_GraphicBrowser> mBrowser;
    QMetaObject::Connection mConnection;
};
