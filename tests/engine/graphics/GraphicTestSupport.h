#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "engine/core/Placement.h"
#include "engine/graphics/psi_Driver.h"

namespace graphicstest {

// tests/fixtures/engine/graphics/<name>
QString fixture(const QString& name);
QByteArray FixtureBytes(const char* name);
// Resizing keeps the placement's centre.
constexpr uint8_t kCentred = 0x11;

struct Drawing
{
    QImage image;
    int16_t result = -1;
};

// A PDF or an EPS drawn by the engine into a canvas of the size, centred in the placement.
Drawing DrawPdf(const QByteArray& data, const Placement& placement, int width = 100, int height = 100);
Drawing DrawEps(const QByteArray& data, const Placement& placement, int width = 100, int height = 100,
                PSIInterruptFunction interrupt = nullptr);

// A rectangle placement of length x breadth centred on the origin.
Placement CentredPlacement(uint16_t length, uint16_t breadth, uint16_t baselineAngle = 0);
// A transparent image of the size with the painter's origin in its middle, as the engine draws.
QImage Canvas(int width, int height);
// Writes bytes to a file in the folder; the file's path.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);
// The box of the pixels whose alpha is above half.
QRect PaintedBounds(const QImage& image);
// The mean difference of the colour channels of two images of one size, 0 (equal) to 1.
double MeanDifference(const QImage& a, const QImage& b);
// CIE 1976 colour difference of two sRGB colours.
double DeltaE(const QColor& a, const QColor& b);
// What the interpreter draws (png16m, colour-managed) when run with the arguments; null when it fails.
QImage InterpreterImage(const QStringList& arguments);
// Checks a 100 x 100 drawing of clips.eps: its clipped and even-odd paintings.
void ExpectClipsDrawing(const QImage& image);

} // namespace graphicstest
