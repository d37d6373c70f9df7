#pragma once

#include "foundation/cf_CountedRef.h"

// Counted handle on an array made with new[].
template <class T> class HARef : public cf_CountedRef<T, true>
{
public:
    using cf_CountedRef<T, true>::cf_CountedRef;
    using cf_CountedRef<T, true>::operator=;

    T& operator[](std::size_t index) const { return this->mR->mObject[index]; }
};
