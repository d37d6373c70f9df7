#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QTimer>

#include "document/mw_DocumentController.h"
#include "platform/Services.h"
#include "support/FakeDocumentInteraction.h"

class QWidget;
class mw_Document;
class mw_Panel;
class mw_Site;
class mw_WindowController;

namespace sequence {

// One person's editing session on a project opened from a blank or designed template, as the program
// opens it: an untitled document in its window with every command table of the program. The person's
// answers to modal windows (the print panel, the file panels, the JPEG options) are given as they come up.
// What the session holds after every step is checked by checkStep; undo and redo over the whole session
// by checkUndoRedo.
class EditingSession
{
public:
    // The templates the sequences start from: the blank of every project type and a sample of the
    // designed ones, as paths inside the bundle's template folder.
    [[nodiscard]] static QStringList templates();

    explicit EditingSession(const QString& templatePath);
    ~EditingSession();
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    [[nodiscard]] mw_Document& document() const;
    [[nodiscard]] mw_WindowController& window() const;
    [[nodiscard]] mw_Panel& page() const;
    // Performs the command as a menu item or key does; false when it is not enabled.
    bool perform(const QString& command, const QVariant& argument = {});
    // Lets queued work of the event loop run (deferred deletes, coalesced notices).
    static void settle();

    // The clip art, shape, frame or photo the next picker or drop takes: the file whose index is
    // `seed` modulo their count.
    void setNextPick(unsigned seed) { mNextPick = seed; }
    [[nodiscard]] QString pickedFile(const QString& folder) const;
    [[nodiscard]] QString pickedPhoto() const;

    // The open text editor's view; null when no text is being edited.
    [[nodiscard]] QWidget* openTextEditor() const;
    // Types the text into the open text editor, replacing what is selected in it.
    void typeIntoEditor(const QString& text);
    // The person clicks beside the text: the editor ends.
    void leaveEditor();

    // Prints through the Print command to a PDF; the PDF's path, empty when nothing was printed.
    QString print();
    // Saves the panels through Save as JPEG; the pictures written.
    QStringList saveAsJpeg();
    // Saves the project to a file and opens that file in place of the session's document: the
    // session goes on on what a person gets back.
    void saveAndReopen();

    // The document's bytes as a save writes them (to a scratch file, the document untouched).
    [[nodiscard]] QByteArray savedBytes() const;

    // Checks what must hold after any step: it saves, its saved bytes read back to the same bytes,
    // the file's rules hold (group members marked, the page count of its kind), the step took less
    // than a few seconds. Failures are RapidCheck failures naming the step.
    void checkStep(const std::string& step, double seconds);
    // Undo back to the session's start gives the start's bytes, redo to its end the end's.
    void checkUndoRedo();
    // Every text of the project is in the printed PDF, or says that it does not fit.
    void checkPrinted(const QString& pdf);

private:
    void openTemplate(const QString& path);
    void openFile(const QString& path);
    void showWindowOf(mw_Document& document);
    void answerModalWindows();
    [[nodiscard]] QString scratchPath(const QString& name) const;
    // Copies the file at `path` as `name` into the folder SEQUENCE_OUTPUT names, if any, when `when` holds.
    static void keepOutput(const QString& name, const QString& path, bool when);
    static void keepBytes(const QString& name, const QByteArray& bytes, bool when);

    QTemporaryDir mFolder;
    pwtest::FakeDocumentInteraction mInteraction;
    std::vector<std::shared_ptr<void>> mServices;
    std::unique_ptr<mw_DocumentController> mDocuments;
    mw_Document* mDocument = nullptr;
    QTimer mModalAnswers;
    unsigned mNextPick = 0;
    int mOutputs = 0;
    // The bytes the session started from (again after each reopen) and its undo steps since.
    QByteArray mStartBytes;
    QString mPdfPath;
    QString mJpegPath;
    QStringList mUnexpectedWindows;
};

} // namespace sequence
