#pragma once

#include <QObject>
#include <QString>

// The floating clip-art browser (the content collections provide it). A double click on an item
// announces the item's file; the document window that was last active takes it, inserting the
// graphic or replacing the selected one, and then hides the browser.
class mw_GraphicBrowser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~mw_GraphicBrowser() override;

    // The application's one browser; null until the collections install theirs at start-up (before
    // any document window opens). Not owned; a destroyed browser reads as null.
    [[nodiscard]] static mw_GraphicBrowser* shared();
    static void setShared(mw_GraphicBrowser* browser);

    virtual void showWindow() = 0;
    // Orders the window out when it is visible.
    virtual void hideWindow() = 0;
    // Selects the item whose file path equals the path.
    virtual void selectItemWithItemPath(const QString& path) = 0;

signals:
    // A double click on an item, with the item's absolute file path.
    void itemDoubleClicked(const QString& itemPath);
};
