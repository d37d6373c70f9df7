#pragma once

#include <atomic>
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/BackgroundWork.h"
#include "platform/Services.h"

namespace pf {

class Document;

// The questions and messages of the document architecture that need a person: "save changes?",
// where to save, which files to open, confirmations and alerts. The widget implementation
// (src/widgets) is installed at start-up; tests override it with a scripted one. Without one installed,
// nothing is asked: questions are answered with "cancel" (so nothing is lost or overwritten) and
// messages go to the error log only.
class DocumentInteraction
{
public:
    enum class SaveChangesAnswer
    {
        Save,
        DontSave,
        Cancel
    };
    enum class AlertStyle
    {
        Warning,
        Critical
    };

    virtual ~DocumentInteraction() = default;

    virtual SaveChangesAnswer askSaveChanges(const Document& document) = 0;
    // The file to save to, chosen among `types` (document type names; *chosenType receives the one
    // picked), or an empty URL when cancelled. Replacing an existing file is confirmed here.
    virtual QUrl askSaveLocation(const Document& document, const QString& suggestedFileName,
                                 const QStringList& types, QString* chosenType) = 0;
    // Files to open among those of `types`; empty when cancelled.
    virtual QList<QUrl> askOpenLocations(const QStringList& types) = 0;
    // True when the person takes the accept button.
    virtual bool confirm(const Document* document, const QString& message, const QString& informative,
                         const QString& acceptButton, const QString& rejectButton) = 0;
    virtual void showAlert(const Document* document, AlertStyle style, const QString& message,
                           const QString& informative) = 0;
    // A folder chosen by the person, starting in `startFolder`; empty when cancelled (or nobody asked).
    virtual QString askFolder(const Document* document, const QString& title, const QString& startFolder)
    {
        (void)document, (void)title, (void)startFolder;
        return {};
    }

    // Runs long `work` that touches no widget and no document, keeping the windows drawn meanwhile:
    // work that lasts past a short delay shows a progress window with `label` whose Cancel raises the
    // flag `work` is given and returns at once (see BackgroundWork). `meanwhile` runs on this thread
    // while the work runs (what the steps will need that does not depend on it). Then the work's
    // hand-over and `steps` run on this thread, one at a time, with the progress window kept up (it shows
    // when the delay passes during them too); they cannot be cancelled and do not run when the work was.
    // False when the person cancelled. By default all runs in place and nobody can cancel it.
    virtual bool runWithProgress(const QString& label, const BackgroundWork& work,
                                 const QList<std::function<void()>>& steps = {},
                                 const std::function<void()>& meanwhile = {})
    {
        (void)label;
        if (meanwhile)
            meanwhile();
        const std::atomic<bool> never = false;
        if (const HandOver handOver = work(never))
            handOver();
        for (const auto& step : steps)
            step();
        return true;
    }

    // The installed implementation, or null.
    [[nodiscard]] static DocumentInteraction* installed();
    // The service that holds it (not owned).
    struct Installation : ServiceOf<DocumentInteraction*>
    {
        static constexpr char kName[] = "pf::DocumentInteraction";
    };
};

} // namespace pf
