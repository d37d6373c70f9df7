#include "app/mw_UpdatePreferencePane.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ShowHelp.h"
#include "platform/Bundle.h"

mw_UpdatePreferencePane::mw_UpdatePreferencePane(const PreferencesDefaultsKeys& keys,
                                                 std::function<void()> checkNow, QObject* parent)
    : mw_PreferencePane(parent), mKeys(keys), mCheckNow(std::move(checkNow))
{}

mw_UpdatePreferencePane::~mw_UpdatePreferencePane()
{
    delete mView;
}

QIcon mw_UpdatePreferencePane::paneIcon() const
{
    return QIcon::fromTheme(QStringLiteral("system-software-update"),
                            QApplication::style()->standardIcon(QStyle::SP_BrowserReload));
}

bool mw_UpdatePreferencePane::shouldAutoCheckUpdate() const
{
    return mKeys.shouldAutoCheckUpdate();
}

void mw_UpdatePreferencePane::setShouldAutoCheckUpdate(bool check)
{
    const bool wasOn = shouldAutoCheckUpdate();
    mKeys.setShouldAutoCheckUpdate(check);
    if (check && !wasOn)
        onCheckUpdate();
}

void mw_UpdatePreferencePane::onCheckUpdate()
{
    if (mCheckNow)
        mCheckNow();
}

QWidget* mw_UpdatePreferencePane::paneView()
{
    if (mView)
        return mView;
    mView = new QWidget;
    mView->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(mView);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* text = new QLabel(tr("%1 can look for updates once a week and tell you when one is available.")
                                .arg(pf::Bundle::main().infoValue(QStringLiteral("CFBundleName")).toString()),
                            mView);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* automatic = new QCheckBox(tr("Check for updates automatically"), mView);
    automatic->setChecked(shouldAutoCheckUpdate());
    connect(automatic, &QCheckBox::toggled, this, &mw_UpdatePreferencePane::setShouldAutoCheckUpdate);
    layout->addWidget(automatic);

    auto* buttons = new QHBoxLayout;
    auto* checkNow = new QPushButton(tr("Check Now"), mView);
    connect(checkNow, &QPushButton::clicked, this, &mw_UpdatePreferencePane::onCheckUpdate);
    buttons->addWidget(checkNow);
    buttons->addStretch();
    auto* help = new QPushButton(QStringLiteral("?"), mView);
    help->setToolTip(tr("Help"));
    help->setFixedWidth(help->sizeHint().height());
    connect(help, &QPushButton::clicked, this,
            [] { mw_ShowHelp::showHelpForAnchor(QStringLiteral("2148")); });
    buttons->addWidget(help);
    layout->addLayout(buttons);
    return mView;
}
