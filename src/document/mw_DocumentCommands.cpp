/*
 * Builds a document's first print settings, makes a file name out of a layout name, and sends a
 * project by mail. The mail command is a chain in which a failed step ends the command with false:
 * open edits are committed, a copy is written into the temporary folder, and its path goes to the
 * mail service. The layers above are reached through services looked up at the moment of use, so
 * an installed replacement takes effect at the next call.
 */
#include "document/mw_DocumentCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "document/mw_Document.h"
#include "document/mw_UnsentMail.h"
#include "foundation/CReportError.h"
#include "foundation/cf_FileManager.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "platform/MailComposer.h"

namespace mw_DocumentCommands {

namespace {

constexpr int kMaximumNameLength = 200;

QVariantMap range(uint32_t length)
{
    return {{QStringLiteral("location"), 0}, {QStringLiteral("length"), length}};
}

// Takes the caller's line, so that the report points at the command that lacked its service and
// not at this helper.
bool missing(const auto& service, int line)
{
    if (service)
        return false;
    CReportError::ReportError(QStringLiteral("The service this command needs is not installed"), __FILE__,
                              line);
    return true;
}

} // namespace

void recordEvent(int identifier, const QString& message)
{
    // Without a recorder the event is dropped and nothing is reported, so commands may call this
    // unconditionally.
    if (const auto& record = pf::service<RecordEvent>())
        record(kUsageEventType, identifier, message);
}

MailFiles::Type MailFiles::initial()
{
    return [](const QStringList& files) { return pf::MailComposer::composeWithAttachments(files); };
}

QVariantMap initialPrintSettings(const mw_Document& document)
{
    const dm_MWModel* model = document.mwModel();
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // The defaults go in first because insert() replaces: where a key below also occurs in them,
    // the value from the model or the label sheet wins.
    QVariantMap settings =
        pf::service<DefaultPrintSettings>() ? pf::service<DefaultPrintSettings>()() : QVariantMap();
    const uint16_t flags = model->GetDefaultPrintingFlags();
    const auto panel = document.currentPanel();
    // Without a current panel the row and column counts come from a default-constructed layout.
    const mw_LabelLayout labels = panel ? panel->labelLayout() : mw_LabelLayout();
    // Bit 0x80 turns scaling off unless 0x04 is set too: flags 0x00 give true, 0x80 false, 0x84
    // true.
    settings.insert(QStringLiteral("scaleToFitPage"), (flags & 0x80) == 0 || (flags & 0x04) != 0);
    // Either of the bits 0x10 and 0x20 is enough to turn rotation off.
    settings.insert(QStringLiteral("autorotateToFitPage"), (flags & 0x30) == 0);
    settings.insert(QStringLiteral("mirrored"), (flags & 0x1000) != 0);
    settings.insert(QStringLiteral("canModifyMargins"), true);
    settings.insert(QStringLiteral("useCustomRange"), false);
    settings.insert(QStringLiteral("overlap"), 0.0);
    settings.insert(QStringLiteral("canOverlap"), model->CanOverlap());
    // The chosen and the available range start out equal, so the whole sheet is selected until
    // other settings are stored.
    for (const char* key : {"rowRange", "availableRowRange"})
        settings.insert(QLatin1StringView(key), range(labels.numberDown()));
    for (const char* key : {"columnRange", "availableColumnRange"})
        settings.insert(QLatin1StringView(key), range(labels.numberAcross()));
    return settings;
}

QString emailFileName(const QString& layoutName, const QString& extension)
{
    // With the extension "x", the layout name "..a/b. " first becomes "..a_b. ", then loses the
    // dots and the space at its ends and comes out as "a_b.x".
    QString name;
    for (const QChar c : layoutName) {
        const bool unsafe = c == u'/' || c == u'\\' || c == u'"' || c == u'\'' || c == u'`' || c == u':' ||
                            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                            c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        name += unsafe ? u'_' : c;
    }
    // No hidden files, no "." or "..": dots and spaces at either end go.
    while (!name.isEmpty() && (name.front() == u'.' || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    // The limit counts the UTF-16 units of the name alone; the point and the extension come on top
    // of it.
    name.truncate(kMaximumNameLength);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return extension.isEmpty() ? name : name + u'.' + extension;
}

bool runSendViaEmailDocument(mw_Document& document)
{
    const auto fail = [](int line) {
        CReportError::ReportError(__FILE__, line);
        return false;
    };
    // Text still in an open editor would be absent from the copy, so this comes before the
    // writing. A refusal ends the command without a report from here.
    if (!document.commitEditing())
        return false;
    const QString extension = document.documentTypes().preferredExtension(document.fileType());
    if (extension.isEmpty())
        return fail(__LINE__);
    const dm_MWModel* model = document.mwModel();
    const HORef<const SPanel> panel =
        model ? model->GetPanel(model->GetCurrentPanelIndex()) : HORef<const SPanel>();
    if (!panel)
        return fail(__LINE__);
    const cf_FileManager& files = cf_FileManager::Instance();
    const QUrl folder = files.GetTemporaryDirectoryURL();
    if (folder.isEmpty())
        return fail(__LINE__);
    const QString name = emailFileName(panel->GetLayoutName(), extension);
    const QString path = QDir(folder.toLocalFile()).filePath(name);
    // The name is one plain component, so the file lies directly in the temporary folder.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) !=
        QDir::cleanPath(QDir(folder.toLocalFile()).absolutePath()))
        return fail(__LINE__);
    const QUrl target = QUrl::fromLocalFile(path);
    // The copy stays in the folder after the command returns, so mailing a layout of the same name
    // again meets the earlier file here. If that file cannot be removed, nothing is written.
    if (files.IsExist(target) && !files.Delete(target))
        return fail(__LINE__);
    if (!document.writeCopyToUrl(target, 0))
        return fail(__LINE__);
    if (missing(pf::service<MailFiles>(), __LINE__))
        return fail(__LINE__);
    // False means the message was not taken over. The copy already written is then what the person
    // is offered to save, and the result stays false whatever they choose.
    if (!pf::service<MailFiles>()({path})) {
        const auto text = [](const char* source) {
            return QCoreApplication::translate("mw_DocumentCommands", source);
        };
        mw_UnsentMail::offerToSave(
            document, {path},
            {text("The project could not be sent by mail."),
             text("No mail program is set up on this computer. You can save the project in a folder and "
                  "attach it to a message yourself."),
             text("The mail program did not take the message. You can save the project in a folder and "
                  "attach it to a message yourself."),
             text("Save Project…"), text("Choose a Folder for the Project"),
             pf::FileDialogFolders::Kind::Documents});
        return fail(__LINE__);
    }
    recordEvent(kMailedEvent, QStringLiteral("email the content of the document"));
    return true;
}

} // namespace mw_DocumentCommands
