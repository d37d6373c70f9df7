/*
 * Puts the questions about documents to the person as dialogs that block in exec() until they are
 * answered, then turns the outcome into a plain value. A dismissed dialog comes back as Cancel,
 * false or an empty result, so callers need no separate error path. The save and open dialogs
 * build their filters from the document types held here and report an accepted choice to
 * FileDialogFolders under the Documents kind, which is also where they get their starting folder.
 * Long work is handed on to WorkWithProgress.
 */
#include "widgets/WidgetDocumentInteraction.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Document.h"
#include "widgets/DialogParent.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/WorkWithProgress.h"

namespace pf {

namespace {

// Over the document's window, when it has one.
QWidget* parentFor(const Document* document = nullptr)
{
    // Without a document, or with one that has no window, dialogParent gets null and settles the
    // parent itself.
    return dialogParent(document ? document->windowForSheet() : nullptr);
}

// Looks every text up under one fixed context; translations filed under another context name would
// not be found.
QString tr(const char* text)
{
    return QApplication::translate("pf::WidgetDocumentInteraction", text);
}

} // namespace

WidgetDocumentInteraction::WidgetDocumentInteraction(const DocumentTypes& types) : mTypes(types) {}

DocumentInteraction::SaveChangesAnswer WidgetDocumentInteraction::askSaveChanges(const Document& document)
{
    QMessageBox box(
        QMessageBox::Warning, QString(),
        tr("Do you want to save the changes you made in the document “%1”?").arg(document.displayName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parentFor(&document));
    box.setInformativeText(tr("Your changes will be lost if you don't save them."));
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Discard)->setText(tr("Don't Save"));
    // Escape and the close button count as Cancel, because the box has a Cancel button, so
    // dismissing the question never discards changes.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return SaveChangesAnswer::DontSave;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

// A type named Text with the extensions txt and md gives "Text (*.txt *.md)". An unknown type, or
// one without extensions, gives back the bare type name, with no pattern.
QString WidgetDocumentInteraction::nameFilter(const QString& typeName) const
{
    const DocumentType* type = mTypes.type(typeName);
    if (!type || type->extensions.isEmpty())
        return typeName;
    QStringList patterns;
    for (const QString& extension : type->extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("%1 (%2)").arg(type->name, patterns.join(u' '));
}

// `chosenType` carries the current type in and the picked one out. It may be null, and it keeps
// its value when the dialog is cancelled.
QUrl WidgetDocumentInteraction::askSaveLocation(const Document& document, const QString& suggestedFileName,
                                                const QStringList& types, QString* chosenType)
{
    QFileDialog dialog(parentFor(&document), tr("Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A document that has no file yet passes an empty folder, which leaves the choice to
    // FileDialogFolders.
    dialog.setDirectory(FileDialogFolders::saveFolderFor(
        document.fileUrl().isEmpty() ? QString() : QFileInfo(document.fileUrl().toLocalFile()).absolutePath(),
        FileDialogFolders::Kind::Documents));
    dialog.selectFile(suggestedFileName);
    // One filter per type in the same order: the index of a filter is used below as the index of
    // its type, so neither list may be sorted or thinned out alone.
    QStringList filters;
    for (const QString& type : types)
        filters.append(nameFilter(type));
    dialog.setNameFilters(filters);
    // -1 when the caller gave no type or one that is not in the list. The dialog then keeps its
    // own initial filter, and the suffix comes from the first type, or from an empty name when
    // `types` is empty.
    const qsizetype current = chosenType ? types.indexOf(*chosenType) : -1;
    if (current >= 0)
        dialog.selectNameFilter(filters[current]);
    // The type's extension is added when the name has none; replacing a file is confirmed here.
    dialog.setDefaultSuffix(mTypes.preferredExtension(current >= 0 ? types[current] : types.value(0)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    // The dialog reports its filter as text, so it is matched against the list to get back to the
    // type name. Without a match the caller's type stays as it was.
    const qsizetype picked = filters.indexOf(dialog.selectedNameFilter());
    if (chosenType && picked >= 0)
        *chosenType = types[picked];
    const QUrl chosen = dialog.selectedUrls().front();
    // Reached only after an accepted dialog, so cancelling leaves the remembered folder alone.
    FileDialogFolders::remember(FileDialogFolders::Kind::Documents, chosen.toLocalFile());
    return chosen;
}

// Collects the patterns of all types while building the filter of each. Types with the extensions
// txt and md give "All Documents (*.txt *.md)", followed by one filter per type. A type mTypes
// does not know adds a filter but no pattern.
QList<QUrl> WidgetDocumentInteraction::askOpenLocations(const QStringList& types)
{
    QStringList patterns;
    QStringList filters;
    for (const QString& typeName : types) {
        filters.append(nameFilter(typeName));
        if (const DocumentType* type = mTypes.type(typeName))
            for (const QString& extension : type->extensions)
                patterns.append(QStringLiteral("*.") + extension);
    }
    // Put first because the dialog starts with its first filter, so files of all the types show
    // without a choice.
    filters.prepend(tr("All Documents (%1)").arg(patterns.join(u' ')));
    QFileDialog dialog(parentFor(), tr("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    dialog.setDirectory(FileDialogFolders::folder(FileDialogFolders::Kind::Documents));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    // One entry is enough even when several files were picked, since the dialog selects them from
    // one folder.
    FileDialogFolders::remember(FileDialogFolders::Kind::Documents,
                                dialog.selectedUrls().front().toLocalFile());
    return dialog.selectedUrls();
}

bool WidgetDocumentInteraction::confirm(const Document* document, const QString& message,
                                        const QString& informative, const QString& acceptButton,
                                        const QString& rejectButton)
{
    // Created without standard buttons, because both buttons carry the caller's texts, or OK and
    // Cancel when those are empty.
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, parentFor(document));
    box.setInformativeText(informative);
    QPushButton* accept =
        box.addButton(acceptButton.isEmpty() ? tr("OK") : acceptButton, QMessageBox::AcceptRole);
    box.addButton(rejectButton.isEmpty() ? tr("Cancel") : rejectButton, QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.exec();
    // Compared by pointer, as added buttons have no standard code to test. Escape triggers the
    // only reject button and so gives false.
    return box.clickedButton() == accept;
}

void WidgetDocumentInteraction::showAlert(const Document* document, AlertStyle style, const QString& message,
                                          const QString& informative)
{
    // Any style other than Critical gets the warning icon.
    QMessageBox box(style == AlertStyle::Critical ? QMessageBox::Critical : QMessageBox::Warning, QString(),
                    message, QMessageBox::Ok, parentFor(document));
    box.setInformativeText(informative);
    box.exec();
}

// Returns a local path, not a URL, and an empty string when cancelled.
QString WidgetDocumentInteraction::askFolder(const Document* document, const QString& title,
                                             const QString& startFolder)
{
    QFileDialog dialog(parentFor(document), title, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Takes effect only in Directory mode, so it goes with the mode set above.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool WidgetDocumentInteraction::runWithProgress(const QString& label, const BackgroundWork& work,
                                                const QList<std::function<void()>>& steps,
                                                const std::function<void()>& meanwhile)
{
    // There is no document to go by here, so the parent is the one used for none, and the window
    // is titled with the application's name. False means the person cancelled.
    return WorkWithProgress::run(parentFor(), QApplication::applicationName(), label, work, steps, meanwhile);
}

} // namespace pf
