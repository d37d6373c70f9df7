#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QWidget;

// One pane of the Preferences window: its name (toolbar item and window title), icon, tool tip and
// view, made on first use and owned by the pane.
class mw_PreferencePane : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString paneName() const = 0;
    virtual QIcon paneIcon() const = 0;
    virtual QString paneToolTip() const = 0;
    virtual QWidget* paneView() = 0;
};
