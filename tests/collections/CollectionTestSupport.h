/*
 * Small helpers the collection tests share: files are written under folders made on demand, and
 * lists are reduced to names so that a test compares plain strings in list order.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "collections/col_Collection.h"
#include "collections/col_Item.h"

namespace coltest {

// ASSERT_TRUE leaves this function alone, not the calling test, which carries on after a failed
// open.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

template <class List> QStringList names(const List& list)
{
    QStringList result;
    for (const auto& element : list)
        result << element->name();
    return result;
}

inline QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace coltest
