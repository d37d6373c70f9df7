#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QLabel;
class QWidget;

// The About window: the application's icon, name and version line ("Version %1" of the bundle's short
// version). One shared controller; its window is made on first show and kept.
class AboutBoxController : public QObject
{
    Q_OBJECT

public:
    explicit AboutBoxController(const QVariantMap& bundleInfo, const QString& iconPath);
    ~AboutBoxController() override;

    static AboutBoxController& sharedController();

    // Centres the window and brings it to the front, unless it is already visible.
    void showAboutBox();

    QWidget* window() const { return mWindow; }
    QString versionText() const;

private:
    QPointer<QWidget> mWindow;
    QLabel* mTextField = nullptr;
};
