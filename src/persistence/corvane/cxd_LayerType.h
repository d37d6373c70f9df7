#pragma once

class cxd_PersistentObject;

// The kind of a layer of a face, from its "subtype": which layers hold sites to import and how.
class cxd_LayerType
{
public:
    enum LayerType
    {
        kUnknownLayer = 0,
        kSitesLayer = 1,
        kBackgroundLayer = 2,
        kHiddenLayer = 3,
        kLockedSitesLayer = 4,
    };

    // kUnknownLayer (reported) for another subtype or an object that is no layer.
    [[nodiscard]] static int GetLayerType(const cxd_PersistentObject& layer);
};
