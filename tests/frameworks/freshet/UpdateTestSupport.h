#pragma once

#include <chrono>
#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace updatetest {

// The method namespace the tests' update service answers in.
inline const QString kServiceNamespace = QStringLiteral("urn:test:productupdate/");

inline QString key(const char* name)
{
    return QLatin1String(name);
}

// Runs the event loop until the condition holds; false when the time-out passed first.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

// Deletes the objects whose deletion was deferred to the event loop.
void flushDeferredDeletes();

// Writes an executable shell script into folder and returns its path.
QString writeScript(const QString& folder, const QString& name, const QByteArray& body);

// The names of the files in folder (hidden ones included).
QStringList filesIn(const QString& folder);

} // namespace updatetest
