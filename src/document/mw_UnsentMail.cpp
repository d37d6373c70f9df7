/*
 * Copies files into a folder the user picks, after a confirmation that gives the reason, and
 * returns the paths written. A refusal at either question, an empty file list or no installed
 * interaction gives an empty result. Files already in the folder are kept, as a clashing name gets
 * a number, and the first failed copy ends the run.
 */
#include "document/mw_UnsentMail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "platform/DocumentInteraction.h"
#include "platform/MailComposer.h"

namespace mw_UnsentMail {

namespace {

// `name` in `folder`, with " 2", " 3" ... before the extension while a file of that name is there.
QString freePath(const QDir& folder, const QString& name)
{
    // Only the last extension is split off: a taken "report.tar.gz" becomes "report.tar 2.gz", and
    // "notes" becomes "notes 2".
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString path = folder.filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 %2%3").arg(info.completeBaseName()).arg(n).arg(suffix));
    return path;
}

} // namespace

QString reason(const Offer& offer, std::optional<bool> mailProgram)
{
    // An unknown mail program (nullopt) counts as none, so notTaken is used only on a definite
    // true and when it has text.
    return mailProgram.value_or(false) && !offer.notTaken.isEmpty() ? offer.notTaken : offer.informative;
}

QStringList offerToSave(mw_Document& document, const QStringList& files, const Offer& offer)
{
    QStringList saved;
    pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed();
    if (!interaction || files.isEmpty())
        return saved;
    if (!interaction->confirm(&document, offer.message, reason(offer, pf::MailComposer::knownMailProgram()),
                              offer.saveButton, QCoreApplication::translate("mw_UnsentMail", "Cancel")))
        return saved;
    const QString chosen =
        interaction->askFolder(&document, offer.folderTitle, pf::FileDialogFolders::folder(offer.folderKind));
    if (chosen.isEmpty())
        return saved;
    pf::FileDialogFolders::remember(offer.folderKind, chosen);
    const QDir folder(chosen);
    for (const QString& file : files) {
        // Looked up right before each copy, so two sources named "a.pdf" end as "a.pdf" and "a
        // 2.pdf".
        const QString target = freePath(folder, QFileInfo(file).fileName());
        QFile source(file);
        if (!source.copy(target)) {
            CReportError::ReportError(__FILE__, __LINE__);
            interaction->showAlert(
                &document, pf::DocumentInteraction::AlertStyle::Warning,
                QCoreApplication::translate("mw_UnsentMail", "The files could not be saved in “%1”.")
                    .arg(folder.dirName()),
                source.errorString());
            // Copies already made stay and are returned; later files are not tried.
            break;
        }
        saved.append(target);
    }
    return saved;
}

} // namespace mw_UnsentMail
