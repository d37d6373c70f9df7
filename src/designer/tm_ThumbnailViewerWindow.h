#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWindow;
class SDocThumbPreferences;
class dm_MWModel;
class mw_Document;
class tm_ThumbnailView;

// The designer window that shows the thumbnail the document of the active editing window would be
// saved with, at each size of the thumbnail format, and takes a custom thumbnail picture (browsed for
// or dropped on the picture) when the custom switch is on. It follows the editing window that becomes
// active; when the followed document closes it shows nothing until another one becomes active.
class tm_ThumbnailViewerWindow : public QDialog
{
    Q_OBJECT

public:
    // Follows `document` first (none: nothing is shown until an editing window becomes active).
    explicit tm_ThumbnailViewerWindow(mw_Document* document = nullptr, QWidget* parent = nullptr,
                                      const SDocThumbPreferences* preferences = nullptr);
    ~tm_ThumbnailViewerWindow() override;

    // Follows the document when its project differs from the one shown.
    void followDocument(mw_Document* document);
    [[nodiscard]] mw_Document* document() const { return mDocument; }

    // Takes the picture file as the custom thumbnail when the switch is on; false, with the reason in
    // the info text, when it is not taken.
    bool takeCustomPicture(const QString& path);
    void updateThumbnail();

    [[nodiscard]] QString info() const;
    [[nodiscard]] QImage picture() const;
    // Why the last picture was not taken; empty otherwise.
    [[nodiscard]] QString status() const;
    QComboBox* sizeChoice() const { return mSizes; }
    QCheckBox* customSwitch() const { return mCustom; }
    QPushButton* browseButton() const { return mBrowse; }

private:
    void onFocusWindowChanged(QWindow* window);
    void onCustomToggled(bool on);
    void browseForPicture();
    void showNothing(const QString& info);
    // Stops listening to the followed document.
    void unfollowDocument();
    const dm_MWModel* model() const;

    const SDocThumbPreferences& mPreferences;
    QPointer<mw_Document> mDocument;
    const dm_MWModel* mModel = nullptr;
    QComboBox* mSizes;
    tm_ThumbnailView* mView;
    QLabel* mInfo;
    QLabel* mStatus;
    QCheckBox* mCustom;
    QPushButton* mBrowse;
};
