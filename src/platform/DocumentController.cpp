/*
 * Owns the open documents and turns files into them. An open first looks for a document that
 * already has the file, then makes one by its type's factory, takes its contents from a finished
 * read ahead or reads them anew, and runs the remaining steps in order: fill the document,
 * retarget it, add it, make its windows, show them. Workers only produce contents; the documents
 * and the read ahead slot belong to the main thread. A type needs its factory registered before
 * its documents can be made.
 */
#include "platform/DocumentController.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QThreadPool>

#include "platform/DocumentInteraction.h"
#include "platform/ThreadHandOver.h"
#include "platform/UserDefaults.h"

namespace pf {

namespace {

bool sameFile(const QUrl& a, const QUrl& b)
{
    // An untitled document has an empty URL and so matches no file, nor another untitled document.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a.toLocalFile());
    const QFileInfo fb(b.toLocalFile());
    // Canonical paths see through symbolic links, so a link and its target count as one file. They
    // are empty for a missing file, and two different missing files would compare equal, hence the
    // absolute paths below.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Files are read one at a time: a read ahead and an open never read side by side.
std::mutex& readLock()
{
    static std::mutex lock;
    return lock;
}

// What a read made, handed to the main thread.
struct ReadResult
{
    std::unique_ptr<Document::Contents> contents;
    Document::Error failure;
};

// What tells a file changed since it was read ahead.
struct FileStamp
{
    // No real file has this size, so a missing file never equals an existing one, not even an
    // empty one of size 0.
    qint64 size = -1;
    QDateTime modified;

    explicit FileStamp(const QUrl& url)
    {
        const QFileInfo info(url.toLocalFile());
        if (info.exists()) {
            size = info.size();
            modified = info.lastModified();
        }
    }
    bool operator==(const FileStamp&) const = default;
};

} // namespace

// Lives on the main thread; the worker that reads shares only the flag that stops it.
struct DocumentController::ReadAhead
{
    // The stamp is taken here, before the read starts, so a change made during the read also shows
    // as a mismatch.
    ReadAhead(const QUrl& url, const QString& type) : url(url), type(type), stamp(url) {}
    // Letting go of the last reference is what cancels the read. The worker holds the flag by a
    // shared pointer of its own, so the flag outlives this object.
    ~ReadAhead() { *cancelled = true; }

    const QUrl url;
    const QString type;
    const FileStamp stamp;
    const std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Set once the read has ended with what it read.
    std::unique_ptr<Document::Contents> contents;
};

DocumentController::DocumentController(DocumentTypes types, UserDefaults* defaults, QObject* parent)
    : QObject(parent), mTypes(std::move(types)), mDefaults(defaults ? defaults : &UserDefaults::standard())
{
    // One read ahead at a time, on a thread that stays: each new one would load its font engines anew.
    mReadAheadThread.setMaxThreadCount(1);
    mReadAheadThread.setExpiryTimeout(-1);
}

DocumentController::~DocumentController()
{
    // Windows go with their documents.
    for (const auto& document : mDocuments)
        emit document->closing();
    // A read ahead still running stops at its next look at the flag.
    dropReadAhead();
    // The result a task queues may still arrive after this; it holds no pointer to the controller,
    // only a weak one to the dropped read ahead.
    waitForTasks(mReadAheadThread);
}

void DocumentController::registerFactory(const QString& typeName, Factory factory, ReaderFactory reader)
{
    // Lookups take the first maker with a matching name, so a second registration of the same type
    // has no effect.
    mMakers.push_back({typeName, std::move(factory), std::move(reader)});
}

std::unique_ptr<Document> DocumentController::makeDocument(const QString& typeName) const
{
    for (const Maker& maker : mMakers)
        if (maker.typeName == typeName)
            return maker.factory();
    return nullptr;
}

Document* DocumentController::addDocument(std::unique_ptr<Document> document)
{
    // Kept before the move, which leaves `document` null.
    Document* added = document.get();
    mDocuments.push_back(std::move(document));
    connect(added, &Document::savedToUrl, this, &DocumentController::noteNewRecentDocumentUrl);
    emit documentAdded(added);
    return added;
}

int DocumentController::nextUntitledNumber() const
{
    // Gives the smallest free number: with 1 and 3 in use the answer is 2, with none it is 1. A
    // number is free again once its document has a file or is closed.
    std::set<int> used;
    for (const auto& document : mDocuments)
        if (document->fileUrl().isEmpty())
            used.insert(document->untitledNumber());
    int number = 1;
    while (used.count(number))
        ++number;
    return number;
}

Document* DocumentController::makeUntitledDocument(const QString& typeName)
{
    std::unique_ptr<Document> document = makeDocument(typeName);
    if (!document)
        return nullptr;
    document->setFileType(typeName);
    document->setUntitledNumber(nextUntitledNumber());
    return addDocument(std::move(document));
}

Document* DocumentController::newDocument()
{
    Document* document = makeUntitledDocument(defaultType());
    if (document) {
        document->makeWindowControllers();
        document->showWindows();
    }
    return document;
}

Document* DocumentController::documentForUrl(const QUrl& url) const
{
    for (const auto& document : mDocuments)
        if (sameFile(document->fileUrl(), url))
            return document.get();
    return nullptr;
}

Document* DocumentController::openDocument(const QUrl& url, Document::Error* error)
{
    if (Document* open = documentForUrl(url))
        return open;
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const QString type = mTypes.typeForUrl(url);
    std::unique_ptr<Document> document = makeDocument(type);
    if (!document) {
        if (error)
            *error = {tr("The document “%1” could not be opened.").arg(name),
                      tr("Plumewick cannot open files of this type.")};
        return nullptr;
    }
    Document::Error failure;
    std::unique_ptr<Document::Contents> contents;
    Document* opened = nullptr;
    bool failed = false;
    // Copied once, so the preparation and both window steps go by the same value.
    const bool showWindows = mShowWindowsWithRead;
    // What follows the read runs under its progress window, a step at a time.
    const QList<std::function<void()>> steps = {
        [&] {
            // Without contents the reason is already in `failure`, put there by the step that
            // readContents runs before these. The document is still owned here on failure and goes
            // when this method returns.
            failed = !contents || !document->readAsDocumentFile(std::move(contents), url, type, &failure);
            if (failed)
                return;
            const QString native = defaultType();
            if (type != native && !native.isEmpty())
                document->retarget(url, native);
            // Notes the file that was opened, not the place the document was retargeted to.
            noteNewRecentDocumentUrl(url);
            // The list owns the document from here on. `opened` stays null after a failure, which
            // turns the two window steps into no-ops.
            opened = addDocument(std::move(document));
        },
        [&] {
            if (opened && showWindows)
                opened->makeWindowControllers();
        },
        [&] {
            if (opened && showWindows) {
                opened->showWindows();
                // Tells openDocumentWithContentsOfUrl that the windows are made already.
                mShownWithRead = opened;
            }
        },
    };
    // False means cancelled, and none of the steps ran. The emptied error is how the caller tells
    // this from a failure.
    if (!readContents(*document, url, type, &contents, &failure, steps, showWindows)) {
        if (error)
            *error = {};
        return nullptr;
    }
    if (failed) {
        // Only the message is replaced; the reason given by the read stays.
        failure.message = tr("The document “%1” could not be opened.").arg(name);
        if (error)
            *error = failure;
        return nullptr;
    }
    return opened;
}

std::unique_ptr<Document::Contents> DocumentController::readContents(const Document& document,
                                                                     const QUrl& url, const QString& type,
                                                                     Document::Error* error, bool* cancelled,
                                                                     bool forWindows)
{
    std::unique_ptr<Document::Contents> contents;
    *cancelled = !readContents(document, url, type, &contents, error, {}, forWindows);
    return contents;
}

bool DocumentController::readContents(const Document& document, const QUrl& url, const QString& type,
                                      std::unique_ptr<Document::Contents>* contents, Document::Error* error,
                                      const QList<std::function<void()>>& steps, bool forWindows)
{
    // The read's wait builds what of the windows does not need the contents.
    std::function<void()> prepare;
    if (forWindows)
        prepare = [&document] { document.prepareWindowControllers(); };
    // Comes first because it empties the slot whatever it returns: a read ahead still running is
    // told to stop, and so gives up the read lock sooner to the read below.
    if (std::unique_ptr<Document::Contents> ahead = takeReadAhead(url, type)) {
        *contents = std::move(ahead);
        if (prepare)
            prepare();
        for (const auto& step : steps)
            step();
        return true;
    }
    // The read owns what it reads and knows nothing of this call: its hand-over leaves what it made in
    // `made`, held by both, and the first step gives it to the caller.
    auto made = std::make_shared<ReadResult>();
    // The reader is made on this thread, since the worker must not touch the document. Everything
    // is captured by value, so a read that outlasts a cancelled call reaches none of its locals.
    const BackgroundWork read = [reader = document.contentsReader(url, type),
                                 made](const std::atomic<bool>& cancelled) -> HandOver {
        // The worker fills a result of its own; `made` is written only by the hand-over, so two
        // threads never use it at once.
        auto result = std::make_shared<ReadResult>();
        {
            const std::lock_guard reading(readLock());
            result->contents = reader(cancelled, &result->failure);
        }
        return [result, made] { *made = std::move(*result); };
    };
    // Has to precede the caller's steps, which expect *contents and *error to be filled.
    QList<std::function<void()>> allSteps = {[made, contents, error] {
        *contents = std::move(made->contents);
        if (!*contents && error)
            *error = made->failure;
    }};
    allSteps += steps;
    const QString label = tr("Opening “%1”…").arg(QFileInfo(url.toLocalFile()).fileName());
    if (DocumentInteraction* interaction = DocumentInteraction::installed())
        return interaction->runWithProgress(label, read, allSteps, prepare);
    if (prepare)
        prepare();
    // With no interaction installed the read runs in place, under a flag nobody sets, so it cannot
    // be cancelled.
    if (const HandOver handOver = read(std::atomic<bool>(false)))
        handOver();
    for (const auto& step : allSteps)
        step();
    return true;
}

Document* DocumentController::openDocumentWithContentsOfUrl(const QUrl& url)
{
    DocumentInteraction* interaction = DocumentInteraction::installed();
    if (Document* open = documentForUrl(url)) {
        open->showWindows();
        return open;
    }
    Document::Error error;
    mShowWindowsWithRead = true;
    mShownWithRead = nullptr;
    Document* document = openDocument(url, &error);
    mShowWindowsWithRead = false;
    if (!document) {
        if (error.message.isEmpty())
            return nullptr; // cancelled
        if (interaction)
            interaction->showAlert(nullptr, DocumentInteraction::AlertStyle::Critical, error.message,
                                   error.reason);
        else
            qWarning().noquote() << error.message << error.reason;
        return nullptr;
    }
    // A document opened otherwise than by a read of its own (a conversion of another kind of file) gets
    // its windows now; the windows come forward once the progress window has gone.
    if (std::exchange(mShownWithRead, nullptr) != document)
        document->makeWindowControllers();
    document->showWindows();
    if (document->wasReadPartially() && interaction)
        interaction->showAlert(
            document, DocumentInteraction::AlertStyle::Warning,
            tr("The document “%1” is damaged.").arg(QFileInfo(url.toLocalFile()).fileName()),
            tr("What could be read has been opened. Saving asks for a file name, so the "
               "original file stays as it is."));
    return document;
}

void DocumentController::openDocumentsInteractively()
{
    DocumentInteraction* interaction = DocumentInteraction::installed();
    if (!interaction)
        return;
    // Cancelling gives an empty list. A file that fails reports its own error and does not keep
    // the rest from opening.
    for (const QUrl& url : interaction->askOpenLocations(mTypes.readableTypes()))
        openDocumentWithContentsOfUrl(url);
}

void DocumentController::readAhead(const QUrl& url, const QString& type)
{
    // Selecting the same file again keeps the read that is running or done.
    if (mReadAhead && mReadAhead->url == url && mReadAhead->type == type)
        return;
    // Done before the checks below, so a file that cannot be read ahead still ends the previous
    // read.
    dropReadAhead();
    const auto maker = std::find_if(mMakers.begin(), mMakers.end(),
                                    [&type](const Maker& maker) { return maker.typeName == type; });
    if (maker == mMakers.end() || !maker->reader || !url.isLocalFile())
        return;
    auto ahead = std::make_shared<ReadAhead>(url, type);
    mReadAhead = ahead;
    // What was read goes to the main thread, where it is dropped when no longer wanted.
    startTask(mReadAheadThread, [reader = maker->reader(url, type), cancelled = ahead->cancelled,
                                 wanted = std::weak_ptr<ReadAhead>(ahead)] {
        // Shared, because a lambda that captured a unique_ptr could not be copied.
        auto read = std::make_shared<std::unique_ptr<Document::Contents>>();
        // A task dropped while it waited for the single thread ends without reading or taking the
        // lock.
        if (!*cancelled) {
            const std::lock_guard reading(readLock());
            // A failure needs no report: the contents stay null, takeReadAhead refuses them, and
            // the open reads the file again and gets the error itself.
            Document::Error ignored;
            *read = reader(*cancelled, &ignored);
        }
        // If the read ahead was dropped or replaced meanwhile, lock() gives null and the contents
        // are freed here on the main thread.
        queueCall(QCoreApplication::instance(), [wanted, read] {
            std::unique_ptr<Document::Contents> contents = std::move(*read);
            if (const std::shared_ptr<ReadAhead> ahead = wanted.lock())
                ahead->contents = std::move(contents);
        });
    });
}

bool DocumentController::isReadAhead(const QUrl& url) const
{
    // Does not look at the stamp, so an open may still find the file changed and read it anew.
    return mReadAhead && mReadAhead->contents && mReadAhead->url == url;
}

void DocumentController::dropReadAhead()
{
    // Returns at once; the worker holds only a weak pointer, so this can set the flag without
    // waiting for it.
    mReadAhead.reset();
}

std::unique_ptr<Document::Contents> DocumentController::takeReadAhead(const QUrl& url, const QString& type)
{
    // The slot is emptied even on a mismatch. An unfinished read is given up rather than waited
    // for.
    const std::shared_ptr<ReadAhead> ahead = std::exchange(mReadAhead, nullptr);
    if (!ahead || !ahead->contents || ahead->url != url || ahead->type != type ||
        FileStamp(url) != ahead->stamp)
        return nullptr;
    return std::move(ahead->contents);
}

bool DocumentController::closeDocument(Document* document)
{
    const auto it = std::find_if(mDocuments.begin(), mDocuments.end(),
                                 [document](const auto& owned) { return owned.get() == document; });
    if (it == mDocuments.end() || !document->canClose())
        return false;
    // Taken off the list before the signals, so listeners no longer find it there, yet it lives
    // until this method returns.
    std::unique_ptr<Document> closing = std::move(*it);
    mDocuments.erase(it);
    emit closing->closing();
    emit documentRemoved(closing.get());
    return true;
}

bool DocumentController::closeAllDocuments()
{
    // Each success shortens the list, so the loop ends. Documents closed before a refusal stay
    // closed.
    while (!mDocuments.empty())
        if (!closeDocument(mDocuments.back().get()))
            return false;
    return true;
}

QList<QUrl> DocumentController::recentDocumentUrls() const
{
    QList<QUrl> urls;
    // Missing files are only left out of the answer; their paths stay stored and show again if the
    // file returns.
    for (const QString& path : mDefaults->value(QLatin1String(kRecentDocumentsKey)).toStringList())
        if (QFileInfo::exists(path))
            urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void DocumentController::noteNewRecentDocumentUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    QStringList paths = mDefaults->value(QLatin1String(kRecentDocumentsKey)).toStringList();
    // Removing first keeps each path once: noting c in a, b, c gives c, a, b. A new path on a full
    // list of 10 makes 11, and the oldest goes.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > kMaximumRecentDocumentCount)
        paths.removeLast();
    mDefaults->setValue(QLatin1String(kRecentDocumentsKey), paths);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    mDefaults->remove(QLatin1String(kRecentDocumentsKey));
    emit recentDocumentsChanged();
}

} // namespace pf
