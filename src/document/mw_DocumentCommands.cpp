#include "document/mw_DocumentCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "document/mw_Document.h"
#include "document/mw_UnsentMail.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_FileManager.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelPhotoCard.h"
#include "model/dm_MWModelPostcard.h"
#include "platform/MailComposer.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace mw_DocumentCommands {

namespace {

constexpr uint32_t kCardMasks[] = {4, 16, 1024};
constexpr uint32_t kZeroMarginMasks[] = {4, 16, 128, 1024, 2048, 4096, 131072};
constexpr int kMaximumNameLength = 200;

bool contains(const auto& values, uint32_t value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

QVariantMap range(uint32_t length)
{
    return {{QStringLiteral("location"), 0}, {QStringLiteral("length"), length}};
}

void record(int identifier, const QString& message = QString())
{
    if (pf::service<RecordEvent>())
        pf::service<RecordEvent>()(kUsageEventType, identifier, message);
}

bool missing(const auto& service, int line)
{
    if (service)
        return false;
    CReportError::ReportError(QStringLiteral("The service this command needs is not installed"), __FILE__,
                              line);
    return true;
}

} // namespace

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
    QVariantMap settings =
        pf::service<DefaultPrintSettings>() ? pf::service<DefaultPrintSettings>()() : QVariantMap();
    const uint16_t flags = model->GetDefaultPrintingFlags();
    const auto panel = document.currentPanel();
    const mw_LabelLayout labels = panel ? panel->labelLayout() : mw_LabelLayout();
    settings.insert(QStringLiteral("scaleToFitPage"), (flags & 0x80) == 0 || (flags & 0x04) != 0);
    settings.insert(QStringLiteral("autorotateToFitPage"), (flags & 0x30) == 0);
    settings.insert(QStringLiteral("mirrored"), (flags & 0x1000) != 0);
    settings.insert(QStringLiteral("canModifyMargins"), true);
    settings.insert(QStringLiteral("useCustomRange"), false);
    settings.insert(QStringLiteral("overlap"), 0.0);
    settings.insert(QStringLiteral("canOverlap"), model->CanOverlap());
    for (const char* key : {"rowRange", "availableRowRange"})
        settings.insert(QLatin1StringView(key), range(labels.numberDown()));
    for (const char* key : {"columnRange", "availableColumnRange"})
        settings.insert(QLatin1StringView(key), range(labels.numberAcross()));
    return settings;
}

bool usesPrinterMinimumMargins(uint32_t mask)
{
    return !contains(kZeroMarginMasks, mask);
}

bool shouldShowCardPrintTip(const mw_Document& document)
{
    const dm_MWModel* model = document.mwModel();
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const bool wanted = !pf::service<WantsCardPrintTip>() || pf::service<WantsCardPrintTip>()();
    return contains(kCardMasks, model->GetMask()) && wanted;
}

void printDocument(mw_Document& document)
{
    record(kPrintedEvent);
    if (missing(pf::service<Print>(), __LINE__))
        return;
    const auto print = [&document] { pf::service<Print>()(document); };
    if (shouldShowCardPrintTip(document) && pf::service<ShowCardPrintTip>())
        pf::service<ShowCardPrintTip>()(document, print);
    else
        print();
}

QString documentSetupDialogName(const mw_Document& document, bool presetsExist)
{
    const dm_MWModel* model = document.mwModel();
    if (dynamic_cast<const dm_MWModelGreeting*>(model))
        return PreferencesDefaultsKeysCPP::GetDesignerMode() ? QStringLiteral("ds_CardFoldAndDimensions")
                                                             : QStringLiteral("ds_CardFold");
    if (dynamic_cast<const dm_MWModelLabel*>(model) || dynamic_cast<const dm_MWModelPostcard*>(model) ||
        dynamic_cast<const dm_MWModelPhotoCard*>(model))
        return presetsExist ? QStringLiteral("ds_PresetLabelDimensions")
                            : QStringLiteral("ds_LabelDimensions");
    return presetsExist ? QStringLiteral("ds_PresetDimensions") : QStringLiteral("ds_Dimensions");
}

void runDocumentSetup(mw_Document& document, bool presetsExist)
{
    if (missing(pf::service<RunDocumentSettings>(), __LINE__))
        return;
    pf::service<RunDocumentSettings>()(document, documentSetupDialogName(document, presetsExist),
                                       document.documentSettings(),
                                       [&document](int code, const QVariantMap& settings) {
                                           documentSettingsDidEnd(document, code, settings);
                                       });
}

void runDocumentSetup(mw_Document& document)
{
    const QVariantList presets =
        document.documentSettings().value(QLatin1String(mw_Document::kPresetSettingsKey)).toList();
    runDocumentSetup(document, !presets.isEmpty());
}

void documentSettingsDidEnd(mw_Document& document, int returnCode, const QVariantMap& settings)
{
    if (returnCode != 1)
        return;
    document.setDocumentSettings(settings);
    if (pf::UndoManager* undo = document.undoManager())
        undo->setActionName(pf::StringTable::commandName("Document Settings"));
}

void runMailMergeAssistant(mw_Document& document)
{
    if (!missing(pf::service<RunMergeWizard>(), __LINE__))
        pf::service<RunMergeWizard>()(document);
}

void editMinimonthStyleSuite(mw_Document& document)
{
    const QVariantMap style = document.calendarStyleSuiteForElementType(
        QLatin1StringView(dm_MWModelCalendar::kElementMiniMonthCell));
    if (style.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (missing(pf::service<EditMiniMonthStyle>(), __LINE__))
        return;
    pf::service<EditMiniMonthStyle>()(document, style, [&document](int code, const QVariantMap& edited) {
        minimonthStyleEditorDidEnd(document, code, edited);
    });
}

void minimonthStyleEditorDidEnd(mw_Document& document, int returnCode, const QVariantMap& style)
{
    if (returnCode != 1)
        return;
    document.setCalendarStyleSuite(style, QLatin1StringView(dm_MWModelCalendar::kElementMiniMonthCell));
    if (pf::UndoManager* undo = document.undoManager())
        undo->setActionName(pf::StringTable::commandName("Calendar Style"));
}

bool runSendViaEmailJPEG(mw_Document& document)
{
    if (missing(pf::service<MailPanelsAsJpeg>(), __LINE__) || !pf::service<MailPanelsAsJpeg>()(document))
        return false;
    record(kMailedEvent);
    return true;
}

void runSaveAsJPEG(mw_Document& document)
{
    if (!missing(pf::service<SavePanelsAsJpeg>(), __LINE__))
        pf::service<SavePanelsAsJpeg>()(document);
}

QString emailFileName(const QString& layoutName, const QString& extension)
{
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
    if (files.IsExist(target) && !files.Delete(target))
        return fail(__LINE__);
    if (!document.writeCopyToUrl(target, 0))
        return fail(__LINE__);
    if (missing(pf::service<MailFiles>(), __LINE__))
        return fail(__LINE__);
    if (!pf::service<MailFiles>()({path})) {
        const auto text = [](const char* source) {
            return QCoreApplication::translate("mw_DocumentCommands", source);
        };
        mw_UnsentMail::offerToSave(
            document, {path},
            {text("The project could not be sent by mail."),
             text("No mail program is set up on this computer. You can save the project in a folder and "
                  "attach it to a message yourself."),
             text("Save Project…"), text("Choose a Folder for the Project"),
             pf::FileDialogFolders::Kind::Documents});
        return fail(__LINE__);
    }
    record(kMailedEvent, QStringLiteral("email the content of the document"));
    return true;
}

} // namespace mw_DocumentCommands
