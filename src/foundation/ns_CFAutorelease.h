#pragma once

#include <utility>

// Values here are counted by their own copies, so there is no pool to defer a release to: a
// reference handed back "autoreleased" is simply returned, and the caller's copy ends its life.
namespace ns_CFAutorelease {

template <class T> T Autorelease(T ref)
{
    return ref;
}

} // namespace ns_CFAutorelease

// Owner of one reference inside an object that must carry it along.
template <class T> class ns_CFAutoRelease
{
public:
    ns_CFAutoRelease() = default;
    explicit ns_CFAutoRelease(T ref) : mCFTypeRef(std::move(ref)) {}

    const T& cfTypeRef() const { return mCFTypeRef; }
    void setCFTypeRef(const T& ref)
    {
        if (&ref != &mCFTypeRef)
            mCFTypeRef = ref;
    }

private:
    T mCFTypeRef{};
};
