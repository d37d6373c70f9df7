#include "model/STaggedData.h"

#include <memory>

#include "foundation/SNewHGlobal.h"
#include "foundation/cf_Failure.h"

namespace {

// A holder that owns the handle; when no holder can be made the handle is freed and the failure
// reported, leaving an empty holder.
HORef<SHGlobal> adopt(HGLOBAL handle)
{
    return CF_GUARDED(HORef<SHGlobal>(), [&] {
        std::unique_ptr<SNewHGlobal> owner;
        try {
            owner = std::make_unique<SNewHGlobal>(handle);
        } catch (...) {
            GlobalFree(handle);
            throw;
        }
        HORef<SHGlobal> holder(owner.get());
        owner.release();
        return holder;
    });
}

} // namespace

STaggedData::STaggedData(OSType tag, std::int32_t id, HGLOBAL handle)
    : mTag(tag), mId(id), mData(adopt(handle))
{}

void STaggedData::SetData(HGLOBAL handle)
{
    mData = adopt(handle);
}

HGLOBAL STaggedData::DataHandle() const
{
    return mData ? mData->mHandle : nullptr;
}
