/*
 * Runs a document controller through opening, reading ahead, saving, closing, undoing and
 * reverting, with real files in a temporary folder. A small text document stands for the
 * application's documents: its reader loads a file into contents without needing a document, and
 * the document then takes the contents over. Questions and alerts go to a fake interaction, which
 * hands out answers the test has queued beforehand and records what was asked. An answer therefore
 * has to be queued before the call that needs it; with none queued, the save panel and the revert
 * question count as declined.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DocumentController.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"

namespace {

using Answer = pf::DocumentInteraction::SaveChangesAnswer;

// Note can be edited and saved, while Old Note can only be viewed, so its files are saved as a
// Note instead. New documents take the type Note.
const pf::DocumentTypes kTypes({
    {QStringLiteral("Note"), QStringLiteral("Editor"), {QStringLiteral("note")}, {}},
    {QStringLiteral("Old Note"), QStringLiteral("Viewer"), {QStringLiteral("onote")}, {}},
});

// A document of one line of text whose edits register their inverse.
class NoteDocument : public pf::Document
{
public:
    QString text;

    void edit(const QString& newText)
    {
        const QString old = text;
        text = newText;
        // When the undo runs, edit registers the text it replaces in turn, and that becomes the
        // redo step.
        undoManager()->registerUndo(this, [this, old] { edit(old); });
        // Closing the group makes each edit an undo step of its own; otherwise two edits in a row
        // could be undone together.
        undoManager()->closeEventGroup();
    }

    // Reads the file anywhere, counting the reads.
    struct Text : Contents
    {
        QString text;
    };
    // Atomic because a reader may run on another thread than the test that checks the count. It is
    // shared by all documents, so a test that uses it resets it first.
    static inline std::atomic<int> reads = 0;
    static inline int made = 0;

    NoteDocument() { ++made; }

    ContentsReader contentsReader(const QUrl& url, const QString& type) const override
    {
        return reader(url, type);
    }
    // Static, and the returned function captures just the URL, so a file can be read before a
    // document exists. The factory registration and contentsReader share it.
    static ContentsReader reader(const QUrl& url, const QString&)
    {
        return [url](const std::atomic<bool>&, Error* error) -> std::unique_ptr<Contents> {
            ++reads;
            QFile file(url.toLocalFile());
            // On failure the reason goes into the error and null is returned, so there are no
            // contents to hand over.
            if (!file.open(QIODevice::ReadOnly)) {
                *error = {QStringLiteral("cannot open"), file.errorString()};
                return nullptr;
            }
            auto contents = std::make_unique<Text>();
            contents->text = QString::fromUtf8(file.readAll());
            return contents;
        };
    }
    bool readFromContents(std::unique_ptr<Contents> contents, const QUrl&, const QString&, Error*) override
    {
        // The cast relies on the reader above, which makes no other kind of contents than Text.
        text = static_cast<const Text&>(*contents).text;
        // A leading exclamation mark is how a test file plays a damaged one: its text is still
        // taken, but the document counts as partly read.
        setReadPartially(text.startsWith(u'!'));
        return true;
    }
    // Reads and applies in one call, with the same result as the reader followed by
    // readFromContents, but without adding to reads.
    bool readFromUrl(const QUrl& url, const QString&, Error* error) override
    {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            *error = {QStringLiteral("cannot open"), file.errorString()};
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        setReadPartially(text.startsWith(u'!'));
        return true;
    }
    bool writeToUrl(const QUrl& url, const QString&, Error* error) override
    {
        QFile file(url.toLocalFile());
        // The first error text is left empty and just the file system's reason is given. The alert
        // for a failed save is still expected to name the file.
        if (!file.open(QIODevice::WriteOnly)) {
            *error = {QString(), file.errorString()};
            return false;
        }
        file.write(text.toUtf8());
        return true;
    }
    const pf::DocumentTypes& documentTypes() const override { return kTypes; }
    void prepareWindowControllers() const override { windowEvents << QStringLiteral("prepared"); }
    void makeWindowControllers() override { windowEvents << QStringLiteral("made"); }

    // Mutable because prepareWindowControllers is const and has to record its call.
    mutable QStringList windowEvents;
};

class DocumentControllerTest : public ::testing::Test
{
protected:
    DocumentControllerTest()
    {
        // Both types get the same document class and reader; they differ just in what the type
        // table says of them.
        for (const char* type : {"Note", "Old Note"})
            controller.registerFactory(
                QString::fromLatin1(type), [] { return std::make_unique<NoteDocument>(); },
                &NoteDocument::reader);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& name) const { return pwtest::readFile(path(name)); }
    // The cast holds because both factories make a NoteDocument. A failed open gives null, which
    // the tests check for.
    NoteDocument* open(const QString& name)
    {
        return static_cast<NoteDocument*>(controller.openDocumentWithContentsOfUrl(url(name)));
    }
    NoteDocument* untitled() { return static_cast<NoteDocument*>(controller.newDocument()); }

    // The order of these members matters: the defaults file lies in the folder and the controller
    // keeps its settings in the defaults, so each is built after what it uses and destroyed before
    // it.
    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.conf"))};
    pwtest::FakeDocumentInteraction interaction;
    pf::DocumentController controller{kTypes, &defaults};
};

TEST_F(DocumentControllerTest, UntitledDocumentsTakeTheLowestFreeNumber)
{
    NoteDocument* first = untitled();
    NoteDocument* second = untitled();
    untitled();
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(first->fileType(), QStringLiteral("Note"));
    // With the numbers 1 and 3 still in use, the next document fills the gap at 2 instead of
    // becoming 4.
    ASSERT_TRUE(controller.closeDocument(second));
    EXPECT_EQ(untitled()->displayName(), QStringLiteral("Untitled 2"));
}

TEST_F(DocumentControllerTest, AFileOpenTwiceIsOneDocumentAndIsRemembered)
{
    write(QStringLiteral("a.note"), "alpha");
    write(QStringLiteral("b.note"), "beta");
    NoteDocument* a = open(QStringLiteral("a.note"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, QStringLiteral("alpha"));
    EXPECT_EQ(a->displayName(), QStringLiteral("a.note"));
    EXPECT_EQ(open(QStringLiteral("a.note")), a);
    open(QStringLiteral("b.note"));
    EXPECT_EQ(controller.documents().size(), 2u);
    // The file a.note was opened twice but is listed once, behind b.note, which was opened last.
    EXPECT_EQ(controller.recentDocumentUrls(),
              (QList<QUrl>{url(QStringLiteral("b.note")), url(QStringLiteral("a.note"))}));
    EXPECT_TRUE(interaction.alerts.empty());
}

// What of the windows needs no contents is built while the file is read, once, and only for a document
// that gets windows.
TEST_F(DocumentControllerTest, WindowsArePreparedDuringTheReadOnlyWhenTheDocumentGetsThem)
{
    write(QStringLiteral("a.note"), "alpha");
    write(QStringLiteral("b.note"), "beta");
    NoteDocument* shown = open(QStringLiteral("a.note"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowEvents, (QStringList{QStringLiteral("prepared"), QStringLiteral("made")}));

    pf::Document::Error error;
    // Opening with an error argument gives the document without windows, unlike the open helper.
    auto* unshown =
        static_cast<NoteDocument*>(controller.openDocument(url(QStringLiteral("b.note")), &error));
    ASSERT_TRUE(unshown);
    EXPECT_TRUE(unshown->windowEvents.isEmpty());
}

// A file read ahead opens without a read of its own, unless it changed since or another file was opened
// first. A read ahead makes no document.
TEST_F(DocumentControllerTest, AnOpenTakesWhatWasReadAheadOfTheUnchangedFile)
{
    const QString type = QStringLiteral("Note");
    for (const char* name : {"a.note", "b.note", "c.note", "d.note"})
        write(QString::fromLatin1(name), name);
    // Starts the read and runs the event loop until the controller reports it finished, for ten
    // seconds at most. A failed assertion in here leaves just the lambda, not the test.
    const auto readAhead = [&](const QString& name) {
        controller.readAhead(url(name), type);
        const QDeadlineTimer deadline(10000);
        while (!controller.isReadAhead(url(name)) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(controller.isReadAhead(url(name)));
    };
    // The counts are static and carry over from earlier tests.
    NoteDocument::reads = 0;
    NoteDocument::made = 0;

    readAhead(QStringLiteral("a.note"));
    EXPECT_EQ(NoteDocument::made, 0);
    NoteDocument* a = open(QStringLiteral("a.note"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, QStringLiteral("a.note"));
    EXPECT_EQ(NoteDocument::reads, 1) << "no second read";
    // The open has used up what was read ahead, so it can't serve a second time.
    EXPECT_FALSE(controller.isReadAhead(url(QStringLiteral("a.note"))));

    readAhead(QStringLiteral("b.note"));
    // The new text has 9 bytes where the old had 6, so the file differs in size even if its time
    // stamp happens to be the same.
    write(QStringLiteral("b.note"), "b changed");
    NoteDocument* b = open(QStringLiteral("b.note"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, QStringLiteral("b changed"));
    // One read for a.note, then one ahead and a fresh one for b.note.
    EXPECT_EQ(NoteDocument::reads, 3);

    readAhead(QStringLiteral("c.note"));
    ASSERT_TRUE(open(QStringLiteral("d.note")));
    EXPECT_FALSE(controller.isReadAhead(url(QStringLiteral("c.note")))) << "dropped by another open";
    NoteDocument* c = open(QStringLiteral("c.note"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, QStringLiteral("c.note"));
    // After the three reads so far come c.note ahead, d.note, and c.note again because the first
    // result was dropped.
    EXPECT_EQ(NoteDocument::reads, 6);
    EXPECT_TRUE(interaction.alerts.empty());
}

TEST_F(DocumentControllerTest, AFileThatCannotBeReadOpensNothingAndSaysWhy)
{
    EXPECT_FALSE(open(QStringLiteral("missing.note")));
    EXPECT_TRUE(controller.documents().empty());
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_EQ(interaction.alerts[0].style, pf::DocumentInteraction::AlertStyle::Critical);
    EXPECT_TRUE(interaction.alerts[0].message.contains(QStringLiteral("missing.note")));
    EXPECT_FALSE(interaction.alerts[0].informative.isEmpty()) << "the file system's reason";

    // No type in the table has this extension, so the open fails although the file exists.
    write(QStringLiteral("picture.png"), "png");
    EXPECT_FALSE(open(QStringLiteral("picture.png")));
    ASSERT_EQ(interaction.alerts.size(), 2u);
    EXPECT_TRUE(interaction.alerts[1].message.contains(QStringLiteral("picture.png")));
}

TEST_F(DocumentControllerTest, ADamagedFileOpensWithAWarningAndIsNeverSavedOverUnasked)
{
    write(QStringLiteral("damaged.note"), "!what could be read");
    NoteDocument* document = open(QStringLiteral("damaged.note"));
    ASSERT_TRUE(document);
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_EQ(interaction.alerts[0].style, pf::DocumentInteraction::AlertStyle::Warning);
    EXPECT_TRUE(interaction.alerts[0].message.contains(QStringLiteral("damaged.note")));

    document->edit(QStringLiteral("edited"));
    // The document has a file, yet saving asks for a place, because writing back would lose
    // whatever could not be read.
    EXPECT_FALSE(document->save()) << "cancelled in the save panel";
    EXPECT_EQ(interaction.suggestedNames.size(), 1u);
    EXPECT_EQ(read(QStringLiteral("damaged.note")), QByteArray("!what could be read"));
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentControllerTest, SaveAsksForAFileOnceThenWritesIt)
{
    NoteDocument* document = untitled();
    document->edit(QStringLiteral("one"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_FALSE(document->save());
    EXPECT_TRUE(document->isDocumentEdited());
    // The suggestion is the display name with the extension of the type Note.
    EXPECT_EQ(interaction.suggestedNames, (std::vector<QString>{QStringLiteral("Untitled.note")}));

    // The queued location answers the next save panel, and from then on the document belongs to
    // that file.
    interaction.saveLocations.push_back(url(QStringLiteral("one.note")));
    EXPECT_TRUE(document->save());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->fileUrl(), url(QStringLiteral("one.note")));
    EXPECT_EQ(read(QStringLiteral("one.note")), QByteArray("one"));
    EXPECT_EQ(controller.recentDocumentUrls().value(0), url(QStringLiteral("one.note")));

    document->edit(QStringLiteral("two"));
    EXPECT_TRUE(document->save());
    // The two are the cancelled save and the one that got a location; the third save adds none.
    EXPECT_EQ(interaction.suggestedNames.size(), 2u) << "no second question";
    EXPECT_EQ(read(QStringLiteral("one.note")), QByteArray("two"));
}

TEST_F(DocumentControllerTest, AFailedSaveKeepsTheChangesAndShowsTheReason)
{
    write(QStringLiteral("kept.note"), "kept");
    NoteDocument* document = open(QStringLiteral("kept.note"));
    document->edit(QStringLiteral("new"));
    // Opening a file for writing doesn't create its folder, so this location makes writeToUrl
    // fail.
    interaction.saveLocations.push_back(url(QStringLiteral("no-such-folder/new.note")));
    EXPECT_FALSE(document->saveAs());
    EXPECT_TRUE(document->isDocumentEdited());
    // A failed save must not move the document to the new file, or a later save would go to the
    // wrong place.
    EXPECT_EQ(document->fileUrl(), url(QStringLiteral("kept.note")));
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_TRUE(interaction.alerts[0].message.contains(QStringLiteral("new.note")));
    EXPECT_FALSE(interaction.alerts[0].informative.isEmpty());
    EXPECT_EQ(read(QStringLiteral("kept.note")), QByteArray("kept"));
}

TEST_F(DocumentControllerTest, AFileOfAReadOnlyTypeIsSavedBesideItNeverOverAnotherFile)
{
    write(QStringLiteral("a.onote"), "old a");
    NoteDocument* a = open(QStringLiteral("a.onote"));
    ASSERT_TRUE(a);
    // On opening, the document already takes the name it will be saved under, though no such file
    // exists yet.
    EXPECT_EQ(a->fileUrl(), url(QStringLiteral("a.note")));
    EXPECT_EQ(a->fileType(), QStringLiteral("Note"));
    a->edit(QStringLiteral("new a"));
    EXPECT_TRUE(a->save());
    EXPECT_EQ(read(QStringLiteral("a.note")), QByteArray("new a"));
    EXPECT_EQ(read(QStringLiteral("a.onote")), QByteArray("old a"));
    EXPECT_TRUE(interaction.suggestedNames.empty());

    // The derived name is taken by an unrelated file: Save asks instead of replacing it.
    write(QStringLiteral("b.onote"), "old b");
    write(QStringLiteral("b.note"), "unrelated");
    NoteDocument* b = open(QStringLiteral("b.onote"));
    b->edit(QStringLiteral("new b"));
    EXPECT_FALSE(b->save());
    // This is the one name suggested in the whole test, as a.onote was saved without a question.
    EXPECT_EQ(interaction.suggestedNames, (std::vector<QString>{QStringLiteral("b.note")}));
    EXPECT_EQ(read(QStringLiteral("b.note")), QByteArray("unrelated"));
}

TEST_F(DocumentControllerTest, ClosingAskToSaveChangesOnlyWhenThereAreSome)
{
    const struct
    {
        Answer answer;
        bool closes;
        QByteArray onDisk;
    } cases[] = {
        {Answer::Save, true, "changed"},
        {Answer::DontSave, true, "saved"},
        {Answer::Cancel, false, "saved"},
    };
    for (const auto& c : cases) {
        // Each case starts from the same content, since the Save case has overwritten the file.
        write(QStringLiteral("c.note"), "saved");
        NoteDocument* document = open(QStringLiteral("c.note"));
        document->edit(QStringLiteral("changed"));
        interaction.saveChangesAnswers.push_back(c.answer);
        EXPECT_EQ(controller.closeDocument(document), c.closes);
        EXPECT_EQ(read(QStringLiteral("c.note")), c.onDisk);
        // After Cancel the document is still open and edited, so it is closed here without saving.
        if (!c.closes) {
            EXPECT_TRUE(controller.documentForUrl(url(QStringLiteral("c.note"))));
            interaction.saveChangesAnswers.push_back(Answer::DontSave);
            ASSERT_TRUE(controller.closeDocument(document));
        }
    }
    // Three cases ask once each, and closing the cancelled document asks a fourth time.
    EXPECT_EQ(interaction.saveChangesAsked, 4);

    NoteDocument* clean = open(QStringLiteral("c.note"));
    EXPECT_TRUE(controller.closeDocument(clean));
    EXPECT_EQ(interaction.saveChangesAsked, 4) << "nothing to save, nothing asked";
}

TEST_F(DocumentControllerTest, UndoingBackToTheSavedStateLeavesTheDocumentClean)
{
    write(QStringLiteral("u.note"), "saved");
    NoteDocument* document = open(QStringLiteral("u.note"));
    document->edit(QStringLiteral("one"));
    ASSERT_TRUE(document->save());
    document->edit(QStringLiteral("two"));
    EXPECT_TRUE(document->isDocumentEdited());
    // The text goes from two back to one, which is what was saved.
    document->undoManager()->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    document->undoManager()->undo();
    EXPECT_TRUE(document->isDocumentEdited()) << "before the saved state is a change too";
    document->undoManager()->redo();
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentControllerTest, RevertAsksThenReadsTheFileAndForgetsTheUndoSteps)
{
    write(QStringLiteral("r.note"), "saved");
    NoteDocument* document = open(QStringLiteral("r.note"));
    document->edit(QStringLiteral("changed"));
    // No confirmation is queued, so the revert counts as declined and the edit stays.
    EXPECT_FALSE(document->revertToSaved());
    EXPECT_EQ(document->text, QStringLiteral("changed"));
    interaction.confirmations.push_back(true);
    EXPECT_TRUE(document->revertToSaved());
    EXPECT_EQ(document->text, QStringLiteral("saved"));
    EXPECT_FALSE(document->isDocumentEdited());
    // The old steps would restore texts from before the reread, so they must be gone.
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_EQ(interaction.confirmMessages.size(), 2u);
}

TEST_F(DocumentControllerTest, RecentFilesAreNewestFirstCappedAndStillThere)
{
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("%1.note").arg(i);
        write(name, "x");
        controller.noteNewRecentDocumentUrl(url(name));
    }
    controller.noteNewRecentDocumentUrl(url(QStringLiteral("5.note")));
    // The controller isn't told of the removal; the list has to notice that the file is gone.
    QFile::remove(path(QStringLiteral("11.note")));
    const QList<QUrl> recent = controller.recentDocumentUrls();
    // Of the twelve files the oldest two, 0 and 1, fall out, which leaves ten. Noting 5 again
    // moves it to the front without adding an entry, and the deleted 11 is left out, so nine
    // remain: 5, 10, 9, 8, 7, 6, 4, 3, 2.
    ASSERT_EQ(recent.size(), 9);
    EXPECT_EQ(recent[0], url(QStringLiteral("5.note")));
    EXPECT_EQ(recent[1], url(QStringLiteral("10.note")));
    EXPECT_FALSE(recent.contains(url(QStringLiteral("11.note"))));
    EXPECT_FALSE(recent.contains(url(QStringLiteral("1.note"))));
    controller.clearRecentDocuments();
    EXPECT_TRUE(controller.recentDocumentUrls().isEmpty());
}

} // namespace
