#include "workspace/mw_ThumbnailAhead.h"

#include <algorithm>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/cf_PdfDrawingNotifier.h"
#include "model/dm_MWModel.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "platform/UndoManager.h"
#include "workspace/mw_WorkspaceView.h"

mw_ThumbnailAhead::mw_ThumbnailAhead(mw_WorkspaceView& view) : mView(view)
{
    mQuiet.setSingleShot(true);
    mQuiet.setInterval(kQuietMs);
    connect(&mQuiet, &QTimer::timeout, this, &mw_ThumbnailAhead::begin);
    mParts.setInterval(0);
    connect(&mParts, &QTimer::timeout, this, &mw_ThumbnailAhead::drawPart);
    connect(&mView, &mw_WorkspaceView::contentChanged, this, &mw_ThumbnailAhead::restart);
    // A graphic that drew a placeholder is drawn again once its drawing has arrived.
    connect(&cf_PdfDrawing::Notifier(), &cf_PdfDrawingNotifier::drawingArrived, this, [this] {
        if (std::exchange(mAwaitsDrawings, false))
            mQuiet.start();
    });
    mQuiet.start();
}

mw_ThumbnailAhead::~mw_ThumbnailAhead()
{
    if (mKept && mTarget.document)
        mTarget.document->modelToDraw().ForgetPanelThumbnails();
}

bool mw_ThumbnailAhead::isKept() const
{
    return mKept && isCurrent(mKept, mTarget);
}

bool mw_ThumbnailAhead::isCurrent(quint64 generation, const Target& target) const
{
    return generation == mGeneration && target.document && target.document->registeredEditors().empty() &&
           target.document->undoManager()->changeCount() == target.changes;
}

void mw_ThumbnailAhead::restart()
{
    ++mGeneration;
    mDrawing.reset();
    mParts.stop();
    mAwaitsDrawings = false;
    if (std::exchange(mKept, 0) && mTarget.document)
        mTarget.document->modelToDraw().ForgetPanelThumbnails();
    mQuiet.start();
}

void mw_ThumbnailAhead::begin()
{
    const std::shared_ptr<mw_Panel>& panel = mView.panel();
    mw_Document* document = panel ? panel->document() : nullptr;
    if (!document || !document->mwModel() || mKept || mDrawing)
        return;
    // The page on screen comes first, and an open editor may yet change what the page holds.
    if (mView.isDrawing() || !document->registeredEditors().empty()) {
        mQuiet.start();
        return;
    }
    const mw_PanelList& panels = document->panels();
    const auto found = std::find(panels.begin(), panels.end(), panel);
    if (found == panels.end())
        return;
    const dm_DrawableModel model = document->modelToDraw();
    const auto index = uint32_t(found - panels.begin());
    const auto drawing = SXMLResourceDocFormatter::SavedThumbnailDrawing(*model, index);
    if (!drawing)
        return;
    mTarget = {document, index, drawing->side, drawing->background, document->undoManager()->changeCount()};
    mDrawing = model.StartPanelThumbnail(index, drawing->side, drawing->side, drawing->background);
    if (mDrawing)
        mParts.start();
}

void mw_ThumbnailAhead::drawPart()
{
    if (!mDrawing || !isCurrent(mGeneration, mTarget)) {
        // A change the page does not show (another page's, say) begins it again once quiet.
        mDrawing.reset();
        mParts.stop();
        mQuiet.start();
        return;
    }
    bool whole = false;
    {
        const cf_PdfDrawing::ScreenDrawing screen;
        whole = mDrawing->DrawPart(QDeadlineTimer(kPartMs));
        if (screen.awaitsDrawings() || screen.drewLateFailures()) {
            // The save would wait for that graphic, or try again one that failed lately: a drawing
            // awaited starts this again once it has arrived, a failure leaves the drawing to the save.
            mDrawing.reset();
            mParts.stop();
            mAwaitsDrawings = screen.awaitsDrawings();
            return;
        }
    }
    if (!whole)
        return;
    mParts.stop();
    const QImage image = mDrawing->Image();
    mDrawing.reset();
    if (image.isNull())
        return;
    const quint64 generation = mGeneration;
    mTarget.document->modelToDraw().KeepPanelThumbnail(
        mTarget.index, mTarget.side, mTarget.side, mTarget.background, image,
        [ahead = QPointer<const mw_ThumbnailAhead>(this), generation, target = mTarget] {
            return ahead && ahead->isCurrent(generation, target);
        });
    mKept = generation;
}
