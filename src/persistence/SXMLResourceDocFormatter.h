#pragma once

#include <optional>

#include <cstdint>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include "foundation/HORef.h"
#include "persistence/SXMLBaseFormatter.h"
#include "persistence/SXMLGraphicDataFormatter.h"
#include "persistence/SXMLPathRewrites.h"

class dm_MWModel;
class SPanel;
class SXMLThumbnailParser;
class xml_Document;

// Writes the "Resource" element of a native document, the first child of its root: the panel
// thumbnails that browsers show without building the project, and the section of embedded graphics.
//
// Embedding rewrites the paths of the sites it embeds into references to their entries. The rewrite
// belongs to the file being written: CommitPathRewrites keeps it once the file is safely on disk;
// without that the sites get their paths back when the formatter goes.
class SXMLResourceDocFormatter : public SXMLBaseFormatter
{
public:
    // Option bits of Format: the graphics themselves, the graphics section, the thumbnails.
    static constexpr uint32_t kEmbeddedGraphics = 1;
    static constexpr uint32_t kGraphicDataSection = 2;
    static constexpr uint32_t kThumbnails = 4;
    static constexpr uint32_t kEverything = kEmbeddedGraphics | kGraphicDataSection | kThumbnails;

    explicit SXMLResourceDocFormatter(xml_Document* document);
    ~SXMLResourceDocFormatter() override;

    // Appends "Resource" to the root element (a detached one, written into nothing, without a root)
    // and writes into it what the option bits ask for.
    void Format(dm_MWModel& model, uint32_t options);
    // Keeps the site paths that Format rewrote.
    void CommitPathRewrites() { mRewrites.Commit(); }

    // The written-path map: adds the pair when the path is not in it yet; true when it added it.
    bool SetUuidByURL(const QString& path, const QString& identifier);
    void SetUUIDsByURLs(const QHash<QString, QString>& pairs);

    // The image a panel's thumbnails are made from: the project's custom thumbnail when it is saved
    // with the document, else the panel rendered on its background; null when there is neither.
    [[nodiscard]] static QImage GetThumbnailSourceImageInModelForPanelAtIndex(dm_MWModel& model,
                                                                              uint32_t side, uint32_t index);
    // The drawing a save makes for a panel's thumbnails: the side of the largest level and the colour the
    // panel is drawn on; none when the save draws none of that panel (a custom thumbnail stands for the
    // project, or the project shows only its first panel).
    struct ThumbnailDrawing
    {
        uint32_t side;
        QColor background;
    };
    [[nodiscard]] static std::optional<ThumbnailDrawing> SavedThumbnailDrawing(const dm_MWModel& model,
                                                                               uint32_t index);
    [[nodiscard]] static QColor GetBackgroundColorInModelForPanelAtIndex(const dm_MWModel& model,
                                                                         uint32_t index);
    // White without a panel; the blank-document colour for a panel without sites, else the document
    // colour.
    [[nodiscard]] static QColor GetBackgroundColorForPanel(const HORef<const SPanel>& panel);

private:
    void FormatThumbnails(dm_MWModel& model, const xml_Node& resource);
    // The panels a save writes thumbnails of, from the first: a greeting card shows every face, other
    // projects their first panel.
    [[nodiscard]] static uint32_t ThumbnailPanelCount(const dm_MWModel& model);
    [[nodiscard]] static bool HasSavedCustomThumbnail(const dm_MWModel& model);
    void FormatEmbeddedGraphics(dm_MWModel& model, const xml_Node& resource);
    // The thumbnail element the document the project was read from has for the panel, copied into
    // this document; an empty node when it has none.
    xml_Node CarriedThumbnail(const dm_MWModel& model, const QString& panelId);

    QHash<QString, QString> mWrittenPaths;
    SXMLPathRewrites mRewrites;
    HORef<SXMLGraphicDataFormatter> mGraphicDataFormatter;
    std::unique_ptr<SXMLThumbnailParser> mCarriedThumbnails;
};
