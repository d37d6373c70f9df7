#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QUrl>

#include "platform/Document.h"
#include "platform/DocumentTypes.h"

namespace pf {

class UserDefaults;

// Keeps the open documents: makes new (untitled) ones, opens files as documents (a file already open
// brings its document forward), closes them after "save changes?", and keeps the list of recently
// opened files. Documents are made by the factory registered for their type. Main thread only.
class DocumentController : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<Document>()>;
    // The contents reader of a type's documents, made without a document (see Document::contentsReader).
    using ReaderFactory = std::function<Document::ContentsReader(const QUrl& url, const QString& type)>;

    static constexpr char kRecentDocumentsKey[] = "RecentDocuments";
    static constexpr int kMaximumRecentDocumentCount = 10;

    // Recent files are kept in `defaults` (the standard defaults when null).
    explicit DocumentController(DocumentTypes types = DocumentTypes::main(), UserDefaults* defaults = nullptr,
                                QObject* parent = nullptr);
    ~DocumentController() override;

    [[nodiscard]] const DocumentTypes& documentTypes() const { return mTypes; }
    [[nodiscard]] QString defaultType() const { return mTypes.defaultType(); }
    // Documents of the type are made by `factory`; files of it are read ahead by `reader`'s readers
    // (none are without one).
    void registerFactory(const QString& typeName, Factory factory, ReaderFactory reader = {});

    // A new document of the type with an untitled name; null when no factory makes the type.
    Document* makeUntitledDocument(const QString& typeName);
    // A new untitled document of the default type, its windows shown.
    Document* newDocument();

    // The file as a document without asking anything: the open one when the file is open already,
    // else a new one (null, and `error` filled, when it cannot be read; null with an empty message when
    // the person cancelled a long read). A file of a type other than
    // the default one becomes a document of the default type that saves beside it.
    virtual Document* openDocument(const QUrl& url, Document::Error* error);
    // The same with windows shown and failures and damage reported to the person.
    Document* openDocumentWithContentsOfUrl(const QUrl& url);
    // Asks for files and opens them.
    void openDocumentsInteractively();

    // Starts reading the file as a document of `type` on a worker thread, for an open of it that may
    // follow soon (a template the person selected, which the second click of a double click opens). An
    // open of it takes what was read when the read has ended and the file is unchanged, and reads as
    // ever otherwise. One file is read ahead at a time: another, or any open, drops it.
    void readAhead(const QUrl& url, const QString& type);
    void dropReadAhead();
    // Whether what was read ahead of the file waits to be opened.
    [[nodiscard]] bool isReadAhead(const QUrl& url) const;

    // After "save changes?" where needed; false when the document stays open.
    bool closeDocument(Document* document);
    // Every document in turn (quitting); false when one stays open.
    bool closeAllDocuments();

    [[nodiscard]] const std::vector<std::unique_ptr<Document>>& documents() const { return mDocuments; }
    [[nodiscard]] Document* documentForUrl(const QUrl& url) const;

    // Newest first, only files that still exist.
    [[nodiscard]] QList<QUrl> recentDocumentUrls() const;
    void noteNewRecentDocumentUrl(const QUrl& url);
    void clearRecentDocuments();

signals:
    void documentAdded(pf::Document* document);
    void documentRemoved(pf::Document* document);
    void recentDocumentsChanged();

protected:
    Document* addDocument(std::unique_ptr<Document> document);
    // What `document`'s reader reads of the file, read on a thread of its own through the installed
    // interaction, which shows progress for a long read; meanwhile the document's windows are prepared
    // when `forWindows`. Null when the read failed (`error` filled) or the person cancelled it
    // (`*cancelled` set).
    std::unique_ptr<Document::Contents> readContents(const Document& document, const QUrl& url,
                                                     const QString& type, Document::Error* error,
                                                     bool* cancelled, bool forWindows);
    // The same into *contents, then `steps` on this thread under the read's progress window (see
    // DocumentInteraction::runWithProgress); false when the person cancelled the read.
    bool readContents(const Document& document, const QUrl& url, const QString& type,
                      std::unique_ptr<Document::Contents>* contents, Document::Error* error,
                      const QList<std::function<void()>>& steps, bool forWindows);
    [[nodiscard]] int nextUntitledNumber() const;
    // Whether the document being opened gets its windows once read.
    [[nodiscard]] bool opensWindows() const { return mShowWindowsWithRead; }

private:
    struct ReadAhead;

    std::unique_ptr<Document> makeDocument(const QString& typeName) const;
    // What was read ahead of this file, taken; null when nothing was or it is no longer the file's.
    std::unique_ptr<Document::Contents> takeReadAhead(const QUrl& url, const QString& type);

    DocumentTypes mTypes;
    UserDefaults* mDefaults;
    struct Maker
    {
        QString typeName;
        Factory factory;
        ReaderFactory reader;
    };
    std::vector<Maker> mMakers;
    std::vector<std::unique_ptr<Document>> mDocuments;
    // Set while openDocumentWithContentsOfUrl opens: the windows are made and shown under the read's
    // progress window, so that a big document shows progress until its window is up.
    bool mShowWindowsWithRead = false;
    Document* mShownWithRead = nullptr;
    std::shared_ptr<ReadAhead> mReadAhead;
    QThreadPool mReadAheadThread;
};

} // namespace pf
