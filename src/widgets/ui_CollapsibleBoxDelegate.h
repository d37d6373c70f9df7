#pragma once

#include <QList>
#include <QSize>

#include "widgets/ui_FrameAnimation.h"

class ui_CollapsibleBox;

// What a collapsible box tells the object that lays it out, before, during and after a change of its
// size. Every operation has a default that lets the box change alone.
class ui_CollapsibleBoxDelegate
{
public:
    virtual ~ui_CollapsibleBoxDelegate() = default;

    // False refuses the change.
    virtual bool collapsibleBoxShouldChangeToSize(ui_CollapsibleBox& box, const QSize& size)
    {
        (void)box, (void)size;
        return true;
    }
    virtual void collapsibleBoxWillChangeToSize(ui_CollapsibleBox& box, const QSize& size)
    {
        (void)box, (void)size;
    }
    // Fills the frames to animate and answers true; false leaves the box to animate itself alone.
    virtual bool collapsibleBoxChangingToSize(ui_CollapsibleBox& box, const QSize& size,
                                              QList<ui_FrameAnimation::Target>& animations)
    {
        (void)box, (void)size, (void)animations;
        return false;
    }
    // After the change, with the size before it.
    virtual void collapsibleBoxDidChangeFromSize(ui_CollapsibleBox& box, const QSize& previous)
    {
        (void)box, (void)previous;
    }
};
