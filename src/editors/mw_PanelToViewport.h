/*
 * Gives one transform from panel coordinates to the page viewport, so drawing positions and mouse
 * points can be converted both ways.
 */
#pragma once

#include <QTransform>

#include "workspace/mw_EditorHost.h"
#include "workspace/mw_WorkspaceView.h"
#include "workspace/mw_ZoomScrollView.h"

// Panel coordinates (legacy, around the panel's centre) to the page viewport of the window.
inline QTransform panelToViewport(mw_EditorHost& window)
{
    const mw_WorkspaceView& workspace = window.workspaceView();
    const QPointF origin = workspace.panel() ? workspace.panel()->placement().topLeft() : QPointF();
    const QPointF page = workspace.panelViewFrame().topLeft();
    // QTransform products apply left to right: panel origin to zero, scaling, page offset, then
    // scroll view mapping.
    return QTransform::fromTranslate(-origin.x(), -origin.y()) *
           QTransform::fromScale(mw_WorkspaceView::kPointsPerUnit, mw_WorkspaceView::kPointsPerUnit) *
           QTransform::fromTranslate(page.x(), page.y()) * window.scrollView()->documentToViewport();
}
