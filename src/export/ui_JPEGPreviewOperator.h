#pragma once

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "export/js_JPEGSettings.h"
#include "model/dm_DrawableModel.h"

class dm_MWModel;

// Turns a project's panels into JPEG images: files, mail attachments, the options dialog's preview
// and its file-size estimate. Each panel is drawn at the settings' pixel size times resolution / 72,
// fitted and centred on the thumbnail background colour. Keeps no state but the mail program.
// Main thread only.
class ui_JPEGPreviewOperator
{
public:
    // With a file URL: writes the current panel there, or with "all panels" one file per panel
    // beside it, named "<name>-<index>.<extension>". Anything else mails the panels as attachments.
    // Answers the files written (or attached); a panel that fails is reported and skipped.
    QStringList saveImageWithSettings(const js_JPEGSettings& settings, dm_DrawableModel model,
                                      const QUrl& file) const;

    // The current panel; its estimated size in kilobytes goes to `estimatedKilobytes` (0 on failure).
    [[nodiscard]] QImage previewImageWithSettings(const js_JPEGSettings& settings, float* estimatedKilobytes,
                                                  dm_DrawableModel model) const;
    // Encoded size / 1000 + 1 kilobytes; 0 when the image does not encode.
    [[nodiscard]] static int fileSizeWithSettings(const js_JPEGSettings& settings, const QImage& image);

    // One panel drawn with the settings; null (reported) on failure.
    [[nodiscard]] static QImage renderPanel(const js_JPEGSettings& settings, dm_DrawableModel model,
                                            uint32_t index);
    // JPEG data with the settings' quality, progression and resolution; empty on failure.
    [[nodiscard]] static QByteArray encode(const js_JPEGSettings& settings, QImage image);

    // A name as one file name component: no folder separators, control characters or leading dots, and
    // no quotes or commas, which would break the attachment list handed to the mail program.
    [[nodiscard]] static QString fileNameComponent(const QString& name);

    // The panel's name from the "PanelNames" table with its 1-based number; "" (reported) without one.
    [[nodiscard]] static QString localizedNameForPanelAtIndex(uint32_t index, const dm_MWModel* model);

    // The mail composer started with the attachments (tests put a stand-in here).
    void setMailProgram(const QString& program) { mMailProgram = program; }
    // Hands the attachments to this instead of the mail composer; it answers whether they went.
    using Mailer = std::function<bool(const QStringList& attachments)>;
    void setMailer(Mailer mailer) { mMailer = std::move(mailer); }

    // The settings' width and height taken as a box turned to the panel's orientation and trimmed to
    // the panel's proportions: 800 x 600 for a portrait card of 5 x 7 inches is 571 x 800. The settings
    // as they are when the panel has no size.
    [[nodiscard]] static js_JPEGSettings settingsFittedToPanel(const js_JPEGSettings& settings,
                                                               const dm_MWModel* model, uint32_t index);
    // With this on, each panel is written in its own proportions (settingsFittedToPanel) instead of
    // centred on the background in the settings' size.
    void setFitsPanelProportions(bool fits) { mFitsPanelProportions = fits; }

private:
    QStringList saveFilesWithSettings(const js_JPEGSettings& settings, dm_DrawableModel model,
                                      const QString& path) const;
    QStringList saveMailAttachmentsWithSettings(const js_JPEGSettings& settings,
                                                dm_DrawableModel model) const;
    static QString createMailAttachmentFile(const js_JPEGSettings& settings, uint32_t index,
                                            dm_DrawableModel model, const QString& name);

    [[nodiscard]] js_JPEGSettings settingsForPanel(const js_JPEGSettings& settings, const dm_MWModel* model,
                                                   uint32_t index) const;

    QString mMailProgram;
    Mailer mMailer;
    bool mFitsPanelProportions = false;
};
