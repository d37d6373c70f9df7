#pragma once

#include <QString>

namespace pwtest {

// The private home folder the test program runs in (HOME and the XDG folders point inside it).
QString homeFolder();

// Path of a file under tests/fixtures/.
QString fixturePath(const QString& relative);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace pwtest
