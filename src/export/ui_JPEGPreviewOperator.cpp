#include "export/ui_JPEGPreviewOperator.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>

#include "document/mw_Panel.h"
#include "export/js_JPEGWriter.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/sendmail.h"
#include "model/SPanel.h"
#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_MWModel.h"
#include "platform/MailComposer.h"
#include "platform/StringTable.h"

namespace {

// Beyond this an image would take gigabytes; such a size is refused rather than attempted.
constexpr qint64 kMaxPixels = qint64(1) << 28;
constexpr double kMetresPerInch = 0.0254;

const dm_PanelRenderer& renderer()
{
    const dm_PanelRenderer* installed = dm_PanelRenderer::Installed();
    return installed ? *installed : dm_EnginePanelRenderer::Instance();
}

bool writeAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

QString ui_JPEGPreviewOperator::fileNameComponent(const QString& name)
{
    QString safe;
    for (const QChar c : name) {
        if (c == u'"' || c == u'\'' || c == u'`' || c == u',')
            continue;
        safe.append(c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ? QChar(u'_') : c);
    }
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.left(120);
}

QImage ui_JPEGPreviewOperator::renderPanel(const js_JPEGSettings& settings, dm_DrawableModel model,
                                           uint32_t index)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!model);
        const HORef<const SPanel> panel = model->GetPanel(index);
        CF_FAIL_IF(!panel);
        // w x h at 72 per inch: floor(d x w / 72) by floor(d x h / 72) pixels.
        const double scale = double(settings.enResolution) / 72.0;
        const double width = std::floor(double(settings.pixWidth) * scale);
        const double height = std::floor(double(settings.pixHeight) * scale);
        CF_FAIL_IF(!(width >= 1 && height >= 1) || width * height > double(kMaxPixels));

        // The paper is white, as on screen and in print (the thumbnails' tinted ground is theirs alone).
        QImage image =
            model.DrawPanelForEncoding(renderer(), index, int(width), int(height), QColor(Qt::white), 72.0f);
        CF_FAIL_IF(image.isNull());
        const int dotsPerMetre = int(std::lround(double(settings.enResolution) / kMetresPerInch));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    });
}

QByteArray ui_JPEGPreviewOperator::encode(const js_JPEGSettings& settings, QImage image)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(image.isNull());
        const int quality = int(std::lround(double(settings.compressionFactor()) * 100.0));
        // Encoded from RGB32 as it is; another format changes in place when the image is ours alone
        // (a panel at print resolution is tens of megabytes).
        image.convertTo(QImage::Format_RGB32);
        if (js_JPEGWriter::canWrite(image)) {
            QByteArray data = js_JPEGWriter::write(image, quality, settings.progressive());
            CF_FAIL_IF(data.isEmpty());
            return data;
        }
        QByteArray data;
        QBuffer buffer(&data);
        CF_FAIL_IF(!buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setProgressiveScanWrite(settings.progressive());
        CF_FAIL_IF(!writer.write(image));
        return data;
    });
}

int ui_JPEGPreviewOperator::fileSizeWithSettings(const js_JPEGSettings& settings, const QImage& image)
{
    const QByteArray data = encode(settings, image);
    return data.isEmpty() ? 0 : int(data.size() / 1000 + 1);
}

QImage ui_JPEGPreviewOperator::previewImageWithSettings(const js_JPEGSettings& settings,
                                                        float* estimatedKilobytes,
                                                        dm_DrawableModel model) const
{
    if (estimatedKilobytes)
        *estimatedKilobytes = 0;
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const QImage image = renderPanel(settings, model, model->GetCurrentPanelIndex());
    if (!image.isNull() && estimatedKilobytes)
        *estimatedKilobytes = float(fileSizeWithSettings(settings, image));
    return image;
}

QString ui_JPEGPreviewOperator::localizedNameForPanelAtIndex(uint32_t index, const dm_MWModel* model)
{
    const QString id = model ? model->GetPanelNameIdAtIndex(index) : QString();
    if (id.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    const QString format = pf::StringTable::string(pf::StringTable::kPanelNames, id, QStringLiteral(""));
    return format.contains(QLatin1String("%1")) ? format.arg(index + 1) : format;
}

js_JPEGSettings ui_JPEGPreviewOperator::settingsFittedToPanel(const js_JPEGSettings& settings,
                                                              const dm_MWModel* model, uint32_t index)
{
    const HORef<const SPanel> panel = model ? model->GetPanel(index) : HORef<const SPanel>();
    if (!panel)
        return settings;
    const QSizeF size = mw_Panel::legacySourceRect(*panel).size();
    if (!(size.width() > 0 && size.height() > 0 && settings.pixWidth > 0 && settings.pixHeight > 0))
        return settings;
    QSizeF box(settings.pixWidth, settings.pixHeight);
    if ((size.width() < size.height()) != (box.width() < box.height()))
        box.transpose();
    const QSizeF fitted = size.scaled(box, Qt::KeepAspectRatio);
    js_JPEGSettings result = settings;
    result.pixWidth = float(std::max(1.0, std::round(fitted.width())));
    result.pixHeight = float(std::max(1.0, std::round(fitted.height())));
    return result;
}

js_JPEGSettings ui_JPEGPreviewOperator::settingsForPanel(const js_JPEGSettings& settings,
                                                         const dm_MWModel* model, uint32_t index) const
{
    return mFitsPanelProportions ? settingsFittedToPanel(settings, model, index) : settings;
}

QStringList ui_JPEGPreviewOperator::saveImageWithSettings(const js_JPEGSettings& settings,
                                                          dm_DrawableModel model, const QUrl& file) const
{
    if (file.isLocalFile())
        return saveFilesWithSettings(settings, model, file.toLocalFile());
    return saveMailAttachmentsWithSettings(settings, model);
}

QStringList ui_JPEGPreviewOperator::saveFilesWithSettings(const js_JPEGSettings& settings,
                                                          dm_DrawableModel model, const QString& path) const
{
    QStringList written;
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return written;
    }
    const auto save = [&](uint32_t index, const QString& target) {
        const js_JPEGSettings panelSettings = settingsForPanel(settings, model.get(), index);
        const QByteArray data = encode(panelSettings, renderPanel(panelSettings, model, index));
        if (data.isEmpty() || !writeAtomically(target, data)) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        written.append(target);
    };
    if (!settings.saveAllFaces) {
        save(model->GetCurrentPanelIndex(), path);
        return written;
    }
    const QFileInfo chosen(path);
    const QString extension = chosen.suffix();
    for (uint32_t i = 0; i < model->GetPanelCount(); ++i) {
        QString name = chosen.completeBaseName() + u'-' + QString::number(i);
        if (!extension.isEmpty())
            name += u'.' + extension;
        save(i, chosen.dir().filePath(name));
    }
    return written;
}

QString ui_JPEGPreviewOperator::createMailAttachmentFile(const js_JPEGSettings& settings, uint32_t index,
                                                         dm_DrawableModel model, const QString& name)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!model);
        const QString folder = cf_FileManager::Instance().GetTemporaryDirectoryURL().toLocalFile();
        CF_FAIL_IF(folder.isEmpty() || name.isEmpty());
        const QByteArray data = encode(settings, renderPanel(settings, model, index));
        CF_FAIL_IF(data.isEmpty());
        const QString path = QDir(folder).filePath(name + QStringLiteral(".jpg"));
        CF_FAIL_IF(!writeAtomically(path, data));
        return path;
    });
}

QStringList ui_JPEGPreviewOperator::saveMailAttachmentsWithSettings(const js_JPEGSettings& settings,
                                                                    dm_DrawableModel model) const
{
    QStringList attachments;
    QList<uint32_t> panels;
    if (model && settings.saveAllFaces) {
        for (uint32_t i = model->GetPanelCount(); i-- > 0;)
            panels.append(i);
    } else if (model) {
        panels.append(model->GetCurrentPanelIndex());
    } else {
        CReportError::ReportError(__FILE__, __LINE__);
    }
    // Panels of the same name get their number too, so that no attachment replaces another.
    QSet<QString> used;
    for (const uint32_t index : panels) {
        QString name = fileNameComponent(localizedNameForPanelAtIndex(index, model.get()));
        if (name.isEmpty() || used.contains(name))
            name = (name.isEmpty() ? QStringLiteral("Panel") : name) + u' ' + QString::number(index + 1);
        used.insert(name);
        const QString path =
            createMailAttachmentFile(settingsForPanel(settings, model.get(), index), index, model, name);
        if (path.isEmpty())
            break;
        attachments.append(path);
    }
    if (mMailer) {
        if (!mMailer(attachments))
            CReportError::ReportError(__FILE__, __LINE__);
        return attachments;
    }
    sendmail::sendMail(attachments,
                       mMailProgram.isEmpty() ? QLatin1String(pf::MailComposer::kProgram) : mMailProgram);
    return attachments;
}
