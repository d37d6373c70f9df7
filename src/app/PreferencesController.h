#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class QToolBar;
class QWidget;
class mw_PreferencePane;

namespace pf {
class UserDefaults;
}

// The Preferences window: a toolbar of panes, the chosen pane below it, the window sized to the pane.
// The pane last shown is remembered in "PreferencesLastPaneDefaultsKey".
class PreferencesController : public QObject
{
    Q_OBJECT

public:
    static constexpr char kLastPaneKey[] = "PreferencesLastPaneDefaultsKey";

    explicit PreferencesController(pf::UserDefaults& defaults, QObject* parent = nullptr);
    ~PreferencesController() override;

    // Panes in toolbar order; the controller owns them. A pane without a name is refused (reported).
    void addPane(std::unique_ptr<mw_PreferencePane> pane);

    // Makes the window on first use and shows the remembered pane, else the first that loads.
    void showPreferencesWindow();
    // Shows the named pane; false when there is no such pane.
    bool loadPaneNamed(const QString& name);

    QWidget* window() const { return mWindow; }
    QString currentPaneName() const { return mCurrent; }

private:
    void createWindow();
    mw_PreferencePane* pane(const QString& name) const;

    pf::UserDefaults& mDefaults;
    std::vector<std::unique_ptr<mw_PreferencePane>> mPanes;
    QPointer<QWidget> mWindow;
    QToolBar* mToolbar = nullptr;
    QActionGroup* mItems = nullptr;
    QString mCurrent;
};
