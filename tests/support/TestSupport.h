#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace pwtest {

// The private home folder the test program runs in (HOME and the XDG folders point inside it).
QString homeFolder();

// Path of a file under tests/fixtures/.
QString fixturePath(const QString& relative);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// The permission bits of a file or folder (0600, 0700 ...); -1 when there is none.
int fileMode(const QString& path);

// Compares an image with tests/fixtures/<relative>: it matches when at most allowedPixels pixels differ
// by more than channelSumTolerance (red + green + blue differences). A mismatch writes the actual image
// beside the test program; with PW_WRITE_GOLDENS set in the environment the golden is rewritten first.
::testing::AssertionResult matchesGoldenImage(const QImage& image, const QString& relative,
                                              int channelSumTolerance, int allowedPixels);

} // namespace pwtest
