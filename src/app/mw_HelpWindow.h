#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

// The help window: the bundle's HTML help in a browser with Back, Forward and Home. One shared window,
// made on first use and kept.
class mw_HelpWindow : public QWidget
{
    Q_OBJECT

public:
    mw_HelpWindow();

    static mw_HelpWindow& shared();

    // Shows the page (scrolled to its fragment) and brings the window to the front.
    void showUrl(const QUrl& url);
    QTextBrowser* browser() const { return mBrowser; }

private:
    QTextBrowser* mBrowser = nullptr;
};
