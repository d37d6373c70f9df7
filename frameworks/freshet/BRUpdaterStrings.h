#pragma once

#include <QString>

// The texts of the update alerts, looked up by key (translation context "BRUpdater").
// An unknown key gives the empty string.
class BRUpdaterStrings
{
public:
    static constexpr const char* kButtonTitleCancel = "ButtonTitleCancel";
    static constexpr const char* kButtonTitleRetry = "ButtonTitleRetry";
    static constexpr const char* kCheckUpdateDialogMessageText = "CheckUpdateDialogMessageText";
    static constexpr const char* kCheckUpdateDialogInfoText = "CheckUpdateDialogInfoText";
    static constexpr const char* kDownloadDialogInfoText = "DownloadDialogInfoText";
    static constexpr const char* kFailDownloadDialogInfoText = "FailDownloadDialogInfoText";

    static QString text(const char* key);
};
