/*
 * Decides whether a file opens as itself or as a new untitled project, and makes projects from
 * templates and blank model types. Foreign files and templates pass through
 * makeUntitledDocumentWithContentsOfUrl, which converts a sibling document first, reads the
 * content and ends in addUntitled; a blank project gets its model from the registry and ends there
 * too. The welcome callback and the chooser have to be set before the commands that show them,
 * which otherwise just report an error. Selecting a template starts a read ahead for the file that
 * opening it will ask for.
 */
#include "document/mw_DocumentController.h"

#include <QFileInfo>
#include <QTimer>

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_UniformTypeId.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/corvane/cxd_Conversion.h"
#include "platform/DocumentInteraction.h"
#include "platform/TypeIdentifiers.h"
#include "platform/UndoRegistrationDisabled.h"

namespace {

// How long the chooser is on screen before its project's window is built ahead: after its first
// pictures, well before a person's double click.
constexpr int kPrepareWindowAfterChooserMs = 100;

uint32_t registryFlags()
{
    return PreferencesDefaultsKeysCPP::GetDesignerMode() ? 1u : 0u;
}

// Both the suffix and the looked-up type must agree. A suffix in other letter case still matches,
// while a file whose type cannot be found is no sibling document.
bool isSiblingDocument(const QUrl& url)
{
    const QString sibling = QString::fromLatin1(cf_UniformTypeId::kUTTypeCorvaneV1XML);
    // Only a file named as one is taken for one; the look-up of its content is for those alone.
    if (QFileInfo(url.toLocalFile())
            .suffix()
            .compare(pf::TypeIdentifiers::preferredExtension(sibling), Qt::CaseInsensitive) != 0)
        return false;
    const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(url);
    return type && cf_UniformTypeId::TypeEqual(*type, sibling);
}

} // namespace

mw_DocumentController::mw_DocumentController(pf::DocumentTypes types, pf::UserDefaults* defaults,
                                             QObject* parent)
    : pf::DocumentController(std::move(types), defaults, parent)
{
    // The first function makes an empty document, the second gives the reader for a file. The
    // reader ignores the type name, as both are registered for the default type alone.
    registerFactory(
        defaultType(), [] { return std::make_unique<mw_Document>(); },
        [](const QUrl& url, const QString&) { return mw_Document::projectReader(url); });
}

mw_DocumentController::~mw_DocumentController() = default;

bool mw_DocumentController::isNativeType(const QString& typeName) const
{
    // An unknown type name has no entry and counts as not native, which sends such a file down the
    // untitled path in openDocument.
    const pf::DocumentType* type = documentTypes().type(typeName);
    return type && type->isEditor();
}

pf::Document* mw_DocumentController::openDocument(const QUrl& url, pf::Document::Error* error)
{
    // A file that is already open gives back its document before anything is read, so it does not
    // open twice.
    if (pf::Document* open = documentForUrl(url))
        return open;
    const QString type = documentTypes().typeForUrl(url);
    // The sibling test is needed beside the type test: a sibling document must be converted even
    // if its type is listed as editable.
    if (isNativeType(type) && !isSiblingDocument(url))
        return pf::DocumentController::openDocument(url, error);
    mw_Document* document = makeUntitledDocumentWithContentsOfUrl(url, error, opensWindows());
    // Noted only after success, and with the file the person picked, not the temporary one a
    // conversion may have made.
    if (document)
        noteNewRecentDocumentUrl(url);
    return document;
}

mw_Document* mw_DocumentController::addUntitled(std::unique_ptr<mw_Document> document)
{
    // Type and number are set before the document is handed over, so it is complete when the
    // controller takes ownership. The returned pointer is not owned by the caller, and the cast
    // relies on addDocument returning the document it was given.
    document->setFileType(defaultType());
    document->setUntitledNumber(nextUntitledNumber());
    return static_cast<mw_Document*>(addDocument(std::move(document)));
}

mw_Document* mw_DocumentController::makeUntitledDocumentWithContentsOfUrl(const QUrl& url,
                                                                          pf::Document::Error* error,
                                                                          bool forWindow)
{
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const auto fail = [&](const QString& reason) -> mw_Document* {
        CReportError::ReportError(reason, __FILE__, __LINE__);
        if (error)
            *error = {tr("The document “%1” could not be opened.").arg(name), reason};
        return nullptr;
    };
    if (url.isEmpty() || !url.isLocalFile())
        return fail(tr("Only files on this computer can be opened."));
    // From here on the content may come from a converted file, while the error texts keep the name
    // of the file that was asked for.
    QUrl contents = url;
    if (isSiblingDocument(url)) {
        // An empty target asks for a new file in the temporary folder, so nothing is written
        // beside the source.
        contents = convertSiblingDocument(QUrl(), url);
        if (contents.isEmpty())
            return fail(tr("The document could not be converted into a Plumewick project."));
    }
    auto document = std::make_unique<mw_Document>();
    pf::Document::Error failure;
    bool cancelled = false;
    std::unique_ptr<pf::Document::Contents> read =
        readContents(*document, contents, defaultType(), &failure, &cancelled, forWindow);
    // Tested before the missing content, because a cancelled read is no failure: the error is
    // cleared, and openChooseProjectSelectedItem takes the empty message as the sign to show no
    // alert.
    if (cancelled) {
        if (error)
            *error = {};
        return nullptr;
    }
    // Reading and taking over the content share one failure record, so the reason given below
    // comes from whichever of the two failed. The file is read as the default type whatever its
    // own type was.
    if (!read || !document->readFromContents(std::move(read), contents, defaultType(), &failure)) {
        if (error)
            *error = {tr("The document “%1” could not be opened.").arg(name), failure.reason};
        CReportError::ReportError(failure.reason, __FILE__, __LINE__);
        return nullptr;
    }
    return addUntitled(std::move(document));
}

QUrl mw_DocumentController::convertSiblingDocument(const QUrl& target, const QUrl& source)
{
    if (source.isEmpty() || !isSiblingDocument(source)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return cxd_Conversion::ConvertToNativeFile(source, target, registryFlags());
}

std::vector<OSType> mw_DocumentController::blankProjectTypes()
{
    return dm_MWModelRegistry::TheRegistry().GetModelTypes();
}

mw_Document* mw_DocumentController::newBlankDocument(OSType modelType)
{
    std::unique_ptr<dm_MWModel> model = dm_MWModelRegistry::TheRegistry().MakeModel(modelType, 2, QString());
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    auto document = std::make_unique<mw_Document>();
    // The model goes in before the document is registered and before its windows are built, so
    // neither meets a document without one.
    document->setMwModel(std::move(model), QString());
    mw_Document* added = addUntitled(std::move(document));
    added->makeWindowControllers();
    added->showWindows();
    // Sent last, so that whoever listens finds the window already on screen.
    emit windowDidFinishShowForNewUntitledDocument(added);
    return added;
}

void mw_DocumentController::runNewDocument()
{
    if (mWelcome)
        mWelcome();
    else
        CReportError::ReportError(__FILE__, __LINE__);
}

void mw_DocumentController::runChooseBlankTemplate()
{
    showChooseProjectForCollection(mw_ProjectChooser::Collection::Blanks, true);
}

void mw_DocumentController::runChoosePredesignedTemplate()
{
    showChooseProjectForCollection(mw_ProjectChooser::Collection::Predesigned,
                                   PreferencesDefaultsKeysCPP::GetDesignerMode());
}

void mw_DocumentController::showChooseProjectForCollection(mw_ProjectChooser::Collection collection,
                                                           bool showTitles)
{
    if (!mChooser) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Collection and titles are set before the window is shown, so it does not appear with those
    // of an earlier call.
    mChooser->setRootCollection(collection);
    mChooser->setShowItemTitles(showTitles);
    mChooser->showWindow();
    // What the chooser leads to is a project's window: it is built while the person looks.
    QTimer::singleShot(kPrepareWindowAfterChooserMs, this, &mw_Document::prepareWindowAhead);
}

void mw_DocumentController::chooseProjectSelectionChanged(mw_ProjectChooser* sender)
{
    const QUrl item = sender ? sender->selectedItemUrl() : QUrl();
    // A sibling document is left out because opening it reads the converted file, which does not
    // exist yet. An empty selection is not a local file either, so it also drops what was read
    // ahead.
    if (item.isLocalFile() && !isSiblingDocument(item))
        readAhead(item, defaultType());
    else
        dropReadAhead();
}

mw_Document* mw_DocumentController::openChooseProjectSelectedItem(mw_ProjectChooser* sender)
{
    const QUrl item = sender ? sender->selectedItemUrl() : QUrl();
    if (item.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    pf::Document::Error error;
    mw_Document* document = makeUntitledDocumentWithContentsOfUrl(item, &error, true);
    if (!document) {
        if (error.message.isEmpty())
            return nullptr; // cancelled
        // Without an installed interaction no alert appears, and the null result is the only sign
        // of the failure to the caller.
        if (pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed())
            interaction->showAlert(nullptr, pf::DocumentInteraction::AlertStyle::Critical, error.message,
                                   error.reason);
        return nullptr;
    }
    // The logo and the date go in before the windows are made, so the first picture already has
    // them.
    if (!PreferencesDefaultsKeysCPP::GetDesignerMode())
        document->insertLogoToBackFace();
    if (document->isCalendar()) {
        // Undo registration is off until the end of this block, so a new calendar does not start
        // with an undo step the person never made.
        const pf::UndoRegistrationDisabled quiet(document->undoManager());
        document->setCalendarDate(QDate::currentDate());
    }
    document->makeWindowControllers();
    document->showWindows();
    emit windowDidFinishShowForNewUntitledDocument(document);
    // Reached only on success, so a failed or cancelled opening leaves the chooser up for another
    // choice. The sender cannot be null here, since a null one gave an empty URL and returned
    // above.
    sender->hideChooseProject();
    return document;
}
