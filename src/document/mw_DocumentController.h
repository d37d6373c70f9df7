#pragma once

#include <functional>
#include <vector>

#include <QUrl>

#include "document/mw_ProjectChooser.h"
#include "foundation/cf_String.h"
#include "platform/DocumentController.h"

class mw_Document;

// The application's document controller: native project files open as themselves; every other file
// the program reads (legacy projects, the sibling product's documents) becomes a new untitled project,
// so that the foreign file is never written; the sibling product's documents are first converted into
// a temporary native file. It makes new blank projects of every project type, runs the template
// chooser and turns the chosen template into a new untitled project with its logo items. "New" shows
// the Welcome window. Main thread only.
class mw_DocumentController : public pf::DocumentController
{
    Q_OBJECT

public:
    // What "New" does: the application shows its Welcome window.
    using WelcomePresenter = std::function<void()>;

    explicit mw_DocumentController(pf::DocumentTypes types = pf::DocumentTypes::main(),
                                   pf::UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~mw_DocumentController() override;

    void setWelcomePresenter(WelcomePresenter presenter) { mWelcome = std::move(presenter); }
    // Not owned; null when the collections provide none.
    void setProjectChooser(mw_ProjectChooser* chooser) { mChooser = chooser; }

    // Whether documents of the type are written (the types this program edits).
    [[nodiscard]] bool isNativeType(const QString& typeName) const;
    // Native files open as documents of their own; anything else as a new untitled document.
    pf::Document* openDocument(const QUrl& url, pf::Document::Error* error) override;
    // A new untitled project with the file's content (sibling documents converted first); its
    // template is the file it was read from. Null, with `error` filled, when it cannot be read; null
    // with an empty error when the person cancelled a long read. The read's wait prepares the project's
    // window when `forWindow`.
    mw_Document* makeUntitledDocumentWithContentsOfUrl(const QUrl& url, pf::Document::Error* error,
                                                       bool forWindow);
    // Converts a sibling document into a native file: at the target with the native extension, or a
    // new file in the temporary folder. Empty (logged) on failure.
    [[nodiscard]] static QUrl convertSiblingDocument(const QUrl& target, const QUrl& source);

    // The project types a blank project can be made of (their model type codes).
    [[nodiscard]] static std::vector<OSType> blankProjectTypes();
    // A new untitled project of the type with the panels its description gives, windows shown; null
    // (logged) for a code that is no project type.
    mw_Document* newBlankDocument(OSType modelType);

    // "New": the Welcome window instead of an empty document.
    void runNewDocument();
    void runChooseBlankTemplate();
    // Item titles show in designer mode only.
    void runChoosePredesignedTemplate();
    void showChooseProjectForCollection(mw_ProjectChooser::Collection collection, bool showTitles);
    // The chooser's "open": a new untitled project from the selected template, with the logo items
    // outside designer mode, its window shown; the chooser hides. Null when nothing opened (the
    // chooser then stays).
    mw_Document* openChooseProjectSelectedItem(mw_ProjectChooser* sender);
    // The chooser's selection changed: its template is read ahead, as the first click of a double click
    // selects what the second opens.
    void chooseProjectSelectionChanged(mw_ProjectChooser* sender);

signals:
    // A new untitled project's window has been shown (a new calendar then asks for its month).
    void windowDidFinishShowForNewUntitledDocument(mw_Document* document);

private:
    mw_Document* addUntitled(std::unique_ptr<mw_Document> document);

    WelcomePresenter mWelcome;
    mw_ProjectChooser* mChooser = nullptr;
};
