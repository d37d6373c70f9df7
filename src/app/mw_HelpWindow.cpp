/*
 * Shows help pages in a text browser with history buttons, in one window that callers reach
 * through shared(). The window is made on first use, and showUrl loads a page and brings the
 * window forward.
 */
#include "app/mw_HelpWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

mw_HelpWindow::mw_HelpWindow() : mBrowser(new QTextBrowser(this))
{
    setWindowTitle(tr("Plumewick Help"));
    // Closing only hides the window, so its page and history are there the next time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(720, 560);

    auto* back = new QPushButton(tr("Back"), this);
    auto* forward = new QPushButton(tr("Forward"), this);
    auto* home = new QPushButton(tr("Home"), this);
    // A new browser has no history; its availability signals switch the two buttons from here on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, mBrowser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, mBrowser, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, mBrowser, &QTextBrowser::home);
    connect(mBrowser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(mBrowser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    mBrowser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(mBrowser);
}

mw_HelpWindow& mw_HelpWindow::shared()
{
    // Deleted when the event loop ends, while the application object still exists.
    static QPointer<mw_HelpWindow> window;
    // The guarded pointer becomes null when the window is deleted, so it never dangles.
    if (!window) {
        window = new mw_HelpWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *window;
}

void mw_HelpWindow::showUrl(const QUrl& url)
{
    mBrowser->setSource(url);
    show();
    // show alone does not bring an already open window above the others.
    raise();
    activateWindow();
}
