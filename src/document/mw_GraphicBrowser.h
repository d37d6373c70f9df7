#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/Services.h"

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
    struct Shared : pf::ServiceOf<QPointer<mw_GraphicBrowser>>
    {
        static constexpr char kName[] = "mw_GraphicBrowser::Shared";
    };
    [[nodiscard]] static mw_GraphicBrowser* shared();

    virtual void showWindow() = 0;
    // Orders the window out when it is visible.
    virtual void hideWindow() = 0;
    // Selects the item whose file path equals the path.
    virtual void selectItemWithItemPath(const QString& path) = 0;

signals:
    // A double click on an item, with the item's absolute file path.
    void itemDoubleClicked(const QString& itemPath);
};
