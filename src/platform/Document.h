#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/DocumentTypes.h"

namespace pf {

class UndoManager;

// One open document: its file, type and display name, its undo manager, whether it has unsaved
// changes, and the save, save as and revert flows. Subclasses read and write their content
// (readFromUrl, writeToUrl); the flows ask the person through the installed DocumentInteraction.
//
// Unsaved changes follow the undo manager: each closed undo step counts one change, each undo takes
// one back, each redo adds one; saving or reverting clears the count, so undoing back to the saved
// state leaves the document clean. Main thread only.
class Document : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl fileUrl READ fileUrl WRITE setFileUrl NOTIFY fileUrlChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(bool documentEdited READ isDocumentEdited NOTIFY documentEditedChanged)

public:
    enum class SaveOperation
    {
        Save,   // to the document's own file
        SaveAs, // to a new file that becomes the document's file
        SaveTo  // a copy; the document keeps its file
    };
    enum class ChangeKind
    {
        Done,
        Undone,
        Redone,
        Cleared
    };
    // What went wrong, for a person: what failed ("The document “a.plwx” could not be saved.") and
    // why (the file system's reason).
    struct Error
    {
        QString message;
        QString reason;
    };

    // What a read gives before the document takes it (see contentsReader).
    class Contents
    {
    public:
        virtual ~Contents() = default;
    };
    // Reads a file on any thread, touching neither a document nor a widget, and stops early once
    // `cancelled` is raised; null, with `error` filled, when the file cannot be read.
    using ContentsReader =
        std::function<std::unique_ptr<Contents>(const std::atomic<bool>& cancelled, Error* error)>;

    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // The file; empty for a document never saved.
    [[nodiscard]] QUrl fileUrl() const { return mFileUrl; }
    void setFileUrl(const QUrl& url);
    [[nodiscard]] QString fileType() const { return mFileType; }
    void setFileType(const QString& type) { mFileType = type; }
    // The file's modification time when it was last read or written.
    [[nodiscard]] QDateTime fileModificationDate() const { return mFileModificationDate; }
    void setFileModificationDate(const QDateTime& date) { mFileModificationDate = date; }
    // The file name, or "Untitled" ("Untitled 2" ...) for a document without a file.
    [[nodiscard]] QString displayName() const;
    // The number in the untitled name, given by the document controller (1 means plain "Untitled").
    void setUntitledNumber(int number);
    [[nodiscard]] int untitledNumber() const { return mUntitledNumber; }

    [[nodiscard]] UndoManager* undoManager() const { return mUndoManager.get(); }
    [[nodiscard]] bool isDocumentEdited() const { return mChangeCount != 0; }
    void updateChangeCount(ChangeKind kind);

    // Content, by subclasses. On failure `error` receives a message and reason for the person.
    virtual bool readFromUrl(const QUrl& url, const QString& type, Error* error) = 0;
    virtual bool writeToUrl(const QUrl& url, const QString& type, Error* error) = 0;
    // A read in two steps, so that the long part may run off the main thread: the reader, made on the
    // main thread, reads the file anywhere; readFromContents then makes what it read the document's
    // content on the main thread. By default the reader reads nothing and readFromContents reads the
    // file through readFromUrl.
    [[nodiscard]] virtual ContentsReader contentsReader(const QUrl& url, const QString& type) const;
    virtual bool readFromContents(std::unique_ptr<Contents> contents, const QUrl& url, const QString& type,
                                  Error* error);
    // The types a save may write; by default the writable types of the main table.
    [[nodiscard]] virtual QStringList writableTypesForSaveOperation(SaveOperation operation) const;
    // The table of types this document saves as (the main bundle's by default).
    [[nodiscard]] virtual const DocumentTypes& documentTypes() const { return DocumentTypes::main(); }

    // Whether what was read is only part of the file (a damaged file). Saving such a document asks
    // for a location, so the original is never replaced by accident.
    [[nodiscard]] bool wasReadPartially() const { return mReadPartially; }
    void setReadPartially(bool partially) { mReadPartially = partially; }

    // Reads the file as this document's content and makes it the document's file.
    bool readAsDocumentFile(const QUrl& url, const QString& type, Error* error);
    // The same with contents its reader has read.
    bool readAsDocumentFile(std::unique_ptr<Contents> contents, const QUrl& url, const QString& type,
                            Error* error);
    // Makes the document one of `type`, saved beside `url` with the type's extension: a file of a type
    // this program only reads is never written over. Saving asks first when a file of that name exists.
    void retarget(const QUrl& url, const QString& type);

    // The save flows, asking where needed and showing failures. False when nothing was saved
    // (cancelled or failed); a failure leaves the document's state and its unsaved changes as they were.
    bool save();
    bool saveAs();
    bool saveTo();
    // Writes without asking; the flows above end here.
    bool saveToUrl(const QUrl& url, const QString& type, SaveOperation operation, Error* error);
    // Asks, then reads the file again; the undo steps go.
    bool revertToSaved();
    bool revertToContentsOfUrl(const QUrl& url, const QString& type, Error* error);

    // Asks "save changes?" when there are unsaved changes; true when the document may close.
    bool canClose();
    // Ends the open in-place edits; false when one refuses (the operation then stops).
    virtual bool commitEditing() { return true; }
    virtual void discardEditing() {}

    // Shows the document's windows (nothing here; the editing window registers its own).
    virtual void makeWindowControllers() {}
    // Builds ahead, while the document's contents are read, what makeWindowControllers() will take that
    // does not depend on them. Const: it leaves the document as it is.
    virtual void prepareWindowControllers() const {}
    void showWindows();
    // The window that the document's dialogs attach to; null while it has none.
    [[nodiscard]] QObject* windowForSheet() const { return mWindowForSheet; }
    void setWindowForSheet(QObject* window) { mWindowForSheet = window; }

signals:
    void fileUrlChanged();
    void displayNameChanged();
    void documentEditedChanged(bool edited);
    // After a save that made `url` the document's file.
    void savedToUrl(const QUrl& url);
    // Ask the windows to come forward.
    void showWindowsRequested();
    // The document is about to go: windows close.
    void closing();

protected:
    // After a successful save or save as (not a save to): the subclass follows the new file.
    virtual void didSaveToUrl(const QUrl& url, SaveOperation operation);
    // Shows a failure through the installed interaction.
    void presentError(const Error& error) const;
    [[nodiscard]] QString untitledName() const;

private:
    bool saveWithPrompts(const QUrl& url, const QString& type, SaveOperation operation);
    // Where save may write without asking: the file this document was read from or last saved to.
    [[nodiscard]] bool mayWriteWithoutAsking() const;

    std::unique_ptr<UndoManager> mUndoManager;
    QUrl mFileUrl;
    QUrl mFileOnDisk; // the file last read or written
    QString mFileType;
    QDateTime mFileModificationDate;
    int mUntitledNumber = 1;
    int mChangeCount = 0;
    bool mReadPartially = false;
    QPointer<QObject> mWindowForSheet;
};

} // namespace pf
