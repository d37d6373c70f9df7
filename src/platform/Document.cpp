/*
 * Keeps a document's file, type and unsaved-change count in step while it is read, saved, reverted
 * and closed. The save flows settle a location and type, then go through saveWithPrompts() to
 * saveToUrl(), which updates the document's state after the write has succeeded. mFileUrl is where
 * the document will be saved, while mFileOnDisk is the file it was last read from or saved to; the
 * two can differ, for instance after retarget(), and mayWriteWithoutAsking() relies on that. The
 * undo manager's signals drive the count.
 */
#include "platform/Document.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "platform/DocumentInteraction.h"
#include "platform/UndoManager.h"

namespace pf {

namespace {

QDateTime modificationDate(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).lastModified();
}

} // namespace

Document::Document(QObject* parent) : QObject(parent), mUndoManager(std::make_unique<UndoManager>())
{
    connect(mUndoManager.get(), &UndoManager::didCloseGroup, this,
            [this] { updateChangeCount(ChangeKind::Done); });
    connect(mUndoManager.get(), &UndoManager::didUndo, this,
            [this] { updateChangeCount(ChangeKind::Undone); });
    connect(mUndoManager.get(), &UndoManager::didRedo, this,
            [this] { updateChangeCount(ChangeKind::Redone); });
}

Document::~Document() = default;

void Document::setFileUrl(const QUrl& url)
{
    if (url == mFileUrl)
        return;
    mFileUrl = url;
    emit fileUrlChanged();
    emit displayNameChanged();
}

QString Document::displayName() const
{
    return mFileUrl.isEmpty() ? untitledName() : QFileInfo(mFileUrl.toLocalFile()).fileName();
}

QString Document::untitledName() const
{
    return mUntitledNumber <= 1 ? tr("Untitled") : tr("Untitled %1").arg(mUntitledNumber);
}

void Document::setUntitledNumber(int number)
{
    if (number == mUntitledNumber)
        return;
    mUntitledNumber = number;
    // A document with a file shows the file's name, which the number does not affect.
    if (mFileUrl.isEmpty())
        emit displayNameChanged();
}

void Document::updateChangeCount(ChangeKind kind)
{
    const bool wasEdited = isDocumentEdited();
    switch (kind) {
    case ChangeKind::Done:
    case ChangeKind::Redone:
        ++mChangeCount;
        break;
    case ChangeKind::Undone:
        --mChangeCount;
        break;
    case ChangeKind::Cleared:
        mChangeCount = 0;
        // A step after a save is a change of its own, even in a run.
        mUndoManager->endContinuation();
        break;
    }
    // The signal marks a change between clean and edited, so going from 1 to 2 is silent and from
    // 1 to 0 is not. Undoing past the saved state makes the count -1, which is edited too.
    if (isDocumentEdited() != wasEdited)
        emit documentEditedChanged(isDocumentEdited());
}

QStringList Document::writableTypesForSaveOperation(SaveOperation) const
{
    return documentTypes().writableTypes();
}

Document::ContentsReader Document::contentsReader(const QUrl&, const QString&) const
{
    // Returns an empty object and not null, because readAsDocumentFile() takes null as a failed
    // read; the reading itself then happens in readFromContents().
    return [](const std::atomic<bool>&, Error*) { return std::make_unique<Contents>(); };
}

bool Document::readFromContents(std::unique_ptr<Contents>, const QUrl& url, const QString& type, Error* error)
{
    return readFromUrl(url, type, error);
}

bool Document::readAsDocumentFile(const QUrl& url, const QString& type, Error* error)
{
    const std::atomic<bool> never = false;
    std::unique_ptr<Contents> contents = contentsReader(url, type)(never, error);
    return contents && readAsDocumentFile(std::move(contents), url, type, error);
}

bool Document::readAsDocumentFile(std::unique_ptr<Contents> contents, const QUrl& url, const QString& type,
                                  Error* error)
{
    // The fields below change after the content was taken, so a failed read leaves the document's
    // file and type as they were.
    if (!readFromContents(std::move(contents), url, type, error))
        return false;
    setFileUrl(url);
    mFileType = type;
    mFileOnDisk = url;
    mFileModificationDate = modificationDate(url);
    return true;
}

void Document::retarget(const QUrl& url, const QString& type)
{
    const QFileInfo file(url.toLocalFile());
    const QString extension = documentTypes().preferredExtension(type);
    // With the extension "new", "card.v2.old" becomes "card.v2.new", since just the last suffix is
    // dropped. mFileOnDisk keeps the file that was read, so a save can tell that the target is
    // another file.
    const QString name =
        extension.isEmpty() ? file.completeBaseName() : file.completeBaseName() + u'.' + extension;
    setFileUrl(QUrl::fromLocalFile(QDir(file.path()).filePath(name)));
    mFileType = type;
}

bool Document::mayWriteWithoutAsking() const
{
    if (mReadPartially || !writableTypesForSaveOperation(SaveOperation::Save).contains(mFileType))
        return false;
    // A new name may be written at once while no file has it; when one exists there, save() turns
    // to saveAs().
    return mFileUrl == mFileOnDisk || !QFileInfo::exists(mFileUrl.toLocalFile());
}

bool Document::save()
{
    if (mFileUrl.isEmpty() || !mayWriteWithoutAsking())
        return saveAs();
    return saveWithPrompts(mFileUrl, mFileType, SaveOperation::Save);
}

bool Document::saveAs()
{
    DocumentInteraction* interaction = DocumentInteraction::installed();
    if (!interaction) {
        qWarning("Document: no interaction installed to ask where to save");
        return false;
    }
    const QStringList types = writableTypesForSaveOperation(SaveOperation::SaveAs);
    QString type = types.contains(mFileType) ? mFileType : documentTypes().defaultType();
    const QString extension = documentTypes().preferredExtension(type);
    const QString base =
        mFileUrl.isEmpty() ? displayName() : QFileInfo(mFileUrl.toLocalFile()).completeBaseName();
    const QString suggested = extension.isEmpty() ? base : base + u'.' + extension;
    // `type` goes in as the suggestion and may come back as another, so the save below uses it
    // after the call.
    const QUrl url = interaction->askSaveLocation(*this, suggested, types, &type);
    if (url.isEmpty())
        return false;
    return saveWithPrompts(url, type, SaveOperation::SaveAs);
}

bool Document::saveTo()
{
    DocumentInteraction* interaction = DocumentInteraction::installed();
    if (!interaction)
        return false;
    QString type = mFileType.isEmpty() ? documentTypes().defaultType() : mFileType;
    const QUrl url = interaction->askSaveLocation(
        *this, displayName(), writableTypesForSaveOperation(SaveOperation::SaveTo), &type);
    if (url.isEmpty())
        return false;
    return saveWithPrompts(url, type, SaveOperation::SaveTo);
}

bool Document::saveWithPrompts(const QUrl& url, const QString& type, SaveOperation operation)
{
    // Open in-place edits go into the content first, or the file would lack them.
    if (!commitEditing())
        return false;
    Error error;
    if (saveToUrl(url, type, operation, &error))
        return true;
    presentError(error);
    return false;
}

bool Document::saveToUrl(const QUrl& url, const QString& type, SaveOperation operation, Error* error)
{
    Error local;
    Error& failure = error ? *error : local;
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    if (!url.isLocalFile()) {
        failure = {tr("The document could not be saved."), tr("Only files on this computer can be written.")};
        return false;
    }
    if (!writeToUrl(url, type, &failure)) {
        // The reason stays as writeToUrl() gave it; the message is replaced by one that names the
        // file.
        failure.message = tr("The document “%1” could not be saved.").arg(name);
        return false;
    }
    // A copy leaves the document's file and change count alone, so unsaved changes still count.
    if (operation == SaveOperation::SaveTo)
        return true;
    setFileUrl(url);
    mFileType = type;
    mFileOnDisk = url;
    mReadPartially = false;
    mFileModificationDate = modificationDate(url);
    // Cleared before the hook and the signal, so both meet a document without unsaved changes.
    updateChangeCount(ChangeKind::Cleared);
    didSaveToUrl(url, operation);
    emit savedToUrl(url);
    return true;
}

void Document::didSaveToUrl(const QUrl&, SaveOperation) {}

bool Document::revertToSaved()
{
    // After retarget() mFileUrl may name a file that does not exist yet, so the file last read or
    // saved is preferred.
    const QUrl source = mFileOnDisk.isEmpty() ? mFileUrl : mFileOnDisk;
    if (source.isEmpty())
        return false;
    DocumentInteraction* interaction = DocumentInteraction::installed();
    if (!interaction ||
        !interaction->confirm(
            this,
            tr("Do you want to revert to the most recently saved version of the document “%1”?")
                .arg(displayName()),
            tr("Your current changes will be lost."), tr("Revert"), tr("Cancel")))
        return false;
    // Dropped once the person has agreed, and before the read replaces the content they belong to.
    discardEditing();
    Error error;
    if (revertToContentsOfUrl(source, mFileType, &error))
        return true;
    presentError(error);
    return false;
}

bool Document::revertToContentsOfUrl(const QUrl& url, const QString& type, Error* error)
{
    if (!readFromUrl(url, type, error))
        return false;
    mFileModificationDate = modificationDate(url);
    // The old steps describe content that has just been replaced.
    mUndoManager->removeAllActions();
    updateChangeCount(ChangeKind::Cleared);
    return true;
}

bool Document::canClose()
{
    // Committing comes before the edited test, since it may itself add a change.
    if (!commitEditing())
        return false;
    if (!isDocumentEdited())
        return true;
    DocumentInteraction* interaction = DocumentInteraction::installed();
    // With nobody to ask, an edited document stays open.
    if (!interaction)
        return false;
    switch (interaction->askSaveChanges(*this)) {
    case DocumentInteraction::SaveChangesAnswer::Save:
        // A save that is cancelled or fails returns false, which keeps the document open.
        return save();
    case DocumentInteraction::SaveChangesAnswer::DontSave:
        discardEditing();
        return true;
    case DocumentInteraction::SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

void Document::showWindows()
{
    emit showWindowsRequested();
}

void Document::presentError(const Error& error) const
{
    if (DocumentInteraction* interaction = DocumentInteraction::installed())
        interaction->showAlert(this, DocumentInteraction::AlertStyle::Critical, error.message, error.reason);
    else
        qWarning().noquote() << error.message << error.reason;
}

} // namespace pf
