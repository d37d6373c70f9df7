#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QUrl>

#include "export/js_JPEGSettings.h"
#include "export/ui_JPEGPreviewOperator.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class js_JPEGSettingsTrans;
class ui_CollapsibleBox;
class ui_JPEGPreviewView;
class ui_StackView;

// The dialog in which a person sets up a JPEG export of a project: a screen-size preset or a custom
// size in a chosen unit, resolution, quality and format, all panels or the current one, and a
// preview of the current panel with the estimated file size. OK exports through the operator to the
// target file (or by mail without one).
class ui_JPEGSettingssController : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpAnchor[] = "2903";
    static constexpr int kWidth = 480;
    static constexpr int kPreviewHeight = 220;

    // The model is not owned and must outlive the dialog.
    explicit ui_JPEGSettingssController(dm_DrawableModel model, QWidget* parent = nullptr);
    ~ui_JPEGSettingssController() override;

    // Application-modal over the given settings (none: every field zero); answers 1 for OK, 0 else.
    int runModalWithSettings(const std::optional<js_JPEGSettings>& settings);
    int runModal() { return runModalWithSettings(std::nullopt); }
    // Window-modal on the parent; `didEnd` gets the code.
    void beginSheetWithSettings(const std::optional<js_JPEGSettings>& settings,
                                std::function<void(int)> didEnd);

    [[nodiscard]] js_JPEGSettings settings() const;
    [[nodiscard]] js_JPEGSettingsTrans* settingsTrans() const { return mTrans.get(); }
    [[nodiscard]] const js_JPEGSettings& initSettings() const { return mInitSettings; }
    [[nodiscard]] QUrl saveAsURL() const { return mSaveAsPath; }
    void setSaveAsPath(const QUrl& url) { mSaveAsPath = url; }
    [[nodiscard]] ui_JPEGPreviewOperator& previewOperator() { return mPreviewOperator; }
    [[nodiscard]] ui_JPEGPreviewView* preview() const { return mPreview; }

    void lockPreview() { mLockPreview = true; }
    void unlockPreview() { mLockPreview = false; }
    [[nodiscard]] bool shouldShowPreview() const { return mShowPreview; }
    void setShowPreview(bool show);
    [[nodiscard]] bool useScreenSize() const { return mUseScreenSize; }
    void setUseScreenSize(bool use);
    [[nodiscard]] int screenSizeIdx() const { return mScreenSizeIdx; }
    // A preset index past the last is reported and changes nothing.
    void setScreenSizeIdx(int index);
    [[nodiscard]] float estFileSize() const { return mEstFileSize; }
    // Opens or closes the options section, animated while the dialog shows.
    void setOptionsExpanded(bool expanded);
    [[nodiscard]] ui_CollapsibleBox* optionsBox() const { return mOptionsBox; }

    void resetPreviewImage();

public slots:
    void onOk();
    void onCancel();
    void onRevert();
    void onHelp();

private:
    void buildInterface();
    void start(const std::optional<js_JPEGSettings>& settings);
    void syncControls();
    void end(int code);

    dm_DrawableModel mModel;
    ui_JPEGPreviewOperator mPreviewOperator;
    std::unique_ptr<js_JPEGSettingsTrans> mTrans;
    js_JPEGSettings mInitSettings;
    QUrl mSaveAsPath;
    bool mLockPreview = false;
    bool mShowPreview = false;
    bool mUseScreenSize = false;
    float mEstFileSize = 0;
    int mScreenSizeIdx = 1;
    bool mSyncing = false;
    std::function<void(int)> mDidEnd;

    QRadioButton* mScreenSizeChoice = nullptr;
    QRadioButton* mCustomSizeChoice = nullptr;
    QComboBox* mScreenSizes = nullptr;
    ui_StackView* mStackView = nullptr;
    ui_CollapsibleBox* mOptionsBox = nullptr;
    QDoubleSpinBox* mWidth = nullptr;
    QDoubleSpinBox* mHeight = nullptr;
    QDoubleSpinBox* mResolution = nullptr;
    QComboBox* mWidthUnit = nullptr;
    QComboBox* mHeightUnit = nullptr;
    QComboBox* mResolutionUnit = nullptr;
    QCheckBox* mKeepProportions = nullptr;
    QComboBox* mQuality = nullptr;
    QComboBox* mFormat = nullptr;
    QCheckBox* mAllPanels = nullptr;
    QCheckBox* mShowPreviewBox = nullptr;
    ui_JPEGPreviewView* mPreview = nullptr;
    QLabel* mEstimate = nullptr;
};
