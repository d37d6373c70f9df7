/*
 * Drives a real document and its window without a person, and checks that the project survives
 * each step. Construction replaces the services that would ask something and starts a timer that
 * answers modal windows, then opens a template and keeps its saved bytes as the starting state.
 * Commands go through perform, which lets pending events finish. The checks compare saves byte for
 * byte: against a reread copy after a step, and against the starting state after undoing
 * everything. Print and JPEG paths are set only around their own command, because the timer reads
 * them to decide how to answer.
 */
#include "sequence/EditingSession.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <rapidcheck.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTransform>

#include <poppler-qt6.h>

#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "document/mw_SiteBodyText.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "editors/mw_InPlaceEditor.h"
#include "export/ui_JPEGSettingssController.h"
#include "model/dm_MWModel.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/AttributedString.h"
#include "platform/Bundle.h"
#include "platform/TextAttributes.h"
#include "platform/UndoManager.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_PrintPanel.h"
#include "workspace/mw_DocumentWindow.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_WindowServices.h"

namespace sequence {

namespace {

// A step on a busy machine under the sanitizers may take this long; a step that takes longer hangs.
constexpr double kStepSeconds = 20.0;

QString templatesFolder()
{
    return pf::Bundle::main().sharedSupportPath() + QStringLiteral("/Templates");
}

QString graphicsFolder()
{
    return pf::Bundle::main().sharedSupportPath() + QStringLiteral("/Graphics");
}

// Searches the subfolders too. The directory iterator promises no order, so the list is sorted:
// files are picked by index, and a repeated seed must reach the same file.
QStringList filesIn(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which the checks then report as a missing
    // or differing save.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two saves differ, with what stands around the first difference in each; empty when they do not.
std::string difference(const QByteArray& expected, const QByteArray& actual)
{
    if (expected == actual)
        return {};
    // Stops at the first unequal byte, or at the end of the shorter save when one is the beginning
    // of the other.
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const auto around = [at](const QByteArray& bytes) {
        // Shows up to 120 bytes before the difference and 240 in all: a difference at byte 500
        // shows 380 to 619, one at byte 50 starts at 0.
        const qsizetype from = std::max<qsizetype>(0, at - 120);
        return bytes.mid(from, 240).toStdString();
    };
    return "the saves differ at byte " + std::to_string(at) + ":\n  expected ..." + around(expected) +
           "...\n  actual   ..." + around(actual) + "...";
}

// The save without the print settings a print left with the project.
QByteArray withoutPrintSettings(QByteArray saved)
{
    const QByteArray key = "<key>mwPrintSettings</key><dict>";
    const qsizetype start = saved.indexOf(key);
    if (start < 0)
        return saved;
    // The key searched for already includes the opening tag of its dictionary, so one level is
    // open from the start. A nested dictionary takes the depth from 1 to 2 and back, and the loop
    // ends only at the tag that closes the outer one.
    int depth = 1;
    qsizetype at = start + key.size();
    while (depth > 0 && at < saved.size()) {
        const qsizetype open = saved.indexOf("<dict>", at);
        const qsizetype close = saved.indexOf("</dict>", at);
        // Without a closing tag the extent of the settings is unknown, and the save is compared as
        // it is.
        if (close < 0)
            return saved;
        // Whichever tag comes first decides the depth. The 6 and 7 added are the lengths of the
        // two tags, so the search goes on behind them. An empty dictionary written as a single
        // self-closing tag matches neither and does not disturb the count.
        if (open >= 0 && open < close) {
            ++depth;
            at = open + 6;
        } else {
            --depth;
            at = close + 7;
        }
    }
    saved.remove(start, at - start);
    // When the settings were the only entry, an empty pair of tags is left. It is turned into the
    // short form so that it equals a save that never held any.
    return saved.replace("<ExProps><dict></dict></ExProps>", "<ExProps/>");
}

// Whether a text prints as letters a PDF reader can read back: outlined letters print as shapes, and
// merge fields as the values of the record.
// Whether a word too long for its line is printed broken in two, its head ending one line and its tail
// starting the next (which a reader may set apart from the head).
bool brokenAcrossLines(const QString& printed, const QString& word)
{
    // Tries each cut that leaves a letter on both sides, so "birthday" is found as "birth" and
    // "day". The two parts may stand anywhere in the print, and a word of one letter cannot be
    // broken.
    for (qsizetype at = 1; at < word.size(); ++at)
        if (printed.contains(word.first(at)) && printed.contains(word.sliced(at)))
            return true;
    return false;
}

// One merge field or one stroked run is enough to leave out the whole text. The text is copied
// into a document of its own because the formats are read there run by run.
bool printsAsReadableText(const mw_SiteBodyText& text)
{
    if (text.text().contains(QLatin1String("<<")))
        return false;
    QTextDocument laidOut;
    text.formattedText().copyInto(laidOut);
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next())
        for (auto run = block.begin(); !run.atEnd(); ++run)
            if (pf::TextAttributes::hasStroke(run.fragment().charFormat()))
                return false;
    return true;
}

// The characters of the text that the installed fonts cannot draw in the style asked for: a slanted or
// bold run whose face lacks them finds no face of that style that holds them (no installed font has
// Arabic letters in italics), and they are laid out as blanks. Those are left out of the check.
QString undrawable(const mw_SiteBodyText& text)
{
    QString missing;
    QTextDocument laidOut;
    text.formattedText().copyInto(laidOut);
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next()) {
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextCharFormat format = run.fragment().charFormat();
            // The run's format may name only some properties of its font. The rest come from the
            // document's default, so that the font measured is the one laid out.
            const QFont font = format.font().resolve(laidOut.defaultFont());
            // Upright runs of normal or lighter weight are skipped, so a character missing there
            // still counts as a failure of the print.
            if (!font.italic() && font.weight() <= QFont::Normal)
                continue;
            const QFontMetricsF metrics(font);
            for (const QChar c : run.fragment().text())
                if (!c.isSpace() && !metrics.inFont(c))
                    missing += c;
        }
    }
    return missing;
}

// The letters of a text, without spaces and line breaks: what a PDF's text must hold of it.
std::map<QChar, int> letters(const QString& text)
{
    // Compatibility forms folded: a PDF holds shaped Arabic letters and ligatures as the glyphs drew them.
    std::map<QChar, int> counts;
    // Folding turns a ligature such as "fi" into its two letters, so both sides of the comparison
    // count the same characters. Halves of surrogate pairs are not printable and are therefore not
    // counted.
    for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (!c.isSpace() && c.isPrint())
            ++counts[c];
    }
    return counts;
}

// The text without pictographs (emoji and other symbols), which a font may hold only as a picture a PDF
// reader cannot read back.
QString withoutPictographs(const QString& text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair has to be joined before its category can be asked for. The cake emoji
        // is two units but one code, U+1F382, of the category for other symbols, and both units
        // are dropped together.
        const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                  : char32_t(text.at(i).unicode());
        const qsizetype units = code > 0xFFFF ? 2 : 1;
        if (QChar::category(code) != QChar::Symbol_Other)
            kept += text.mid(i, units);
        // The loop itself adds one more, so a pair moves on by two units and a single one by one.
        i += units - 1;
    }
    return kept;
}

} // namespace

// Gives the list of projects the sequences start from: every blank, the first design of each kind
// and a few named designs, which are added only if they are not chosen already. The order is
// stable, because the files are sorted and the map is ordered by kind.
QStringList EditingSession::templates()
{
    QStringList chosen = filesIn(templatesFolder() + QStringLiteral("/Blanks"), {QStringLiteral("*.plwx")});
    // A designed project of each kind: the first of each folder.
    std::map<QString, QString> designed;
    for (const QString& file :
         filesIn(templatesFolder() + QStringLiteral("/Predesigned"), {QStringLiteral("*.plwx")})) {
        // The kind is the name of the folder directly above the file. Since the files come sorted,
        // the first one met is the first by path, and folders of the same name share one entry.
        const QString kind = QFileInfo(file).dir().dirName();
        if (!designed.count(kind))
            designed[kind] = file;
    }
    for (const auto& [kind, file] : designed)
        chosen << file;
    // Designs with arched titles and framed photos.
    for (const char* name : {"/Predesigned/Greeting Cards/Birthday/Blooming Birthday.plwx",
                             "/Predesigned/Greeting Cards/Birthday/Birthday Surprise.plwx",
                             "/Predesigned/Photo Cards/Baby Photo Card.plwx"})
        if (!chosen.contains(templatesFolder() + QLatin1String(name)))
            chosen << templatesFolder() + QLatin1String(name);
    return chosen;
}

// The order matters: the services are replaced first, then the controller is made, then the timer
// starts, and only then is the template opened, since opening it already uses all three.
EditingSession::EditingSession(const QString& templatePath)
{
    using namespace mw_WindowServices;
    // The overrides have different types and are held together in one list, so that they last as
    // long as the session.
    const auto keep = [this](auto override) { mServices.push_back(std::move(override)); };
    keep(std::make_shared<pf::ServiceOverride<pf::DocumentInteraction::Installation>>(&mInteraction));
    // The controller does not exist yet when this is set up. The function reads it when a window
    // is made, which happens only after it has been created below.
    keep(std::make_shared<pf::ServiceOverride<mw_Document::WindowFactory>>([this](mw_Document& document) {
        mw_DocumentWindow* window = mw_DocumentWindow::make(document, mDocuments.get());
        mw_DocumentMenu::install(*window, document);
        WindowCommands::compose(*window, document);
    }));
    keep(std::make_shared<pf::ServiceOverride<mw_Document::WindowPreparation>>([] {}));
    // Answers with the file the current pick selects. A collection that is missing from the map
    // throws from at, so a new one has to be given its folder here.
    keep(std::make_shared<pf::ServiceOverride<PromptForUrl>>(
        [this](GraphicCollection which) -> std::optional<QUrl> {
            static const std::map<GraphicCollection, QString> folders{
                {GraphicCollection::BasicShapes, QStringLiteral("Basic Shapes")},
                {GraphicCollection::Borders, QStringLiteral("Borders")},
                {GraphicCollection::Backgrounds, QStringLiteral("Backgrounds")},
                {GraphicCollection::PhotoFrames, QStringLiteral("Frames")},
            };
            return QUrl::fromLocalFile(pickedFile(folders.at(which)));
        }));
    keep(std::make_shared<pf::ServiceOverride<BasicShapePath>>([](BasicShape shape) -> QString {
        static const std::map<BasicShape, QString> files{
            {BasicShape::Triangle, QStringLiteral("Triangle.eps")},
            {BasicShape::Circle, QStringLiteral("Circle.eps")},
            {BasicShape::Square, QStringLiteral("Square.eps")}};
        return graphicsFolder() + QStringLiteral("/Basic Shapes/") + files.at(shape);
    }));
    // Answers at once with a fixed date, so that a sequence does not depend on the day it is run.
    keep(std::make_shared<pf::ServiceOverride<PickCalendarDate>>(
        [](QWidget*, const QDate&, std::function<void(int, const QDate&)> done) {
            done(1, QDate(2027, 3, 1));
        }));
    keep(std::make_shared<pf::ServiceOverride<mw_DocumentCommands::RecordEvent>>(
        [](int, int, const QString&) {}));
    // Reports success without sending anything.
    keep(std::make_shared<pf::ServiceOverride<mw_DocumentCommands::MailFiles>>(
        [](const QStringList&) { return true; }));
    prn_CardPrintTipWindowController::setShouldShowCardPrintTip(false);
    // Editors end at once: a sequence repeats step for step, not by the clock.
    mw_InPlaceEditor::setAnimationsEnabledByDefault(false);
    // What an earlier session or another program copied would otherwise be pasted into this one,
    // and the sequence would not repeat.
    QGuiApplication::clipboard()->clear();

    mDocuments = std::make_unique<mw_DocumentController>();
    // A modal window runs its own event loop inside the command that opened it, and the command
    // does not return until it is answered. The timer also fires in that loop, which is what lets
    // the sequence go on.
    mModalAnswers.setInterval(5);
    QObject::connect(&mModalAnswers, &QTimer::timeout, [this] { answerModalWindows(); });
    mModalAnswers.start();
    openTemplate(templatePath);
}

// Closes the document without saving. The overrides are still in place here, since members are
// destroyed only after this body, so no question reaches a person.
EditingSession::~EditingSession()
{
    mModalAnswers.stop();
    mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    // The document is null when a step failed between closing a project and opening it again.
    if (mDocument) {
        mDocument->discardEditing();
        mInteraction.saveChangesAnswers.assign(8, pf::DocumentInteraction::SaveChangesAnswer::DontSave);
        mDocuments->closeDocument(mDocument);
    }
    // The controller goes before the last settling, so that the deletions it defers are carried
    // out while the session still exists.
    mDocuments.reset();
    settle();
}

// Opens the template as an untitled project and brings it to the state that undoing everything
// must lead back to.
void EditingSession::openTemplate(const QString& path)
{
    pf::Document::Error error;
    mDocument = mDocuments->makeUntitledDocumentWithContentsOfUrl(QUrl::fromLocalFile(path), &error, true);
    RC_ASSERT(mDocument != nullptr);
    mDocument->insertLogoToBackFace();
    if (mDocument->isCalendar()) {
        // The date is set without being registered, so it belongs to the starting state and is no
        // step to undo. It is fixed for the same reason as the answer of the date picker.
        mDocument->undoManager()->disableUndoRegistration();
        mDocument->setCalendarDate(QDate(2027, 3, 1));
        mDocument->undoManager()->enableUndoRegistration();
    }
    showWindowOf(*mDocument);
    // Taken after the window has been shown and its history emptied, so that changes made while
    // opening are part of the start.
    mStartBytes = savedBytes();
    RC_ASSERT(!mStartBytes.isEmpty());
}

// Shows the project's window and empties the undo history. Whatever opening registered is thrown
// away, so the oldest step that can be undone is the first one of the sequence.
void EditingSession::showWindowOf(mw_Document& document)
{
    document.makeWindowControllers();
    document.showWindows();
    settle();
    document.undoManager()->closeEventGroup();
    document.undoManager()->removeAllActions();
}

// Lets pending events and deletions finish. Processing events outside a running loop leaves
// objects marked with deleteLater alive, so those deletions are sent explicitly. Three rounds give
// events that cause further events a chance to finish as well.
void EditingSession::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

mw_Document& EditingSession::document() const
{
    return *mDocument;
}

// Fails the sequence if the project has no window of the expected class. A document must be open:
// between closing and reopening there is none to ask.
mw_WindowController& EditingSession::window() const
{
    auto* window = qobject_cast<mw_WindowController*>(mDocument->windowForSheet());
    RC_ASSERT(window != nullptr);
    return *window;
}

mw_Panel& EditingSession::page() const
{
    return *window().currentPanel();
}

// Gives a command the way a menu does: it is validated first, and a disabled one is not carried
// out. Returns false in that case and when nothing handled it. A modal window the command opens is
// answered by the timer before tryToPerform returns.
bool EditingSession::perform(const QString& command, const QVariant& argument)
{
    mw_WindowController& target = window();
    target.activateWindow();
    if (!target.validate(command).enabled)
        return false;
    const bool performed = target.tryToPerform(command, argument);
    // Steps look at the page straight after a command, so its posted events and deletions must be
    // done by then.
    settle();
    return performed;
}

QString EditingSession::pickedFile(const QString& folder) const
{
    const QStringList files = filesIn(graphicsFolder() + QLatin1Char('/') + folder,
                                      {QStringLiteral("*.eps"), QStringLiteral("*.png")});
    // The remainder is taken before the conversion to int, since a large pick converted first
    // could turn negative. Pick 17 among five files gives number 2; an empty folder gives an empty
    // string.
    return files.isEmpty() ? QString() : files.at(int(mNextPick % unsigned(files.size())));
}

QString EditingSession::pickedPhoto() const
{
    const QString pictures = QStringLiteral(PW_TEST_FIXTURES_DIR "/pictures/");
    const QStringList photos{QStringLiteral("camera.jpg"), QStringLiteral("orientation-6.jpg"),
                             QStringLiteral("alpha.png"), QStringLiteral("scan.tif"),
                             QStringLiteral("web.gif")};
    // Pick 7 gives 7 % 5 = 2, the picture alpha.png. Each entry has its own kind of file or
    // orientation, so that drops go through different readers.
    return pictures + photos.at(int(mNextPick % unsigned(photos.size())));
}

// Editing

QWidget* EditingSession::openTextEditor() const
{
    for (mw_BodyTextEditor* editor : window().findChildren<mw_BodyTextEditor*>()) {
        // An editor object may exist without being in use, so both the session and the view are
        // asked for.
        if (editor->isInEditSession() && editor->view())
            return editor->view();
    }
    return nullptr;
}

// Types at the cursor of the open editor, and does nothing if there is none. The cursor is copied
// with its selection, so text selected beforehand is replaced by the first character.
void EditingSession::typeIntoEditor(const QString& text)
{
    auto* view = qobject_cast<mw_BodyTextEditorView*>(openTextEditor());
    if (!view)
        return;
    // Key by key, as typing arrives: each character may grow the box.
    QTextCursor cursor = view->textItem()->textCursor();
    for (const QChar c : text) {
        if (c == u'\n')
            cursor.insertBlock();
        else
            cursor.insertText(QString(c));
        // The item keeps its own cursor, so the moved copy is handed back after each character, as
        // it would be after a key press.
        view->textItem()->setTextCursor(cursor);
    }
    settle();
}

// Ends the open editor as a click beside it would. The event is sent straight to the view, so this
// works even when the window system never gave it the focus.
void EditingSession::leaveEditor()
{
    if (QWidget* view = openTextEditor()) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(view, &out);
        settle();
    }
}

// Output

QString EditingSession::scratchPath(const QString& name) const
{
    return mFolder.filePath(name);
}

// Prints the project and returns the path of the PDF, or an empty string when none was written.
// The file decides, not the result of the command.
QString EditingSession::print()
{
    // Set before the command, since the print panel is answered while it runs. Each output has its
    // own number, so an earlier print cannot be taken for this one.
    mPdfPath = scratchPath(QStringLiteral("print-%1.pdf").arg(++mOutputs));
    perform(QStringLiteral("printDocument:"));
    const QString printed = QFileInfo::exists(mPdfPath) ? mPdfPath : QString();
    // With the path cleared, a print panel that opens at any other time is cancelled.
    mPdfPath.clear();
    keepOutput(QStringLiteral("last-print.pdf"), printed, !printed.isEmpty());
    return printed;
}

// Writes the bytes for a person to compare, but only when SEQUENCE_OUTPUT names a folder and the
// caller's condition holds. A file of the same name is overwritten.
void EditingSession::keepBytes(const QString& name, const QByteArray& bytes, bool when)
{
    const QString keep = qEnvironmentVariable("SEQUENCE_OUTPUT");
    if (keep.isEmpty() || !when)
        return;
    QDir().mkpath(keep);
    QFile file(QDir(keep).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void EditingSession::keepOutput(const QString& name, const QString& path, bool when)
{
    // Kept for a person to look at where SEQUENCE_OUTPUT names a folder.
    const QString keep = qEnvironmentVariable("SEQUENCE_OUTPUT");
    if (keep.isEmpty() || !when)
        return;
    QDir().mkpath(keep);
    // QFile::copy refuses to replace a file, so the one from an earlier run is removed first.
    QFile::remove(QDir(keep).filePath(name));
    QFile::copy(path, QDir(keep).filePath(name));
}

QStringList EditingSession::saveAsJpeg()
{
    // A fresh folder for each call, so that everything found in it afterwards was written by this
    // command, however many files that is.
    const QString folder = scratchPath(QStringLiteral("jpeg-%1").arg(++mOutputs));
    QDir().mkpath(folder);
    mJpegPath = folder + QStringLiteral("/panels.jpg");
    perform(QStringLiteral("runSaveAsJPEG:"));
    mJpegPath.clear();
    QStringList written;
    // The list holds bare names, which are joined to the folder again so that callers can open
    // them.
    for (const QString& file : QDir(folder).entryList(QDir::Files))
        written << QDir(folder).filePath(file);
    return written;
}

// Called by the timer, also from within the loop of a modal window. It answers the window on top;
// one that opens as a result is met on a later tick. The general QDialog case has to stay last,
// since the file panel and the message box are dialogs too and would be caught by it.
void EditingSession::answerModalWindows()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* panel = qobject_cast<prn_PrintPanel*>(modal)) {
        // Copied, because the chooser set below may outlive the path, which print clears when the
        // command returns.
        const QString pdf = mPdfPath;
        QComboBox* printers = panel->printerBox();
        printers->setCurrentIndex(printers->findText(prn_PrintPanel::saveAsPdfTitle()));
        panel->setSaveFileChooser([pdf](QWidget*) { return pdf; });
        if (pdf.isEmpty())
            panel->reject();
        else
            panel->accept();
    } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        // Nobody asked for a JPEG, so the file panel is cancelled. This is not counted as
        // unexpected.
        if (mJpegPath.isEmpty()) {
            files->reject();
            return;
        }
        // These are the names Qt gives the widgets of its own file dialog, so they are found only
        // when that one is shown and not the platform's.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!name || !buttons || !buttons->button(QDialogButtonBox::Save)) {
            // Noted and not asserted, because a failed assertion throws, and an exception must not
            // pass through Qt's event loop. The next checkStep fails on the list.
            mUnexpectedWindows << QStringLiteral("a file panel without its name field");
            files->reject();
            return;
        }
        name->setText(mJpegPath);
        buttons->button(QDialogButtonBox::Save)->click();
    } else if (auto* options = qobject_cast<ui_JPEGSettingssController*>(modal)) {
        auto* buttons = options->findChild<QDialogButtonBox*>();
        if (buttons && buttons->button(QDialogButtonBox::Ok))
            buttons->button(QDialogButtonBox::Ok)->click();
        else
            options->reject();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A message means something the sequence did not provide for. It is closed so that the
        // command can return, and its text becomes part of the failure.
        mUnexpectedWindows << box->text();
        box->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        mUnexpectedWindows << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    }
}

// Saves under a new name, closes the project and opens the file, so that the sequence goes on with
// what was written. Any step that fails ends the sequence.
void EditingSession::saveAndReopen()
{
    const QString path = scratchPath(QStringLiteral("project-%1.plwx").arg(++mOutputs));
    // Save As, answered with the file's place.
    mInteraction.saveLocations.assign(1, QUrl::fromLocalFile(path));
    RC_ASSERT(perform(QStringLiteral("saveDocumentAs:")));
    RC_ASSERT(QFileInfo::exists(path));
    mInteraction.saveChangesAnswers.assign(8, pf::DocumentInteraction::SaveChangesAnswer::DontSave);
    RC_ASSERT(mDocuments->closeDocument(mDocument));
    // Cleared before the file is opened, so that the destructor does not touch the closed document
    // if opening fails.
    mDocument = nullptr;
    // The old window and its objects are gone before the new document is made.
    settle();
    openFile(path);
}

void EditingSession::openFile(const QString& path)
{
    pf::Document::Error error;
    mDocument = qobject_cast<mw_Document*>(mDocuments->openDocument(QUrl::fromLocalFile(path), &error));
    RC_ASSERT(mDocument != nullptr);
    showWindowOf(*mDocument);
    // The reopened project has an empty history, so undoing will from now on lead back to this
    // state and no longer to the template.
    mStartBytes = savedBytes();
}

// Saves to a scratch file and returns its contents, or nothing when the save fails. The file is
// reused, so it is removed first: otherwise the bytes of an earlier save could be read as those of
// this one.
QByteArray EditingSession::savedBytes() const
{
    const QString path = scratchPath(QStringLiteral("bytes.plwx"));
    QFile::remove(path);
    pf::Document::Error error;
    if (!mDocument->saveToUrl(QUrl::fromLocalFile(path), mDocument->documentTypes().defaultType(),
                              pf::Document::SaveOperation::SaveTo, &error))
        return {};
    return readAll(path);
}

// Checks

void EditingSession::checkStep(const std::string& step, double seconds)
{
    RC_ASSERT(seconds < kStepSeconds);
    // Compared as text, so that a failure shows which windows appeared.
    RC_ASSERT(mUnexpectedWindows.join(QStringLiteral("; ")).toStdString() == std::string());
    // A save first ends an open editor; while one is open the project is checked when it ends.
    if (!mDocument->registeredEditors().empty())
        return;
    // Asks whether the project can be written at all before trying it; the refusal names the
    // reason, and an empty one lets the check go on.
    const QString refusal = ds_FileRegistry::Instance().WriteRefusal(*mDocument->mwModel());
    RC_ASSERT(refusal.toStdString() == std::string());
    const QByteArray saved = savedBytes();
    RC_ASSERT(!saved.isEmpty());

    // What a save wrote reads back to the same bytes, with whole groups.
    const QString copy = scratchPath(QStringLiteral("reread.plwx"));
    QFile::remove(copy);
    {
        // The file is closed at the end of this block, so that all bytes are on disk before they
        // are read back.
        QFile file(copy);
        RC_ASSERT(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
    }
    mw_Document reread;
    pf::Document::Error error;
    RC_ASSERT(reread.readFromUrl(QUrl::fromLocalFile(copy), reread.documentTypes().defaultType(), &error));
    for (const std::shared_ptr<mw_Panel>& panel : reread.panels()) {
        // Holds the index behind the last member of each group that is still open. A group at 0
        // with 4 members ends at 5; a group inside it at 2 with 2 members ends at 5 as well. Sites
        // 1 to 4 must then be marked as members, and site 5 must not.
        std::vector<std::size_t> runEnds;
        const mw_SiteList& sites = panel->sites();
        for (std::size_t i = 0; i < sites.size(); ++i) {
            // Several groups can end at the same index, as in that example, so all of them are
            // closed and not just the innermost.
            while (!runEnds.empty() && runEnds.back() == i)
                runEnds.pop_back();
            RC_ASSERT(sites[i]->memberOfGroup() == !runEnds.empty());
            // Pushed only after the group itself was checked, since a group is not its own member.
            // An empty group opens no run.
            if (sites[i]->siteType() == mw_Site::kGroup && sites[i]->countOfGroupedSites() > 0)
                runEnds.push_back(i + 1 + std::size_t(sites[i]->countOfGroupedSites()));
        }
    }
    const QString again = scratchPath(QStringLiteral("resaved.plwx"));
    QFile::remove(again);
    RC_ASSERT(reread.saveToUrl(QUrl::fromLocalFile(again), reread.documentTypes().defaultType(),
                               pf::Document::SaveOperation::SaveTo, &error));
    const std::string differs = difference(saved, readAll(again));
    // Kept before the assertion below, which leaves the method when the saves differ.
    keepOutput(QStringLiteral("last-saved.plwx"), copy, !differs.empty());
    keepOutput(QStringLiteral("last-resaved.plwx"), again, !differs.empty());
    RC_ASSERT(differs == std::string());
    (void)step;
}

// Undoes the whole history, compares with the starting state, then redoes it and compares with the
// end. The project is left as it was found, so a sequence can go on afterwards.
void EditingSession::checkUndoRedo()
{
    leaveEditor();
    // Text still being edited has to reach the project before the end state is saved, or it would
    // be missing from one side of the comparison.
    RC_ASSERT(mDocument->commitEditing());
    pf::UndoManager& undo = *mDocument->undoManager();
    // Changes still gathering in an open group become a step of their own and are undone with the
    // rest.
    undo.closeEventGroup();
    const QByteArray end = savedBytes();
    int steps = 0;
    while (undo.canUndo()) {
        undo.undo();
        ++steps;
    }
    settle();
    // What a print chose is kept with the project and is no step to undo.
    const QByteArray undone = savedBytes();
    const std::string differs = difference(withoutPrintSettings(mStartBytes), withoutPrintSettings(undone));
    keepBytes(QStringLiteral("last-start.plwx"), mStartBytes, !differs.empty());
    keepBytes(QStringLiteral("last-undone.plwx"), undone, !differs.empty());
    RC_ASSERT(differs == std::string());
    // Exactly as many steps as were undone. If an earlier command had undone something, the
    // history holds further steps to redo, which do not belong to the end state.
    for (int i = 0; i < steps; ++i)
        undo.redo();
    settle();
    RC_ASSERT(difference(withoutPrintSettings(end), withoutPrintSettings(savedBytes())) == std::string());
}

// Checks that the texts of the project can be read back from the printed PDF. Texts that a reader
// cannot be expected to return are left out; the others are looked up word by word or, where the
// reading order is uncertain, letter by letter.
void EditingSession::checkPrinted(const QString& pdfPath)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    RC_ASSERT(pdf != nullptr);
    QString printed;
    for (int i = 0; i < pdf->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(i);
        // The pages are joined into one string, so a text is looked for in the whole print and not
        // on a particular page.
        for (const std::unique_ptr<Poppler::TextBox>& box : page->textList())
            printed += box->text();
    }
    printed = printed.normalized(QString::NormalizationForm_KC);
    const std::map<QChar, int> have = letters(printed);
    // A shirt transfer prints mirrored, its words read back to front.
    const bool mirrored = mDocument->printSettings().value(QStringLiteral("mirrored")).toBool();
    for (const std::shared_ptr<mw_Panel>& panel : mDocument->panels()) {
        // Texts whose boxes overlap may set lines at one height, which a PDF reader reads as one line,
        // the words of both mixed: those are held to their letters too.
        std::vector<QRectF> textBoxes;
        for (const std::shared_ptr<mw_Site>& site : panel->sites())
            if (auto* text = dynamic_cast<mw_SiteBodyText*>(site.get()); text && !text->hidden())
                textBoxes.push_back(text->placement()->bounds());
        const auto overlapsAnother = [&](const QRectF& box) {
            // More than one, because each box is in the list itself and intersects itself.
            return std::count_if(textBoxes.begin(), textBoxes.end(),
                                 [&](const QRectF& other) { return other.intersects(box); }) > 1;
        };
        for (const std::shared_ptr<mw_Site>& site : panel->sites()) {
            auto* text = dynamic_cast<mw_SiteBodyText*>(site.get());
            // A text that does not fit its box is printed only as far as it fits, so its words
            // cannot all be asked for.
            if (!text || text->hidden() || text->isOverflow() || text->isCalendarElement() ||
                !printsAsReadableText(*text))
                continue;
            // A text moved off its page prints only in part, or not at all; a turned one reaches as far as
            // its turned corners.
            QRectF upright = text->placement()->bounds();
            const QPointF centre = upright.center();
            // Turns the box about its own centre and takes the upright box around the result: one
            // of 100 by 20 turned by 90 degrees reaches 20 across and 100 down.
            upright = QTransform::fromTranslate(centre.x(), centre.y())
                          .rotate(text->placement()->rotationAngleInDegrees())
                          .translate(-centre.x(), -centre.y())
                          .mapRect(upright);
            const QRectF bounds = panel->transformRectToPanelFromLegacyPanel(upright);
            if (!panel->placement().contains(bounds))
                continue;
            // A PDF reader drops a letter printed exactly over the same letter (it takes it for bold), and
            // reads letters set one by one on an arc, right to left, mirrored, slanted or turned off the
            // page's axes in its own order: such texts are held to their letters, the others to their words.
            QString drawable = withoutPictographs(text->text());
            // Replaced by spaces and not removed, since removing them would join the letters on
            // either side into a word that was never printed.
            for (const QChar c : undrawable(*text))
                drawable.replace(c, QLatin1Char(' '));
            const QString whole = drawable.normalized(QString::NormalizationForm_KC);
            QString missing;
            // The distance to the nearest right angle decides. 270 degrees leaves 0 and 89.8
            // leaves 0.2, which both count as straight; 92 leaves 2 and is off the axis.
            const double turn = std::fmod(std::abs(text->placement()->rotationAngleInDegrees()), 90.0);
            const bool offAxis =
                std::min(turn, 90.0 - turn) > 0.5 || text->placement()->skewAngleInDegrees() != 0;
            if (mirrored || offAxis || text->placement()->placementType() != mw_Placement::kRectangleType ||
                whole.isRightToLeft() || overlapsAnother(text->placement()->bounds())) {
                // Only the presence of each letter is asked for, not how often it occurs, since
                // the reader may drop repeats.
                for (const auto& [letter, count] : letters(whole))
                    if (have.find(letter) == have.end())
                        missing += letter;
            } else {
                // Words of left-to-right alphabets; letters of other directions and scripts (a reader
                // spaces ideographs as it likes) are held one by one.
                for (const QString& word :
                     whole.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                    QString leftToRight;
                    for (const QChar c : word) {
                        const QChar::Script script = c.script();
                        const bool alphabetic =
                            script == QChar::Script_Common || script == QChar::Script_Latin ||
                            script == QChar::Script_Greek || script == QChar::Script_Cyrillic ||
                            script == QChar::Script_Inherited;
                        // A word can mix scripts. Its ideographs and right-to-left letters are
                        // checked singly here, and what remains is gathered and looked up as one
                        // word.
                        if (!alphabetic || c.direction() == QChar::DirR || c.direction() == QChar::DirAL) {
                            if (!have.count(c))
                                missing += c;
                        } else {
                            leftToRight += c;
                        }
                    }
                    // A word made only of such letters leaves nothing to look up, and an empty
                    // string is found in any text.
                    if (!printed.contains(leftToRight) && !brokenAcrossLines(printed, leftToRight))
                        missing += leftToRight + QLatin1Char(' ');
                }
            }
            // The two sides are equal only when nothing is missing. Building them as sentences
            // puts the missing letters and the whole text into the failure message.
            RC_ASSERT("missing \"" + missing.toStdString() + "\" of \"" + whole.toStdString() + "\"" ==
                      "missing \"\" of \"" + whole.toStdString() + "\"");
        }
    }
}

} // namespace sequence
