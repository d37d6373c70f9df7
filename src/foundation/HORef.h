#pragma once

#include "foundation/cf_CountedRef.h"

// Counted handle on one of the program's objects (panels, sites, parsers ...).
template <class T> class HORef : public cf_CountedRef<T, false>
{
public:
    using cf_CountedRef<T, false>::cf_CountedRef;
    using cf_CountedRef<T, false>::operator=;
};
