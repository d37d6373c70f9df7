#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// Path-extension helpers and the key-value query that the collections put on image URLs:
// "<url>?k=v;k=v", keys and values percent-encoded so that ";", "=" and "&" inside them survive.
namespace ns_URLExt {

QUrl urlDeletingPathExtension(const QUrl& receiver);
// A null extension gives a plain copy.
QUrl urlAppendingPathExtension(const QUrl& receiver, const QString& extension);
QUrl urlReplacingPathExtension(const QUrl& receiver, const QString& extension);
// Never null: "" when the last path component has none.
QString urlPathExtension(const QUrl& receiver);
QUrl urlByStandardizingPath(const QUrl& receiver);

// Tokens split at every "=" and ";" and paired in order; an odd last token is ignored and a repeated
// key keeps its last value.
QVariantMap queryKeyValues(const QUrl& receiver);
// Strings and numbers are added trimmed; other or blank values are reported and skipped. The "?" is
// added even when the receiver has a query already; the receiver comes back when the text is no URL.
QUrl urlByAppendingQueryKeyValues(const QUrl& receiver, const QVariantMap& keyValues);

} // namespace ns_URLExt
