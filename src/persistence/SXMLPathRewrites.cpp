/*
 * Takes a snapshot of each remembered site ahead of its rewrite, which Commit drops and Revert
 * writes back.
 */
#include "persistence/SXMLPathRewrites.h"

#include <algorithm>

#include "model/SSite.h"
#include "model/SSitePhotoFrame.h"

SXMLPathRewrites::~SXMLPathRewrites()
{
    Revert();
}

void SXMLPathRewrites::Remember(const HORef<SSite>& site)
{
    // Revert dereferences the graphic record unchecked, so a site without one is not stored.
    if (!site || !site->GraphicRecord())
        return;
    // Sites are compared by identity. Revert runs in order, so a second snapshot, taken after a
    // rewrite, would overwrite the original values.
    const bool known = std::any_of(mSaved.begin(), mSaved.end(),
                                   [&](const Saved& saved) { return saved.site.get() == site.get(); });
    if (known)
        return;
    Saved saved{site, *site->GraphicRecord(), std::nullopt};
    if (const auto* frame = dynamic_cast<const SSitePhotoFrame*>(site.get()))
        saved.photoPath = frame->GetPhotoPath();
    mSaved.push_back(std::move(saved));
}

void SXMLPathRewrites::Commit()
{
    mSaved.clear();
}

void SXMLPathRewrites::Revert()
{
    for (Saved& saved : mSaved) {
        *saved.site->GraphicRecord() = saved.graphic;
        if (auto* frame = dynamic_cast<SSitePhotoFrame*>(saved.site.get()); frame && saved.photoPath)
            frame->SetPhotoPath(*saved.photoPath);
    }
    // Emptied so that the destructor's own Revert has nothing left to restore.
    mSaved.clear();
}
