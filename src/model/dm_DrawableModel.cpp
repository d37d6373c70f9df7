#include "model/dm_DrawableModel.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_PanelRenderer.h"

cf_AutoRef<QImage> dm_DrawableModel::BuildPanelThumbnail(uint32_t index, uint32_t width, uint32_t height,
                                                         uint32_t unused, const QColor& background) const
{
    return CF_GUARDED(cf_AutoRef<QImage>(), [&] {
        CF_FAIL_IF(!mModel);
        return mModel->BuildPanelThumbnail(index, width, height, unused, background);
    });
}

std::unique_ptr<dm_PanelRenderer::Drawing>
dm_DrawableModel::StartPanelThumbnail(uint32_t index, uint32_t width, uint32_t height,
                                      const QColor& background) const
{
    return mModel ? mModel->StartPanelThumbnail(index, width, height, background) : nullptr;
}

void dm_DrawableModel::KeepPanelThumbnail(uint32_t index, uint32_t width, uint32_t height,
                                          const QColor& background, const QImage& image,
                                          std::function<bool()> current) const
{
    if (mModel)
        mModel->KeepPanelThumbnail(index, width, height, background, image, std::move(current));
}

void dm_DrawableModel::ForgetPanelThumbnails() const
{
    if (mModel)
        mModel->ForgetPanelThumbnails();
}

QImage dm_DrawableModel::DrawPanelForEncoding(const dm_PanelRenderer& renderer, uint32_t index, int width,
                                              int height, const QColor& background, float resolution) const
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!mModel);
        const HORef<SPanel> panel = mModel->GetPanel(index);
        CF_FAIL_IF(!panel);
        return renderer.DrawPanelForEncoding(panel, width, height, background, resolution);
    });
}
