/*
 * Guards access to single surfaces of a colour set, with one range check shared by getter and
 * setter.
 */
#include "engine/catalogues/mw_ColorSet.h"

#include "foundation/cf_Failure.h"

namespace {

bool isSurface(int surface)
{
    // The test runs on the signed value, so -1 is refused before the cast to size_t could make it
    // a huge index.
    return surface >= 0 && surface < mw_SColorSet::kSurfaceCount;
}

} // namespace

uint8_t mw_ColorSet::colorAtIndex(int surface) const
{
    return CF_GUARDED(uint8_t(0), [&] {
        CF_FAIL_IF(!isSurface(surface));
        return mColorSet.colorIndexes[size_t(surface)];
    });
}

void mw_ColorSet::setColorIndex(uint8_t code, int surface)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!isSurface(surface));
        mColorSet.colorIndexes[size_t(surface)] = code;
    });
}
