#pragma once

#include <cstdint>
#include <memory>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "model/dm_PanelRenderer.h"

class mw_Document;
class mw_WorkspaceView;

// The thumbnail a save writes of the page on screen, drawn ahead while the window is idle, a part at a
// time, once the page itself is drawn: saving a page of many sites then does not wait for its drawing.
// The project keeps it only while nothing the page shows has changed, no undoable change was made and
// no editor is open. Main thread only.
class mw_ThumbnailAhead : public QObject
{
    Q_OBJECT

public:
    explicit mw_ThumbnailAhead(mw_WorkspaceView& view);
    ~mw_ThumbnailAhead() override;

    // Whether the project keeps a thumbnail drawn here, current.
    [[nodiscard]] bool isKept() const;

    // Quiet time after a change before the drawing starts, and the length of one part.
    static constexpr int kQuietMs = 400;
    static constexpr int kPartMs = 8;

private:
    struct Target
    {
        QPointer<mw_Document> document;
        uint32_t index = 0;
        uint32_t side = 0;
        QColor background;
        quint64 changes = 0;
    };

    void restart();
    void begin();
    void drawPart();
    [[nodiscard]] bool isCurrent(quint64 generation, const Target& target) const;

    mw_WorkspaceView& mView;
    QTimer mQuiet;
    QTimer mParts;
    Target mTarget;
    std::unique_ptr<dm_PanelRenderer::Drawing> mDrawing;
    bool mAwaitsDrawings = false;
    quint64 mGeneration = 0; // grows with every change the page shows
    quint64 mKept = 0;       // the generation kept, 0 for none
};
