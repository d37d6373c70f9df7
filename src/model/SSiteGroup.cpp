/*
 * Keeps a group's member count as an extended property of the site, and writes it to the encoding
 * as an integer entry of its own.
 */
#include "model/SSiteGroup.h"

#include "foundation/cf_Failure.h"
#include "foundation/cf_Utilities.h"
#include "model/SSiteProperty.h"
#include "model/mw_SiteEncoding.h"

SSiteGroup::SSiteGroup() : SSite(kGroupKind)
{
    // Only the saving option is set here; until a count is stored, GroupCount takes its failure
    // path and gives 0.
    SetExPropertyOptions(kGroupCountKey, kSavedInDocument);
}

SSiteGroup::SSiteGroup(uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth)
    : SSite(kGroupKind, internalStatus, pivot, length, breadth, 0, nullptr)
{
    const Placement& placement = mSiteStruct.placement;
    // The pivot is the corner with the largest x and y. With pivot x 500, y 300, length 200 and
    // breadth 100 the bounds are {200, 300, 300, 500}.
    mSiteStruct.bounds =
        Rect{int16_t(pivot.y - placement.breadth), int16_t(pivot.x - placement.length), pivot.y, pivot.x};
    mSiteStruct.monoColors = mSiteStruct.colors;
    SetAlterable(false);
    mSiteStruct.currentSurface = kNoSurface;
    SetExPropertyOptions(kGroupCountKey, kSavedInDocument);
    SetGroupCount(0);
}

SSiteGroup::~SSiteGroup() = default;

HORef<SSite> SSiteGroup::Clone() const
{
    return HORef<SSite>(new SSiteGroup(*this));
}

void SSiteGroup::Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues*)
{
    if (!(drawFlags & kNoEmptyFrame))
        DrawEmpty(mapping);
}

uint16_t SSiteGroup::GroupCount() const
{
    return CF_GUARDED(uint16_t(0), [&] {
        const cf_AutoRef<QVariant> count = GetExProperty(kGroupCountKey);
        CF_FAIL_IF(count.isEmpty());
        return uint16_t(count->toInt());
    });
}

void SSiteGroup::SetGroupCount(uint16_t count)
{
    SetExProperty(kGroupCountKey, cf_Utilities::CreateNumber(count).get());
}

void SSiteGroup::EncodeProperties(QVariantMap& encoding) const
{
    SSite::EncodeProperties(encoding);
    encoding.insert(QString::fromLatin1(SSiteProperty::kGroupCountKey), int(GroupCount()));
}

bool SSiteGroup::DecodeProperties(const QVariantMap& encoding)
{
    return CF_GUARDED(false, [&] {
        // The accepted range is that of uint16_t, so the narrowing cast below loses nothing.
        const std::optional<int64_t> count =
            mw_SiteEncoding::Integer(encoding, SSiteProperty::kGroupCountKey, 0, UINT16_MAX);
        CF_FAIL_IF(!count);
        if (!SSite::DecodeProperties(encoding))
            return false;
        // Stored after the base has decoded, so this entry decides the count even if the base
        // brought one along.
        SetGroupCount(uint16_t(*count));
        return true;
    });
}
