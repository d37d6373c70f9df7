#pragma once

#include <cstdint>

#include "foundation/SHGlobal.h"

// Locks a handle for a scope and gives its bytes. The handle's earlier state is restored at the end,
// so a handle locked by an outer scope stays locked. The SHGlobal must outlive the accessor.
template <class T> class SAGlobal
{
public:
    explicit SAGlobal(const SHGlobal& global)
        : mGlobal(&global), mSavedState(GlobalFlags(global.mHandle)),
          mData(reinterpret_cast<T*>(GlobalLock(global.mHandle)))
    {}
    ~SAGlobal()
    {
        mData = nullptr;
        GlobalSetFlags(mGlobal->mHandle, mSavedState);
    }

    SAGlobal(const SAGlobal&) = delete;
    SAGlobal& operator=(const SAGlobal&) = delete;

    // The locked bytes; null for a null handle.
    T* Data() const { return mData; }

private:
    const SHGlobal* mGlobal;
    std::uint16_t mSavedState;
    T* mData;
};
