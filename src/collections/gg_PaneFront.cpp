/*
 * Passes each call on to the collection pane and keeps no state beyond that pointer, so the pane
 * must outlive the calls.
 */
#include "collections/gg_PaneFront.h"

#include "collections/gg_CollectionPane.h"

ik_BrowseView& gg_PaneFront::browseView() const
{
    return mPane->browseView();
}

gg_ItemListModel& gg_PaneFront::itemsModel() const
{
    return mPane->itemsModel();
}

double gg_PaneFront::zoom() const
{
    return mPane->zoom();
}

void gg_PaneFront::setZoom(double zoom)
{
    mPane->setZoom(zoom);
}

void gg_PaneFront::zoomIn()
{
    mPane->zoomIn();
}

void gg_PaneFront::zoomOut()
{
    mPane->zoomOut();
}
