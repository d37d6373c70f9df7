#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QVariantMap>

// How the document windows meet the clip-art browser, which lives above them: the browser announces
// a double-clicked graphic here ("GraphicBrowser.DoubleClick" with the keys below), and installs the
// commands the windows send it (show, preselect a graphic, hide). Main thread only.
class mw_GraphicBrowserLink : public QObject
{
    Q_OBJECT

public:
    static constexpr char kGraphicBrowserItemDoubleClickNotification[] = "GraphicBrowser.DoubleClick";
    static constexpr char kGraphicBrowserItemPathKey[] = "GraphicBrowser.itemPath";
    static constexpr char kGraphicBrowserItemRelativePathKey[] = "GraphicBrowser.relativePath";
    static constexpr char kGraphicBrowserItemSourceKey[] = "GraphicBrowser.itemSource";

    struct Browser
    {
        std::function<void()> showWindow;
        std::function<void()> hideWindow;
        std::function<void(const QString& path)> selectItemWithItemPath;
    };

    static mw_GraphicBrowserLink& shared();

    void setBrowser(Browser browser) { mBrowser = std::move(browser); }
    // Each does nothing (reported) while no browser is installed.
    void showWindow() const;
    void hideWindow() const;
    void selectItemWithItemPath(const QString& path) const;

    // The browser's announcement.
    void postDoubleClick(const QVariantMap& userInfo) { emit graphicDoubleClicked(userInfo); }

signals:
    void graphicDoubleClicked(const QVariantMap& userInfo);

private:
    Browser mBrowser;
};
