#pragma once

#include <map>
#include <optional>

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QCheckBox;

// The Document Setup dialog: the card type of a greeting card, or the page size, the label grid and
// the disc guides of other projects, with the project type's presets ("Custom" when the values match
// none). OK ends it with 1, Cancel with 0; the caller applies documentSettings() for 1.
class ui_DocumentSettings : public QDialog
{
    Q_OBJECT

public:
    enum class Layout
    {
        CardFold,
        CardFoldAndDimensions, // designers also size the card's faces
        Dimensions,
        LabelDimensions
    };
    static constexpr int kNotFound = -1;
    // The help page of the dialog.
    static constexpr int kHelpAnchor = 2906;

    // The layout follows the settings.
    explicit ui_DocumentSettings(QWidget* parent = nullptr);
    // The layout of the named dialog ("ds_CardFold", "ds_CardFoldAndDimensions", "ds_LabelDimensions",
    // "ds_PresetLabelDimensions", "ds_Dimensions", "ds_PresetDimensions").
    explicit ui_DocumentSettings(const QString& dialogName, QWidget* parent = nullptr);
    ~ui_DocumentSettings() override;

    // The layout the settings ask for: cards choose their fold, label grids their sheet.
    [[nodiscard]] static Layout layoutForSettings(const QVariantMap& settings);
    [[nodiscard]] static Layout layoutForDialogName(const QString& dialogName);
    [[nodiscard]] Layout dialogLayout() const;

    // Builds the controls for the settings and shows their values.
    void prepareForLaunchWithSettings(const QVariantMap& settings, bool asSheet);
    // Runs modally; the code the dialog ended with.
    int runModalWithDocumentSettings(const QVariantMap& settings);
    // Window-modal on the parent; finished(code) tells the end.
    void beginSheetWithDocumentSettings(const QVariantMap& settings);

    [[nodiscard]] QVariantMap documentSettings() const { return mEdited; }
    [[nodiscard]] QVariantMap initialSettings() const { return mInitial; }
    [[nodiscard]] QVariantList presets() const;
    [[nodiscard]] QVariantMap objectInPresetsAtIndex(int index) const;
    [[nodiscard]] int indexOfPresetMatchingSettings(const QVariantMap& settings) const;
    [[nodiscard]] bool presetMatchesSettings(int index, const QVariantMap& settings) const;
    // Edits one value as a control would.
    void setValue(const QString& key, const QVariant& value);

    // Actions.
    void onPresetSelection(int index);
    void onCardTypeSelection(int index);
    void onRevert();
    void onOK();
    void onCancel();
    void onHelp();

    [[nodiscard]] QComboBox* presetBox() const { return mPresets; }
    [[nodiscard]] QComboBox* cardTypeBox() const { return mCardType; }
    [[nodiscard]] QComboBox* guideColorBox() const { return mGuideColor; }
    // The length control of a settings key ("width", "topMargin" ...), or null.
    [[nodiscard]] QDoubleSpinBox* lengthBox(const QString& key) const;
    [[nodiscard]] static QString customTitle();

private:
    void buildControls(Layout layout);
    void addCardType(class QFormLayout* form);
    void addGuides(class QFormLayout* form);
    void onDocumentSettingsChanged();
    void updatePresetSelection();
    void updateCardType();
    void loadControls();
    QDoubleSpinBox* addLength(class QFormLayout* form, const char* key, const QString& title);
    QSpinBox* addCount(class QFormLayout* form, const char* key, const QString& title);

    std::optional<Layout> mLayout;
    QVariantMap mInitial;
    QVariantMap mEdited;
    bool mIsSheet = false;
    bool mLoading = false;
    QComboBox* mPresets = nullptr;
    QComboBox* mCardType = nullptr;
    std::map<QString, QDoubleSpinBox*> mLengths;
    std::map<QString, QSpinBox*> mCounts;
    QCheckBox* mResize = nullptr;
    QCheckBox* mShowGuides = nullptr;
    QComboBox* mGuideColor = nullptr;
    QWidget* mBody = nullptr;
};
