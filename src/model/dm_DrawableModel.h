#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QColor>
#include <QImage>

#include "foundation/cf_AutoRef.h"
#include "model/dm_PanelRenderer.h"

class dm_MWModel;

// A project's model to read and to draw, and nothing more. Drawing a panel lays its sites out (their
// bounds, redraw levels and default colours), so it needs the model itself; what a person changes goes
// through the document's undoable steps instead. Empty when made from a null model.
class dm_DrawableModel
{
public:
    // Whoever holds the model may draw it.
    dm_DrawableModel(dm_MWModel* model = nullptr) : mModel(model) {}

    [[nodiscard]] const dm_MWModel* get() const { return mModel; }
    [[nodiscard]] const dm_MWModel* operator->() const { return mModel; }
    [[nodiscard]] const dm_MWModel& operator*() const { return *mModel; }
    explicit operator bool() const { return mModel != nullptr; }

    // dm_MWModel::BuildPanelThumbnail.
    [[nodiscard]] cf_AutoRef<QImage> BuildPanelThumbnail(uint32_t index, uint32_t width, uint32_t height,
                                                         uint32_t unused, const QColor& background) const;
    // dm_MWModel::StartPanelThumbnail, KeepPanelThumbnail and ForgetPanelThumbnails: thumbnails drawn
    // ahead are kept with the model, for the saves that draw them.
    [[nodiscard]] std::unique_ptr<dm_PanelRenderer::Drawing>
    StartPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, const QColor& background) const;
    void KeepPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, const QColor& background,
                            const QImage& image, std::function<bool()> current) const;
    void ForgetPanelThumbnails() const;
    // The renderer's DrawPanelForEncoding of the panel at the index; null (reported) without one.
    [[nodiscard]] QImage DrawPanelForEncoding(const dm_PanelRenderer& renderer, uint32_t index, int width,
                                              int height, const QColor& background, float resolution) const;

private:
    dm_MWModel* mModel;
};
