#pragma once

#include <optional>

#include <QList>

namespace ns_IndexPathExt {

using IndexPath = QList<qsizetype>;

// The receiver's indexes followed by the argument's.
IndexPath indexPathByAppendingIndexPath(const IndexPath& receiver, const IndexPath& other);
// Up to length indexes from location (both clamped to the receiver); an empty result is reported and
// gives no value.
std::optional<IndexPath> extractIndexPathRange(const IndexPath& receiver, qsizetype location,
                                               qsizetype length);

} // namespace ns_IndexPathExt
