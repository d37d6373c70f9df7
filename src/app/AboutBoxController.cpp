/*
 * Shows a small fixed-size window filled from the bundle's info dictionary. The constructor builds
 * the whole window at once, still hidden, and showAboutBox only places and raises it. Callers
 * share one controller, made on the first call to sharedController, so the same window comes back
 * each time.
 */
#include "app/AboutBoxController.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantMap>
#include <QWidget>

#include "platform/Bundle.h"
#include "widgets/WindowPlacement.h"

AboutBoxController::AboutBoxController(const QVariantMap& bundleInfo, const QString& iconPath)
    : mWindow(new QWidget(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint))
{
    const QString name = bundleInfo.value(QStringLiteral("CFBundleName")).toString();
    mWindow->setWindowTitle(tr("About %1").arg(name));
    // Closing must only hide the window, since showAboutBox shows the same one again.
    mWindow->setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(mWindow);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setSpacing(10);

    auto* imageView = new QLabel(mWindow);
    imageView->setAlignment(Qt::AlignCenter);
    const QPixmap icon(iconPath);
    if (!icon.isNull())
        imageView->setPixmap(icon.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A hidden label takes no room in the layout, so a missing icon leaves no gap above the name.
    imageView->setVisible(!icon.isNull());
    layout->addWidget(imageView);

    auto* title = new QLabel(name, mWindow);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    mTextField = new QLabel(
        tr("Version %1").arg(bundleInfo.value(QStringLiteral("CFBundleShortVersionString")).toString()),
        mWindow);
    mTextField->setAlignment(Qt::AlignCenter);
    mTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mTextField);

    // Comes last because the size hint depends on the finished contents. The width is at least
    // 320: a hint of 250 by 220 becomes 320 by 220.
    mWindow->setFixedSize(mWindow->sizeHint().expandedTo(QSize(320, 0)));
}

AboutBoxController::~AboutBoxController()
{
    // The window has no parent to delete it.
    delete mWindow;
}

AboutBoxController& AboutBoxController::sharedController()
{
    static AboutBoxController* controller = [] {
        const pf::Bundle& bundle = pf::Bundle::main();
        const QString icon = bundle.pathForResource(
            bundle.infoValue(QStringLiteral("CFBundleIconFile")).toString(), QString());
        // Deleted when the event loop ends, while the application object still exists.
        auto* made = new AboutBoxController(bundle.infoDictionary(), icon);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, &QObject::deleteLater);
        return made;
    }();
    return *controller;
}

void AboutBoxController::showAboutBox()
{
    // An open window stays where the user has moved it.
    if (mWindow->isVisible())
        return;
    pf::centreOnScreen(*mWindow);
    pf::bringToFront(*mWindow);
}

QString AboutBoxController::versionText() const
{
    return mTextField->text();
}
