#pragma once

class gg_CollectionPane;
class gg_ItemListModel;
class ik_BrowseView;

// What the clip-art browser and the graphic picker answer alike through the collection pane each shows:
// its thumbnails, their items and the zoom.
class gg_PaneFront
{
public:
    [[nodiscard]] ik_BrowseView& browseView() const;
    [[nodiscard]] gg_ItemListModel& itemsModel() const;
    [[nodiscard]] double zoom() const;
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();

protected:
    // The pane belongs to the window it is a child of.
    explicit gg_PaneFront(gg_CollectionPane* pane) : mPane(pane) {}
    ~gg_PaneFront() = default;
    gg_PaneFront(const gg_PaneFront&) = delete;
    gg_PaneFront& operator=(const gg_PaneFront&) = delete;

    gg_CollectionPane* const mPane;
};
