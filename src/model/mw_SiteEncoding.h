#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Strict readers of site-encoding entries. Encodings come from the clipboard too, so an entry of
// the wrong type reads as absent instead of being converted.
namespace mw_SiteEncoding {

// An integer entry (no boolean, floating-point or text value) within [min, max].
[[nodiscard]] std::optional<int64_t> Integer(const QVariantMap& encoding, const char* key, int64_t min,
                                             int64_t max);
// A data entry of exactly the length given.
[[nodiscard]] std::optional<QByteArray> Data(const QVariantMap& encoding, const char* key, qsizetype length);
// A text entry.
[[nodiscard]] std::optional<QString> Text(const QVariantMap& encoding, const char* key);
// Whether the entry is there at all.
[[nodiscard]] bool Has(const QVariantMap& encoding, const char* key);

// Deepest nesting of dictionaries and lists an encoding may hold (the encoding itself is level 1).
inline constexpr int kMaxNesting = 16;

// The encoding as CBOR for the clipboard and undo: texts, integers, booleans, reals, dates, data,
// dictionaries and lists; attributed texts go as their archive. Empty (reported) when a value has
// no CBOR form.
[[nodiscard]] QByteArray ToCbor(const QVariantMap& encoding);
// An encoding read back from CBOR; none (reported) for malformed or trailing bytes, a top level that
// is not a dictionary, keys that are not texts, values of other kinds or nesting beyond kMaxNesting.
[[nodiscard]] std::optional<QVariantMap> FromCbor(const QByteArray& bytes);

} // namespace mw_SiteEncoding
