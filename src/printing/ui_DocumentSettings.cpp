#include "printing/ui_DocumentSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/CReportError.h"
#include "platform/HelpManager.h"
#include "printing/prn_Strings.h"

namespace {

constexpr double kUnitsPerInch = 256.0;
constexpr char kCardType[] = "cardType";
constexpr char kName[] = "name";
constexpr char kPresetSettings[] = "presetSettings";
constexpr char kResizeObjects[] = "resizeObjects";
constexpr char kShowGuides[] = "showGuides";
constexpr char kGuideColor[] = "guideColor";

} // namespace

ui_DocumentSettings::ui_DocumentSettings(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Document Setup"));
    auto* layout = new QVBoxLayout(this);
    mBody = new QWidget(this);
    layout->addWidget(mBody);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    QPushButton* revert = buttons->addButton(tr("Revert"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ui_DocumentSettings::onOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &ui_DocumentSettings::onCancel);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &ui_DocumentSettings::onHelp);
    connect(revert, &QPushButton::clicked, this, &ui_DocumentSettings::onRevert);
}

ui_DocumentSettings::ui_DocumentSettings(const QString& dialogName, QWidget* parent)
    : ui_DocumentSettings(parent)
{
    mLayout = layoutForDialogName(dialogName);
}

ui_DocumentSettings::~ui_DocumentSettings() = default;

QString ui_DocumentSettings::customTitle()
{
    return prn_Text("Custom", "Custom");
}

ui_DocumentSettings::Layout ui_DocumentSettings::layoutForSettings(const QVariantMap& settings)
{
    if (settings.value(QLatin1String(kCardType), -1).toInt() >= 0)
        return Layout::CardFold;
    if (settings.value(QStringLiteral("numberAcross")).toUInt() > 0)
        return Layout::LabelDimensions;
    return Layout::Dimensions;
}

ui_DocumentSettings::Layout ui_DocumentSettings::layoutForDialogName(const QString& dialogName)
{
    if (dialogName == QLatin1String("ds_CardFold"))
        return Layout::CardFold;
    if (dialogName == QLatin1String("ds_CardFoldAndDimensions"))
        return Layout::CardFoldAndDimensions;
    if (dialogName == QLatin1String("ds_LabelDimensions") ||
        dialogName == QLatin1String("ds_PresetLabelDimensions"))
        return Layout::LabelDimensions;
    return Layout::Dimensions;
}

ui_DocumentSettings::Layout ui_DocumentSettings::dialogLayout() const
{
    return mLayout ? *mLayout : layoutForSettings(mInitial);
}

QDoubleSpinBox* ui_DocumentSettings::lengthBox(const QString& key) const
{
    const auto found = mLengths.find(key);
    return found == mLengths.end() ? nullptr : found->second;
}

QDoubleSpinBox* ui_DocumentSettings::addLength(QFormLayout* form, const char* key, const QString& title)
{
    auto* box = new QDoubleSpinBox(mBody);
    box->setRange(0, 255);
    box->setDecimals(3);
    box->setSingleStep(0.125);
    box->setSuffix(tr(" in"));
    form->addRow(title, box);
    const QString name = QString::fromLatin1(key);
    mLengths[name] = box;
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, name](double inches) {
        if (!mLoading)
            setValue(name, uint(std::lround(inches * kUnitsPerInch)));
    });
    return box;
}

QSpinBox* ui_DocumentSettings::addCount(QFormLayout* form, const char* key, const QString& title)
{
    auto* box = new QSpinBox(mBody);
    box->setRange(1, 99);
    form->addRow(title, box);
    const QString name = QString::fromLatin1(key);
    mCounts[name] = box;
    connect(box, &QSpinBox::valueChanged, this, [this, name](int count) {
        if (!mLoading)
            setValue(name, uint(count));
    });
    return box;
}

void ui_DocumentSettings::addCardType(QFormLayout* form)
{
    mCardType = new QComboBox(mBody);
    const int type = mInitial.value(QLatin1String(kCardType)).toInt();
    if (type >= 4 && type <= 5)
        mCardType->addItems({tr("Tall"), tr("Wide")});
    else
        mCardType->addItems({tr("Side fold"), tr("Top fold")});
    form->addRow(tr("Card:"), mCardType);
    connect(mCardType, &QComboBox::activated, this, &ui_DocumentSettings::onCardTypeSelection);
}

void ui_DocumentSettings::addGuides(QFormLayout* form)
{
    addLength(form, "outerDiameter", tr("Outer guide:"));
    addLength(form, "innerDiameter", tr("Inner guide:"));
    // The guide diameters are stored in inches.
    for (const char* key : {"outerDiameter", "innerDiameter"}) {
        QDoubleSpinBox* box = mLengths[QString::fromLatin1(key)];
        disconnect(box, &QDoubleSpinBox::valueChanged, this, nullptr);
        const QString name = QString::fromLatin1(key);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, name](double inches) {
            if (!mLoading)
                setValue(name, float(inches));
        });
    }
    // The guides print in black or white (1), whichever shows on the disc's design.
    mGuideColor = new QComboBox(mBody);
    mGuideColor->addItems({tr("Black"), tr("White")});
    form->addRow(tr("Guide colour:"), mGuideColor);
    connect(mGuideColor, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mLoading && index >= 0)
            setValue(QLatin1String(kGuideColor), index);
    });
    mShowGuides = new QCheckBox(tr("Show guides"), mBody);
    form->addRow(mShowGuides);
    connect(mShowGuides, &QCheckBox::toggled, this, [this](bool on) {
        if (!mLoading)
            setValue(QLatin1String(kShowGuides), on);
    });
}

void ui_DocumentSettings::buildControls(Layout layout)
{
    auto* form = new QFormLayout(mBody);
    if (!presets().isEmpty()) {
        mPresets = new QComboBox(mBody);
        for (const QVariant& preset : presets())
            mPresets->addItem(preset.toMap().value(QLatin1String(kName)).toString());
        form->addRow(tr("Preset:"), mPresets);
        connect(mPresets, &QComboBox::activated, this, &ui_DocumentSettings::onPresetSelection);
    }
    if (layout == Layout::CardFold || layout == Layout::CardFoldAndDimensions)
        addCardType(form);
    if (layout == Layout::CardFold)
        return;
    addLength(form, "width", tr("Width:"));
    addLength(form, "height", tr("Height:"));
    mResize = new QCheckBox(tr("Resize objects with the page"), mBody);
    form->addRow(mResize);
    connect(mResize, &QCheckBox::toggled, this, [this](bool on) {
        if (!mLoading)
            setValue(QLatin1String(kResizeObjects), on);
    });
    if (layout == Layout::LabelDimensions) {
        addCount(form, "numberAcross", tr("Labels across:"));
        addCount(form, "numberDown", tr("Labels down:"));
        addLength(form, "topMargin", tr("Top margin:"));
        addLength(form, "bottomMargin", tr("Bottom margin:"));
        addLength(form, "leftMargin", tr("Left margin:"));
        addLength(form, "rightMargin", tr("Right margin:"));
        addLength(form, "horizontalPitch", tr("Gap across:"));
        addLength(form, "verticalPitch", tr("Gap down:"));
    }
    if (mInitial.contains(QLatin1String("outerDiameter")))
        addGuides(form);
}

void ui_DocumentSettings::prepareForLaunchWithSettings(const QVariantMap& settings, bool asSheet)
{
    mIsSheet = asSheet;
    mInitial = settings;
    mEdited = settings;
    if (!mBody->layout())
        buildControls(dialogLayout());
    onDocumentSettingsChanged();
}

int ui_DocumentSettings::runModalWithDocumentSettings(const QVariantMap& settings)
{
    if (settings.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    prepareForLaunchWithSettings(settings, false);
    return exec();
}

void ui_DocumentSettings::beginSheetWithDocumentSettings(const QVariantMap& settings)
{
    prepareForLaunchWithSettings(settings, true);
    setWindowModality(Qt::WindowModal);
    open();
}

QVariantList ui_DocumentSettings::presets() const
{
    return mInitial.value(QLatin1String(kPresetSettings)).toList();
}

QVariantMap ui_DocumentSettings::objectInPresetsAtIndex(int index) const
{
    const QVariantList list = presets();
    return index >= 0 && index < list.size() ? list[index].toMap() : QVariantMap();
}

bool ui_DocumentSettings::presetMatchesSettings(int index, const QVariantMap& settings) const
{
    const QVariantList list = presets();
    if (index < 0 || index >= list.size())
        return false;
    const QVariantMap preset = list[index].toMap();
    for (auto it = preset.begin(); it != preset.end(); ++it)
        if (it.key() != QLatin1String(kName) && settings.value(it.key()) != it.value())
            return false;
    return true;
}

int ui_DocumentSettings::indexOfPresetMatchingSettings(const QVariantMap& settings) const
{
    for (int i = 0; i < presets().size(); ++i)
        if (presetMatchesSettings(i, settings))
            return i;
    return kNotFound;
}

void ui_DocumentSettings::setValue(const QString& key, const QVariant& value)
{
    if (mEdited.value(key) == value && mEdited.contains(key))
        return;
    mEdited.insert(key, value);
    onDocumentSettingsChanged();
}

void ui_DocumentSettings::onDocumentSettingsChanged()
{
    updatePresetSelection();
    updateCardType();
    loadControls();
}

void ui_DocumentSettings::updatePresetSelection()
{
    if (!mPresets)
        return;
    const QSignalBlocker blocker(mPresets);
    const int custom = mPresets->findText(customTitle());
    if (custom >= 0 && custom >= presets().size())
        mPresets->removeItem(custom);
    // Sheets of one geometry (round and square labels of one size) keep the one the person chose.
    const int current = mPresets->currentIndex();
    const int match =
        presetMatchesSettings(current, mEdited) ? current : indexOfPresetMatchingSettings(mEdited);
    if (match == kNotFound) {
        mPresets->addItem(customTitle());
        mPresets->setCurrentIndex(mPresets->count() - 1);
    } else {
        mPresets->setCurrentIndex(match);
    }
}

void ui_DocumentSettings::updateCardType()
{
    if (!mCardType)
        return;
    const int c = mEdited.value(QLatin1String(kCardType)).toInt();
    const int item = c < 2 ? c : c < 4 ? c - 2 : c < 6 ? c - 4 : c;
    const QSignalBlocker blocker(mCardType);
    mCardType->setCurrentIndex(item);
}

void ui_DocumentSettings::loadControls()
{
    mLoading = true;
    for (auto& [key, box] : mLengths) {
        const bool diameter = key.endsWith(QLatin1String("Diameter"));
        const double value = mEdited.value(key).toDouble();
        box->setValue(diameter ? value : value / kUnitsPerInch);
    }
    for (auto& [key, box] : mCounts)
        box->setValue(mEdited.value(key).toInt());
    if (mResize)
        mResize->setChecked(mEdited.value(QLatin1String(kResizeObjects)).toBool());
    if (mShowGuides)
        mShowGuides->setChecked(mEdited.value(QLatin1String(kShowGuides)).toBool());
    if (mGuideColor)
        mGuideColor->setCurrentIndex(mEdited.value(QLatin1String(kGuideColor)).toInt() != 0 ? 1 : 0);
    mLoading = false;
}

void ui_DocumentSettings::onPresetSelection(int index)
{
    if (index < 0 || index >= presets().size())
        return;
    const QVariantMap preset = objectInPresetsAtIndex(index);
    for (auto it = preset.begin(); it != preset.end(); ++it)
        mEdited.insert(it.key(), it.value());
    onDocumentSettingsChanged();
}

void ui_DocumentSettings::onCardTypeSelection(int index)
{
    if (index < 0)
        return;
    const int base = mInitial.value(QLatin1String(kCardType), -1).toInt();
    int type = -1;
    if (base == 0 || base == 1)
        type = index;
    else if (base == 2 || base == 3)
        type = index + 2;
    else if (base == 4 || base == 5)
        type = index + 4;
    else
        return;
    if (type != mEdited.value(QLatin1String(kCardType)).toInt())
        setValue(QLatin1String(kCardType), type);
}

void ui_DocumentSettings::onRevert()
{
    for (auto it = mInitial.begin(); it != mInitial.end(); ++it)
        mEdited.insert(it.key(), it.value());
    onDocumentSettingsChanged();
}

void ui_DocumentSettings::onOK()
{
    done(1);
}

void ui_DocumentSettings::onCancel()
{
    done(0);
}

void ui_DocumentSettings::onHelp()
{
    if (!pf::HelpManager::openHelpAnchor(QString::number(kHelpAnchor)))
        CReportError::ReportError(__FILE__, __LINE__);
}
