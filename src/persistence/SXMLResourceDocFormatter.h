#pragma once

#include <cstdint>

#include <QColor>
#include <QImage>

#include "foundation/HORef.h"
#include "persistence/xml_Node.h"

class dm_MWModel;
class SPanel;
class xml_Document;

// Writes the "Resource" element of a native document, the first child of its root: the panel
// thumbnails that browsers show without building the project, and the section of embedded graphics.
class SXMLResourceDocFormatter
{
public:
    // Option bits of Format: the graphics themselves, the graphics section, the thumbnails.
    static constexpr uint32_t kEmbeddedGraphics = 1;
    static constexpr uint32_t kGraphicDataSection = 2;
    static constexpr uint32_t kThumbnails = 4;
    static constexpr uint32_t kEverything = kEmbeddedGraphics | kGraphicDataSection | kThumbnails;

    // Thumbnail settings: JPEG at normal quality, one level whose longer side is 512 pixels, made
    // from a rendering of 1024 pixels.
    static constexpr int kThumbnailSide = 512;
    static constexpr int kThumbnailLevels = 1;
    static constexpr int kThumbnailQuality = 50;
    static constexpr int kRenderedSide = 1024;

    explicit SXMLResourceDocFormatter(xml_Document* document);
    SXMLResourceDocFormatter(const SXMLResourceDocFormatter&) = delete;
    SXMLResourceDocFormatter& operator=(const SXMLResourceDocFormatter&) = delete;
    virtual ~SXMLResourceDocFormatter();

    // Appends "Resource" to the root element (a detached one, written into nothing, without a root)
    // and writes into it what the option bits ask for.
    void Format(dm_MWModel& model, uint32_t options);

    // The image a panel's thumbnails are made from: the project's custom thumbnail when it is saved
    // with the document, else the panel rendered on its background; null when there is neither.
    [[nodiscard]] static QImage GetThumbnailSourceImageInModelForPanelAtIndex(dm_MWModel& model,
                                                                              uint32_t index);
    [[nodiscard]] static QColor GetBackgroundColorInModelForPanelAtIndex(const dm_MWModel& model,
                                                                         uint32_t index);
    // White without a panel; the blank-document colour for a panel without sites, else the document
    // colour.
    [[nodiscard]] static QColor GetBackgroundColorForPanel(const HORef<SPanel>& panel);

private:
    void FormatThumbnails(dm_MWModel& model, const xml_Node& resource) const;
    void FormatEmbeddedGraphics(const dm_MWModel& model, bool withGraphics, const xml_Node& resource) const;

    xml_Document* mDocument;
};
