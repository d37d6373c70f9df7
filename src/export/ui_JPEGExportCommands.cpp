#include "export/ui_JPEGExportCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_UnsentMail.h"
#include "export/ui_JPEGPreviewOperator.h"
#include "export/ui_JPEGSettingssController.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModel.h"
#include "widgets/FileDialogFolders.h"

namespace ui_JPEGExportCommands {

namespace {

using pf::FileDialogFolders::Kind;

QString tr(const char* text)
{
    return QCoreApplication::translate("ui_JPEGExportCommands", text);
}

QWidget* windowOf(const mw_Document& document)
{
    return qobject_cast<QWidget*>(document.windowForSheet());
}

} // namespace

bool mailPanels(mw_Document& document)
{
    if (!document.commitEditing())
        return false;
    const auto& mailFiles = pf::service<mw_DocumentCommands::MailFiles>();
    bool mailed = false;
    QStringList pictures;
    ui_JPEGPreviewOperator exporter;
    exporter.setFitsPanelProportions(true);
    exporter.setMailer([&](const QStringList& attachments) {
        pictures = attachments;
        mailed = !attachments.isEmpty() && mailFiles && mailFiles(attachments);
        return mailed;
    });
    exporter.saveImageWithSettings(js_JPEGSettings::settings(), document.modelToDraw(), QUrl());
    if (mailed)
        mw_DocumentCommands::recordEvent(mw_DocumentCommands::kMailedEvent);
    else if (!pictures.isEmpty())
        offerToSavePictures(document, pictures);
    return mailed;
}

QStringList offerToSavePictures(mw_Document& document, const QStringList& pictures)
{
    return mw_UnsentMail::offerToSave(
        document, pictures,
        {tr("The pictures could not be sent by mail."),
         tr("No mail program is set up on this computer. You can save the pictures in a folder and attach "
            "them to a message yourself."),
         tr("The mail program did not take the message. You can save the pictures in a folder and attach "
            "them to a message yourself."),
         tr("Save Pictures…"), tr("Choose a Folder for the Pictures"), Kind::Pictures});
}

void savePanels(mw_Document& document)
{
    if (!document.commitEditing())
        return;
    const dm_DrawableModel model = document.modelToDraw();
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    QWidget* window = windowOf(document);
    const QString path = pf::FileDialogFolders::chooseSaveFile(
        window, tr("Save as JPEG"), Kind::Pictures, tr("JPEG pictures (*.jpg *.jpeg)"), QStringLiteral("jpg"),
        QFileInfo(document.displayName()).completeBaseName() + QStringLiteral(".jpg"));
    if (path.isEmpty())
        return;

    ui_JPEGSettingssController options(model, window);
    options.setSaveAsPath(QUrl::fromLocalFile(path));
    options.runModalWithSettings(ui_JPEGPreviewOperator::settingsFittedToPanel(
        js_JPEGSettings::settings(), model.get(), model->GetCurrentPanelIndex()));
}

} // namespace ui_JPEGExportCommands
