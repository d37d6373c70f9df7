/*
 * Builds a window with one toolbar button per pane and swaps pane views inside it. Panes are added
 * first, because the toolbar is filled from them once, when showPreferencesWindow() makes the
 * window. Toolbar clicks and the first showing both go through loadPaneNamed(), which changes the
 * view, title, checked button and saved pane name together. The pane name is the key that joins
 * all of these.
 */
#include "app/PreferencesController.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLayout>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include "app/mw_PreferencePane.h"
#include "foundation/cf_Failure.h"
#include "platform/UserDefaults.h"
#include "widgets/WindowPlacement.h"

PreferencesController::PreferencesController(pf::UserDefaults& defaults, QObject* parent)
    : QObject(parent), mDefaults(defaults)
{}

PreferencesController::~PreferencesController()
{
    // The window owns the pane views it showed; the panes delete the others.
    delete mWindow;
}

void PreferencesController::addPane(std::unique_ptr<mw_PreferencePane> pane)
{
    CF_GUARDED_VOID([&] {
        // The null test comes first because the other two call through the pointer. A name already
        // taken is refused too, since pane() would find just the first of the two.
        CF_FAIL_IF(!pane || pane->paneName().isEmpty() || this->pane(pane->paneName()));
        mPanes.push_back(std::move(pane));
    });
}

mw_PreferencePane* PreferencesController::pane(const QString& name) const
{
    for (const auto& pane : mPanes)
        if (pane->paneName() == name)
            return pane.get();
    return nullptr;
}

void PreferencesController::createWindow()
{
    mWindow = new QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    mWindow->setWindowTitle(tr("%1 Preferences").arg(QGuiApplication::applicationDisplayName()));
    mWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(mWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window follows the size hint of its layout, so it fits the shown pane and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    mToolbar = new QToolBar(mWindow);
    mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mToolbar->setMovable(false);
    mItems = new QActionGroup(mToolbar);
    mItems->setExclusive(true);
    for (const auto& pane : mPanes) {
        QAction* item = mToolbar->addAction(pane->paneIcon(), pane->paneName());
        item->setCheckable(true);
        item->setToolTip(pane->paneToolTip());
        item->setData(pane->paneName());
        mItems->addAction(item);
        // Connected to triggered, which setChecked() does not emit, so the checking at the end of
        // loadPaneNamed() does not load a pane again.
        connect(item, &QAction::triggered, this, [this, name = pane->paneName()] {
            if (name != mCurrent)
                loadPaneNamed(name);
        });
    }
    mToolbar->setVisible(mPanes.size() > 1);
    layout->addWidget(mToolbar);

    if (!mPanes.empty() && !mDefaults.contains(kLastPaneKey))
        mDefaults.registerDefaults([this] {
            QVariantMap registered = mDefaults.registeredDefaults();
            registered.insert(kLastPaneKey, mPanes.front()->paneName());
            return registered;
        }());
}

bool PreferencesController::loadPaneNamed(const QString& name)
{
    mw_PreferencePane* chosen = pane(name);
    if (!chosen || !mWindow)
        return false;
    QWidget* view = chosen->paneView();
    if (!view)
        return false;

    // The window's top edge stays where it is while it takes the new pane's size.
    const QPoint topLeft = mWindow->pos();
    auto* layout = static_cast<QVBoxLayout*>(mWindow->layout());
    // Before the first load mCurrent is empty and matches no pane, so there is nothing to take
    // out.
    if (mw_PreferencePane* old = pane(mCurrent); old && old->paneView() != view) {
        layout->removeWidget(old->paneView());
        old->paneView()->hide();
    }
    if (view->parent() != mWindow)
        view->setParent(mWindow);
    layout->addWidget(view);
    // setParent() hides a widget, and a pane left earlier was hidden as well, so the view has to
    // be shown explicitly.
    view->show();
    // Lays out now instead of in a later event, so the resize is done before the move puts the
    // corner back.
    layout->activate();
    mWindow->move(topLeft);

    // The window says whose preferences it holds; the pane's name follows where there are several.
    const QString title = tr("%1 Preferences").arg(QGuiApplication::applicationDisplayName());
    mWindow->setWindowTitle(mPanes.size() > 1 ? tr("%1 – %2").arg(title, name) : title);
    mCurrent = name;
    mDefaults.setValue(kLastPaneKey, name);
    for (QAction* item : mItems->actions())
        item->setChecked(item->data().toString() == name);
    return true;
}

void PreferencesController::showPreferencesWindow()
{
    if (!mWindow) {
        createWindow();
        const QString last = mDefaults.string(kLastPaneKey);
        bool shown = pane(last) && loadPaneNamed(last);
        // The remembered pane has had its try above and is skipped here.
        for (auto it = mPanes.begin(); !shown && it != mPanes.end(); ++it)
            if ((*it)->paneName() != last)
                shown = loadPaneNamed((*it)->paneName());
        // No pane had a view. Deleting the window also clears the QPointer, so the next call
        // starts afresh.
        if (!shown) {
            delete mWindow;
            return;
        }
        pf::centreOnScreen(*mWindow);
    }
    pf::bringToFront(*mWindow);
}
