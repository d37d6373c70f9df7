/*
 * Edits the path extension of a URL and reads or writes a query of key-value pairs. The extension
 * functions share extensionDot, which decides whether a name has an extension at all, and they
 * keep a folder's trailing slash. The query functions mirror each other: writing encodes each key
 * and value before joining them, and reading splits before decoding.
 */
#include "foundation/ns_URLExt.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "foundation/cf_Failure.h"
#include "platform/NumberValue.h"

namespace ns_URLExt {

namespace {

constexpr QLatin1Char kPairSeparator(';');
constexpr QLatin1Char kKeyValueSeparator('=');

// Where the extension's dot sits in the path (a trailing separator set aside), or -1.
qsizetype extensionDot(const QString& path)
{
    // end is one past the last character of the name, without the folder slash.
    const qsizetype end = path.endsWith(QLatin1Char('/')) ? path.size() - 1 : path.size();
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'), end - 1);
    // In "/a/b.txt" the name starts at 3 and the dot is at 4, so 4 is returned. A leading dot, as
    // in "/a/.b", a final dot, as in "/a/b.", and a dot in a parent folder do not count.
    return dot > nameStart && dot < end - 1 ? dot : -1;
}

// Only the path changes; scheme, host and query are carried over.
QUrl withPath(const QUrl& receiver, const QString& path)
{
    QUrl url = receiver;
    url.setPath(path);
    return url;
}

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QUrl urlDeletingPathExtension(const QUrl& receiver)
{
    QString path = receiver.path();
    const qsizetype dot = extensionDot(path);
    if (dot < 0)
        return receiver;
    // Noted before truncating, which cuts off the slash too: "/a/b.c/" becomes "/a/b" and then
    // "/a/b/".
    const bool folder = path.endsWith(QLatin1Char('/'));
    path.truncate(dot);
    return withPath(receiver, folder ? path + QLatin1Char('/') : path);
}

QUrl urlAppendingPathExtension(const QUrl& receiver, const QString& extension)
{
    QString path = receiver.path();
    if (extension.isEmpty() || path.isEmpty())
        return receiver;
    const bool folder = path.size() > 1 && path.endsWith(QLatin1Char('/'));
    if (folder)
        path.chop(1);
    path += QLatin1Char('.') + extension;
    return withPath(receiver, folder ? path + QLatin1Char('/') : path);
}

QUrl urlReplacingPathExtension(const QUrl& receiver, const QString& extension)
{
    // With an empty extension this only deletes the old one; a name without an extension simply
    // gains the new one.
    return urlAppendingPathExtension(urlDeletingPathExtension(receiver), extension);
}

QString urlPathExtension(const QUrl& receiver)
{
    QString path = receiver.path();
    const qsizetype dot = extensionDot(path);
    if (dot < 0)
        return QStringLiteral("");
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.mid(dot + 1);
}

QUrl urlByStandardizingPath(const QUrl& receiver)
{
    // The result is a file URL whatever the receiver's scheme was, and query and fragment are
    // lost. cleanPath resolves "." and ".." as text, without looking at the disk.
    return QUrl::fromLocalFile(QDir::cleanPath(receiver.path()));
}

QVariantMap queryKeyValues(const QUrl& receiver)
{
    static const QRegularExpression separators(QStringLiteral("[=;]"));
    QVariantMap keyValues;
    if (!receiver.hasQuery())
        return keyValues;
    // The query is split while still encoded, so a "%3D" or "%3B" inside a value does not act as a
    // separator. "a=1;b=2;c" gives a = 1 and b = 2.
    const QStringList tokens = receiver.query(QUrl::FullyEncoded).split(separators);
    for (qsizetype i = 0; i + 1 < tokens.size(); i += 2)
        keyValues.insert(QUrl::fromPercentEncoding(tokens[i].toLatin1()),
                         QUrl::fromPercentEncoding(tokens[i + 1].toLatin1()));
    return keyValues;
}

QUrl urlByAppendingQueryKeyValues(const QUrl& receiver, const QVariantMap& keyValues)
{
    QStringList pairs;
    for (auto it = keyValues.constBegin(); it != keyValues.constEnd(); ++it) {
        // Each pair has its own guard, so a refused value drops only that pair and the loop goes
        // on.
        CF_GUARDED_VOID([&] {
            CF_FAIL_IF(it->typeId() != QMetaType::QString && !pf::NumberValue::isNumber(*it));
            const QString value = it->toString().trimmed();
            CF_FAIL_IF(value.isEmpty());
            pairs << encoded(it.key()) + kKeyValueSeparator + encoded(value);
        });
    }
    // Pairs follow the map's key order: b = 2 and a = 1 append "?a=1;b=2".
    const QUrl url(receiver.toString(QUrl::FullyEncoded) + QLatin1Char('?') + pairs.join(kPairSeparator),
                   QUrl::StrictMode);
    return url.isValid() ? url : receiver;
}

} // namespace ns_URLExt
