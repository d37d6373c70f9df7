#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace coltest {

// A native project file of `panels` pages, with its search text (none when null) and, unless asked
// otherwise, its stored thumbnails.
QByteArray nativeTemplate(const QString& searchText, bool withThumbnails = true, int panels = 1);

// The sibling-format sample from the fixtures.
QByteArray siblingTemplate();

// Writes a search index with the given (identifier, text) rows, as the index builder makes it.
void writeIndex(const QString& path, const QList<QPair<QString, QString>>& rows);

} // namespace coltest
