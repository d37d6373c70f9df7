/*
 * Keeps one shared glyph set per font identity key in a single manager, which GetGlyphMan creates
 * on first use and again after CloseGlobals. An explicit InitGlobals must come before that first
 * use, or it reports an error.
 */
#include "engine/type/SGlyphMan.h"

#include <memory>

#include "foundation/CReportError.h"

namespace {

std::unique_ptr<SGlyphMan>& TheGlyphMan()
{
    static std::unique_ptr<SGlyphMan> instance;
    return instance;
}

} // namespace

void SGlyphMan::InitGlobals()
{
    if (TheGlyphMan()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    TheGlyphMan() = std::make_unique<SGlyphMan>();
}

void SGlyphMan::CloseGlobals()
{
    TheGlyphMan().reset();
}

SGlyphMan* GetGlyphMan()
{
    if (!TheGlyphMan())
        SGlyphMan::InitGlobals();
    return TheGlyphMan().get();
}

HORef<SGlyphSet> SGlyphMan::GetGlyphSet(const SPolyFont& font)
{
    const SPolyFont::Key key = font.IdentityKey();
    const auto found = mSets.find(key);
    if (found != mSets.end())
        return found->second;
    // Trimming starts at kMaxSets and stops at kKeptSets, but sets with a positive useCount stay,
    // so the map can remain larger.
    if (mSets.size() >= kMaxSets) {
        for (auto it = mSets.begin(); it != mSets.end() && mSets.size() > kKeptSets;)
            it = it->second->useCount <= 0 ? mSets.erase(it) : std::next(it);
    }
    HORef<SGlyphSet> set(new SGlyphSet(font));
    mSets.emplace(key, set);
    return set;
}

void SGlyphMan::DeleteUnusedGlyphs()
{
    std::erase_if(mSets, [](const auto& entry) { return entry.second->useCount <= 0; });
}
