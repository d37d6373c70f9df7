#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Which files the designer tools read: native documents, and sibling-format documents (by their name or
// type, or an XML file whose root element is the sibling format's).
namespace tm_DocumentFiles {

enum class Kind
{
    Other,
    Native,
    Sibling
};

Kind KindOfFile(const QString& path);

// A file or folder of the tree that cannot be read, and why.
struct Unreadable
{
    QString path;
    QString reason;
};

// The path itself when it is a file of an accepted kind, else every such file below the folder at any
// depth, sorted; nullopt when nothing exists at the path. Folders that cannot be listed, files that cannot
// be read (or are no regular files) and links below the folder that lead to a folder or an accepted file
// (links are not followed) go to unreadable, sorted, when given.
std::optional<QStringList> Collect(const QString& path, bool includeSibling,
                                   QList<Unreadable>* unreadable = nullptr);

// Why a file is not a well-formed XML document, as the parser says it.
QString ParserDescription(const QString& path);

} // namespace tm_DocumentFiles
