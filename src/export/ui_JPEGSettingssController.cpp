#include "export/ui_JPEGSettingssController.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "export/js_JPEGSettingsTrans.h"
#include "export/ui_JPEGPreviewView.h"
#include "foundation/CReportError.h"
#include "platform/HelpManager.h"
#include "widgets/ui_CollapsibleBox.h"
#include "widgets/ui_StackView.h"

namespace {

QComboBox* comboOf(const QStringList& items)
{
    auto* combo = new QComboBox;
    combo->addItems(items);
    return combo;
}

QDoubleSpinBox* spin()
{
    auto* box = new QDoubleSpinBox;
    box->setDecimals(2);
    box->setKeyboardTracking(false);
    box->setMinimumWidth(100);
    return box;
}

} // namespace

ui_JPEGSettingssController::ui_JPEGSettingssController(dm_DrawableModel model, QWidget* parent)
    : QDialog(parent), mModel(model), mTrans(std::make_unique<js_JPEGSettingsTrans>())
{
    setWindowTitle(tr("Export as JPEG"));
    buildInterface();
    setOptionsExpanded(false);
    setShowPreview(false);
    setUseScreenSize(false);
    syncControls();
}

ui_JPEGSettingssController::~ui_JPEGSettingssController() = default;

void ui_JPEGSettingssController::buildInterface()
{
    auto* layout = new QVBoxLayout(this);
    // The sections stand in a stack, so that opening the options pushes the rest down and grows the
    // window with it.
    mStackView = new ui_StackView;
    layout->addWidget(mStackView, 1);

    auto* size = new QGroupBox(tr("Image Size"));
    auto* sizeLayout = new QGridLayout(size);
    mScreenSizeChoice = new QRadioButton(tr("Screen size:"));
    mCustomSizeChoice = new QRadioButton(tr("Custom size (see Options)"));
    mScreenSizes = comboOf({tr("640 x 480 pixels"), tr("800 x 600 pixels"), tr("1024 x 768 pixels")});
    sizeLayout->addWidget(mScreenSizeChoice, 0, 0);
    sizeLayout->addWidget(mScreenSizes, 0, 1);
    sizeLayout->addWidget(mCustomSizeChoice, 1, 0, 1, 2);
    mStackView->addView(size);
    connect(mScreenSizeChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (!mSyncing)
            setUseScreenSize(on);
    });
    connect(mScreenSizes, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mSyncing)
            setScreenSizeIdx(index);
    });

    mOptionsBox = new ui_CollapsibleBox(tr("Options"));
    auto* options = new QWidget;
    auto* form = new QFormLayout(options);
    const QStringList sizeUnits = {tr("inches"), tr("cm"), tr("pixels")};
    mWidth = spin();
    mWidthUnit = comboOf(sizeUnits);
    mHeight = spin();
    mHeightUnit = comboOf(sizeUnits);
    mResolution = spin();
    mResolutionUnit = comboOf({tr("pixels/inch"), tr("pixels/cm")});
    const auto row = [](QWidget* a, QWidget* b) {
        auto* line = new QHBoxLayout;
        line->addWidget(a);
        line->addWidget(b);
        line->addStretch(1);
        return line;
    };
    form->addRow(tr("Width:"), row(mWidth, mWidthUnit));
    form->addRow(tr("Height:"), row(mHeight, mHeightUnit));
    mKeepProportions = new QCheckBox(tr("Keep proportions"));
    form->addRow(QString(), mKeepProportions);
    form->addRow(tr("Resolution:"), row(mResolution, mResolutionUnit));
    mQuality = comboOf({tr("Lowest"), tr("Low"), tr("Medium"), tr("High"), tr("Best")});
    form->addRow(tr("Quality:"), mQuality);
    mFormat = new QComboBox;
    mFormat->addItem(tr("Baseline"), 0);
    mFormat->addItem(tr("Progressive"), js_JPEGSettings::kProgressiveFormat);
    form->addRow(tr("Format:"), mFormat);
    mOptionsBox->setContentWidget(options);
    mStackView->addView(mOptionsBox);

    const auto edited = [this](auto apply) {
        return [this, apply](auto value) {
            if (mSyncing)
                return;
            apply(value);
        };
    };
    connect(mWidth, &QDoubleSpinBox::valueChanged, this, edited([this](double v) { mTrans->setWidth(v); }));
    connect(mHeight, &QDoubleSpinBox::valueChanged, this, edited([this](double v) { mTrans->setHeight(v); }));
    connect(mResolution, &QDoubleSpinBox::valueChanged, this,
            edited([this](double v) { mTrans->setResolution(v); }));
    connect(mWidthUnit, &QComboBox::currentIndexChanged, this,
            edited([this](int u) { mTrans->setUnitWidth(u); }));
    connect(mHeightUnit, &QComboBox::currentIndexChanged, this,
            edited([this](int u) { mTrans->setUnitHeight(u); }));
    connect(mResolutionUnit, &QComboBox::currentIndexChanged, this,
            edited([this](int u) { mTrans->setResolutionUnit(u); }));
    connect(mKeepProportions, &QCheckBox::toggled, this,
            edited([this](bool keep) { mTrans->setMaintainAspectRatio(keep); }));
    connect(mQuality, &QComboBox::currentIndexChanged, this,
            edited([this](int q) { mTrans->setQuality(q); }));
    connect(mFormat, &QComboBox::currentIndexChanged, this,
            edited([this](int i) { mTrans->setFormat(mFormat->itemData(i).toInt()); }));

    mAllPanels = new QCheckBox(tr("Export every panel (one file each)"));
    mStackView->addView(mAllPanels);
    connect(mAllPanels, &QCheckBox::toggled, this,
            edited([this](bool all) { mTrans->setSaveAllFaces(all); }));

    mShowPreviewBox = new QCheckBox(tr("Show preview"));
    mStackView->addView(mShowPreviewBox);
    connect(mShowPreviewBox, &QCheckBox::toggled, this, edited([this](bool show) { setShowPreview(show); }));
    mPreview = new ui_JPEGPreviewView;
    mPreview->setShouldShowPreview([this] { return shouldShowPreview(); });
    mPreview->setMinimumHeight(kPreviewHeight);
    mStackView->addView(mPreview);
    mEstimate = new QLabel;
    mStackView->addView(mEstimate);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    QPushButton* revert = buttons->addButton(tr("Revert"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ui_JPEGSettingssController::onOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &ui_JPEGSettingssController::onCancel);
    connect(revert, &QPushButton::clicked, this, &ui_JPEGSettingssController::onRevert);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &ui_JPEGSettingssController::onHelp);

    const auto observe = [this](js_JPEGSettingsTrans* trans) {
        connect(trans, &js_JPEGSettingsTrans::settingsChanged, this, [this] {
            syncControls();
            resetPreviewImage();
        });
        connect(trans, &js_JPEGSettingsTrans::unitsChanged, this, &ui_JPEGSettingssController::syncControls);
    };
    observe(mTrans.get());
    // Sized for every section open; closing the options shrinks it.
    mStackView->resize(kWidth, mStackView->sizeHint().height());
    resize(kWidth, sizeHint().height());
}

void ui_JPEGSettingssController::setOptionsExpanded(bool expanded)
{
    mOptionsBox->setExpanded(expanded, isVisible());
}

js_JPEGSettings ui_JPEGSettingssController::settings() const
{
    return mTrans->settings();
}

void ui_JPEGSettingssController::start(const std::optional<js_JPEGSettings>& settings)
{
    mInitSettings = settings.value_or(js_JPEGSettings());
    // The current view model takes the initial settings without a preset.
    mTrans->setUnitWidth(js_JPEGSettingsTrans::Inches);
    mTrans->setUnitHeight(js_JPEGSettingsTrans::Inches);
    mTrans->setResolutionUnit(js_JPEGSettingsTrans::PerInch);
    mTrans->setMaintainAspectRatio(false);
    mTrans->setSettings(mInitSettings);
    resetPreviewImage();
}

int ui_JPEGSettingssController::runModalWithSettings(const std::optional<js_JPEGSettings>& settings)
{
    start(settings);
    setWindowModality(Qt::ApplicationModal);
    return exec() == QDialog::Accepted ? 1 : 0;
}

void ui_JPEGSettingssController::beginSheetWithSettings(const std::optional<js_JPEGSettings>& settings,
                                                        std::function<void(int)> didEnd)
{
    start(settings);
    mDidEnd = std::move(didEnd);
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

void ui_JPEGSettingssController::setShowPreview(bool show)
{
    mShowPreview = show;
    mPreview->update();
    syncControls();
}

void ui_JPEGSettingssController::setUseScreenSize(bool use)
{
    mUseScreenSize = use;
    if (use)
        setScreenSizeIdx(mScreenSizeIdx);
    syncControls();
}

void ui_JPEGSettingssController::setScreenSizeIdx(int index)
{
    if (index < 0 || index >= js_JPEGSettings::kScreenSizeCount) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mScreenSizeIdx = index;
    mTrans->setSettings(js_JPEGSettings::settingsWithScreenSize(index));
}

void ui_JPEGSettingssController::resetPreviewImage()
{
    if (mLockPreview)
        return;
    float estimate = 0;
    const QImage image = mPreviewOperator.previewImageWithSettings(settings(), &estimate, mModel);
    mEstFileSize = estimate;
    mPreview->setPreviewImage(image);
    mEstimate->setText(tr("Estimated file size: %1 KB").arg(double(mEstFileSize), 0, 'f', 0));
}

void ui_JPEGSettingssController::syncControls()
{
    mSyncing = true;
    const js_JPEGSettingsTrans& trans = *mTrans;
    mScreenSizeChoice->setChecked(mUseScreenSize);
    mCustomSizeChoice->setChecked(!mUseScreenSize);
    mScreenSizes->setCurrentIndex(mScreenSizeIdx);
    mScreenSizes->setEnabled(mUseScreenSize);
    for (QWidget* custom :
         std::initializer_list<QWidget*>{mWidth, mHeight, mWidthUnit, mHeightUnit, mKeepProportions})
        custom->setEnabled(!mUseScreenSize);
    mWidthUnit->setCurrentIndex(trans.unitWidth());
    mHeightUnit->setCurrentIndex(trans.unitHeight());
    mResolutionUnit->setCurrentIndex(trans.resolutionUnit());
    // The ranges widen to hold what the settings say, so that no value is clipped on display.
    mWidth->setRange(std::min(trans.minWidth(), trans.width()), std::max(trans.maxWidth(), trans.width()));
    mWidth->setValue(trans.width());
    mHeight->setRange(std::min(trans.minHeight(), trans.height()),
                      std::max(trans.maxHeight(), trans.height()));
    mHeight->setValue(trans.height());
    mResolution->setRange(std::min(trans.minResolution(), trans.resolution()),
                          std::max(trans.maxResolution(), trans.resolution()));
    mResolution->setValue(trans.resolution());
    mKeepProportions->setChecked(trans.maintainAspectRatio());
    mQuality->setCurrentIndex(trans.quality());
    mFormat->setCurrentIndex(trans.format() == js_JPEGSettings::kProgressiveFormat ? 1 : 0);
    mAllPanels->setChecked(trans.saveAllFaces());
    mShowPreviewBox->setChecked(mShowPreview);
    mSyncing = false;
}

void ui_JPEGSettingssController::end(int code)
{
    hide();
    done(code == 1 ? QDialog::Accepted : QDialog::Rejected);
    if (mDidEnd)
        std::exchange(mDidEnd, nullptr)(code);
}

void ui_JPEGSettingssController::onOk()
{
    mPreviewOperator.saveImageWithSettings(settings(), mModel, mSaveAsPath);
    end(1);
}

void ui_JPEGSettingssController::onCancel()
{
    end(0);
}

void ui_JPEGSettingssController::onHelp()
{
    if (!pf::HelpManager::openHelpAnchor(QLatin1String(kHelpAnchor)))
        CReportError::ReportError(__FILE__, __LINE__);
}

void ui_JPEGSettingssController::onRevert()
{
    mTrans->setMaintainAspectRatio(false);
    mTrans->setSettings(mInitSettings);
    mTrans->setUnitWidth(js_JPEGSettingsTrans::Inches);
    mTrans->setUnitHeight(js_JPEGSettingsTrans::Inches);
    mTrans->setResolutionUnit(js_JPEGSettingsTrans::PerInch);
    mUseScreenSize = false;
    setShowPreview(false);
    resetPreviewImage();
}
