/*
 * Builds the General preferences form and writes each change straight to the preferences or the
 * consent registry. Unit and font changes pass through setters that ignore an unchanged value and
 * signal after storing; the two check boxes write directly, without a signal. Each control gets
 * its saved value before it is connected, so building the form writes nothing back.
 */
#include "app/mw_GeneralPreferencePane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ShowHelp.h"
#include "app/mw_UserExperienceRegistry.h"

mw_GeneralPreferencePane::mw_GeneralPreferencePane(const PreferencesDefaultsKeys& keys,
                                                   const mw_UserExperienceRegistry& consent, QObject* parent)
    : mw_PreferencePane(parent), mKeys(keys), mConsent(consent)
{}

mw_GeneralPreferencePane::~mw_GeneralPreferencePane()
{
    // The guarded pointer is null if the window that took the view has already deleted it, which
    // makes this a no-op; a view still alive is freed here.
    delete mView;
}

QIcon mw_GeneralPreferencePane::paneIcon() const
{
    // The style's icon serves where the icon theme has no such name.
    return QIcon::fromTheme(QStringLiteral("preferences-system"),
                            QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
}

QStringList mw_GeneralPreferencePane::availableUnits()
{
    // The order matters: the combo box's index is the stored unit, 0 for inches and 1 for
    // centimeters.
    return {tr("Inches"), tr("Centimeters")};
}

int mw_GeneralPreferencePane::selectedUnit() const
{
    return mKeys.measurementUnit();
}

void mw_GeneralPreferencePane::setSelectedUnit(int unit)
{
    if (unit == selectedUnit())
        return;
    // Stored before the signal, so a listener that reads the preference gets the new unit.
    mKeys.setMeasurementUnit(unit);
    emit measurementUnitChanged(unit);
}

QString mw_GeneralPreferencePane::selectedFontName() const
{
    return mKeys.defaultFontName();
}

void mw_GeneralPreferencePane::setSelectedFontName(const QString& name)
{
    if (name == selectedFontName())
        return;
    mKeys.setDefaultFontName(name);
    emit defaultFontNameChanged(name);
}

QWidget* mw_GeneralPreferencePane::paneView()
{
    // Null again once the view has been deleted, in which case a later call builds a new one from
    // the current preferences.
    if (mView)
        return mView;
    mView = new QWidget;
    auto* form = new QFormLayout(mView);
    form->setContentsMargins(20, 20, 20, 20);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    auto* units = new QComboBox(mView);
    units->addItems(availableUnits());
    // A stored value other than 1 shows as inches and stays stored until another choice is made.
    units->setCurrentIndex(selectedUnit() == 1 ? 1 : 0);
    // Connected only now because addItems moves the index from -1 to 0: connected earlier, that
    // change would store 0 over a saved 1.
    connect(units, &QComboBox::currentIndexChanged, this, &mw_GeneralPreferencePane::setSelectedUnit);
    form->addRow(tr("Ruler units:"), units);

    auto* font = new QFontComboBox(mView);
    font->setCurrentFont(QFont(selectedFontName()));
    // Only the family name is kept, not the size or style.
    connect(font, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& chosen) { setSelectedFontName(chosen.family()); });
    form->addRow(tr("Default font:"), font);

    auto* welcome = new QCheckBox(tr("Show the Welcome window at start-up"), mView);
    welcome->setChecked(mKeys.shouldDisplayWelcome());
    connect(welcome, &QCheckBox::toggled, this, [this](bool on) { mKeys.setShouldDisplayWelcome(on); });
    form->addRow(QString(), welcome);

    auto* participate = new QCheckBox(tr("Help improve Plumewick by sending anonymous usage data"), mView);
    participate->setChecked(mConsent.participates());
    connect(participate, &QCheckBox::toggled, this, [this](bool on) { mConsent.setParticipates(on); });
    form->addRow(QString(), participate);

    auto* help = new QPushButton(QStringLiteral("?"), mView);
    help->setToolTip(tr("Help"));
    // As wide as it is high, for a square button.
    help->setFixedWidth(help->sizeHint().height());
    connect(help, &QPushButton::clicked, this,
            [] { mw_ShowHelp::showHelpForAnchor(QStringLiteral("2148")); });
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch();
    helpRow->addWidget(help);
    form->addRow(helpRow);
    return mView;
}
