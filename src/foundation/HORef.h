#pragma once

#include <cstdint>

#include "foundation/cf_CountedRef.h"

// Counted handle on one of the program's objects (panels, sites, parsers ...).
template <class T> class HORef : public cf_CountedRef<T, false>
{
public:
    using cf_CountedRef<T, false>::cf_CountedRef;
    using cf_CountedRef<T, false>::operator=;
};

// Read-only handle: shares the count of a writable handle and gives the object as const only. A
// writable handle converts to it; nothing converts back.
template <class T> class HORef<const T>
{
public:
    HORef() = default;
    HORef(const HORef<T>& ref) : mRef(ref) {}

    const T* get() const { return mRef.get(); }
    const T* operator->() const { return mRef.get(); }
    const T& operator*() const { return *mRef; }
    explicit operator bool() const { return bool(mRef); }
    std::int32_t useCount() const { return mRef.useCount(); }
    bool sharesWith(const HORef& other) const { return mRef.sharesWith(other.mRef); }
    bool sharesWith(const HORef<T>& other) const { return mRef.sharesWith(other); }

private:
    HORef<T> mRef;
};
