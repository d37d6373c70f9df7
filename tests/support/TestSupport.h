#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace pwtest {

// The private home folder the test program runs in (HOME and the XDG folders point inside it).
QString homeFolder();

// Path of a file under tests/fixtures/.
QString fixturePath(const QString& relative);

// Path of a file under the build tree's test output folder (its folder made on demand): actual images of
// failed comparisons, screenshots and contact sheets for a person to look at.
QString outputPath(const QString& relative);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// A PDF file of the objects given, numbered from 1 (object 1 the catalogue), with its cross-reference table.
QByteArray pdfOfObjects(const QList<QByteArray>& objects);

// A one-page PDF of 200 x 100 points filled red, slow to draw: its compressed page holds `fills` tiny
// red fills over the red page.
QByteArray slowPdf(int fills = 150000);

// The permission bits of a file or folder (0600, 0700 ...); -1 when there is none.
int fileMode(const QString& path);

// Compares an image with the golden image tests/fixtures/<relative>. A pixel differs when one of its
// channels (alpha included) differs by more than tolerance; the images match when at most allowedPixels
// pixels differ. A mismatch writes the actual image to outputPath(relative). With PW_WRITE_GOLDENS=1 in
// the environment a missing or mismatching golden image is rewritten from the actual one instead.
::testing::AssertionResult matchesGoldenImage(const QImage& image, const QString& relative, int tolerance,
                                              int allowedPixels = 0);

// Runs `work` in a child process and answers whether it succeeded and the most memory (kB) the child held
// above what it held when the work began: nothing the test did before counts. Under the address sanitizer,
// whose quarantine holds on to freed blocks, that is the most heap allocated and not yet freed. Under the
// thread sanitizer it is not measured: kilobytes is -1.
struct PeakGrowth
{
    bool succeeded = false;
    long kilobytes = -1;
};
PeakGrowth peakGrowthOf(const std::function<bool()>& work);

} // namespace pwtest
