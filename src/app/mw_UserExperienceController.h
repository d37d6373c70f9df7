#pragma once

#include <QPointer>
#include <QString>

class QDialog;
class QRadioButton;
class mw_UserExperienceRegistry;

// The consent window: asks once whether the user takes part in anonymous usage recording. No answer is
// chosen when it opens; OK, enabled once one is, stores the choice (1 takes part, 2 declines); Cancel
// stores nothing, so the question comes back next launch.
class mw_UserExperienceController
{
public:
    // privacyRtf is the privacy statement (bundle resource privacy.rtf); empty shows no statement.
    mw_UserExperienceController(const mw_UserExperienceRegistry& registry, const QString& applicationName,
                                const QString& iconPath, const QByteArray& privacyRtf);
    ~mw_UserExperienceController();
    mw_UserExperienceController(const mw_UserExperienceController&) = delete;
    mw_UserExperienceController& operator=(const mw_UserExperienceController&) = delete;

    // Runs the window modally; returns when it closes.
    void showUserExperience();

    QDialog* window() const { return mWindow; }
    // The choice as the OK button would store it.
    void selectParticipation(bool participate);
    void okButton();
    void cancelButton();

private:
    const mw_UserExperienceRegistry& mRegistry;
    QPointer<QDialog> mWindow;
    QRadioButton* mParticipate = nullptr;
    QRadioButton* mDecline = nullptr;
};
