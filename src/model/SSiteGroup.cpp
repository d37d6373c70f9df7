#include "model/SSiteGroup.h"

SSiteGroup::SSiteGroup() : SSite(kGroupKind) {}

SSiteGroup::SSiteGroup(uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth)
    : SSite(kGroupKind, internalStatus, pivot, length, breadth, 0, nullptr)
{
    const Placement& placement = mSiteStruct.placement;
    mSiteStruct.bounds =
        Rect{int16_t(pivot.y - placement.breadth), int16_t(pivot.x - placement.length), pivot.y, pivot.x};
    mSiteStruct.monoColors = mSiteStruct.colors;
    SetAlterable(false);
    mSiteStruct.currentSurface = kNoSurface;
}

SSiteGroup::~SSiteGroup() = default;

HORef<SSite> SSiteGroup::Clone() const
{
    return HORef<SSite>(new SSiteGroup(*this));
}
