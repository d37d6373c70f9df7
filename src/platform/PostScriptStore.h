#pragma once

#include <optional>

#include <QByteArray>
#include <QRectF>
#include <QString>

#include "platform/PostScript.h"

namespace pf {

// Captures and measured bounds kept on disk by document content, so that a document interpreted in one
// launch is not interpreted again in the next. Every entry carries a stamp of the record format and of the
// capture prologue; an entry made under another stamp, or one that is damaged or cut short, reads as
// missing. Writes are atomic; the least recently used entries go when the folder passes its budget.
class PostScriptStore
{
public:
    // stamp: what the entries depend on besides the content (format and prologue).
    PostScriptStore(QString folder, QByteArray stamp, qint64 budget = kDefaultBudget);

    // key: the SHA-256 of the document.
    std::optional<PostScript::Capture> readCapture(const QByteArray& key) const;
    void writeCapture(const QByteArray& key, const PostScript::Capture& capture) const;
    // The outer optional is whether an entry was found; the inner one the bounds it holds.
    std::optional<std::optional<QRectF>> readBounds(const QByteArray& key) const;
    void writeBounds(const QByteArray& key, const std::optional<QRectF>& bounds) const;

    // Removes every entry.
    void clear() const;

    const QString& folder() const { return mFolder; }

    static constexpr qint64 kDefaultBudget = qint64(256) << 20;

private:
    QString entryPath(const QByteArray& key, char kind) const;
    QByteArray read(const QByteArray& key, char kind) const;
    void write(const QByteArray& key, char kind, const QByteArray& payload) const;
    void trim() const;

    QString mFolder;
    QByteArray mStamp;
    qint64 mBudget;
};

} // namespace pf
