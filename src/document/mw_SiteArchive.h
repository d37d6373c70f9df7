#pragma once

#include <vector>

#include <QCborValue>

#include "foundation/HORef.h"

class SSite;

// Model sites as archive values (site lists on the clipboard, archived site objects). Decoding treats
// the value as outside input: anything that is not a complete, well-formed archive gives nothing.
//
// The sites travel as a one-panel project in the native document format, so every field the format
// keeps survives; groups travel with their members. This is the one place that knows the form.
namespace mw_SiteArchive {

// Larger archives are refused when decoding.
inline constexpr qsizetype kMaximumSize = 64 * 1024 * 1024;

[[nodiscard]] QCborValue encodeModelSites(const std::vector<HORef<SSite>>& sites);
// Empty (reported) for anything but a whole archive of at least one site.
[[nodiscard]] std::vector<HORef<SSite>> decodeModelSites(const QCborValue& archive);

[[nodiscard]] QCborValue encodeModelSite(const SSite& site);
// Empty (reported) unless the archive holds exactly one site.
[[nodiscard]] HORef<SSite> decodeModelSite(const QCborValue& archive);

} // namespace mw_SiteArchive
