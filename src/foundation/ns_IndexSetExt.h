#pragma once

#include <set>

#include <QtGlobal>

namespace ns_IndexSetExt {

// The indexes of other that the receiver also contains.
std::set<qsizetype> intersectSet(const std::set<qsizetype>& receiver, const std::set<qsizetype>& other);

} // namespace ns_IndexSetExt
