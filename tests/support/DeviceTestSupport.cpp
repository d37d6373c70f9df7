#include "support/DeviceTestSupport.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"
#include "support/TestSupport.h"

namespace devicetest {

void RecordingDeviceTest::SetUp()
{
    SCDraw_ResetFillState();
    SDapLib::InitContextDrawDevice(&context);
}

void RecordingDeviceTest::TearDown()
{
    SDapLib::CloseDrawDevice();
    SCDraw_ResetFillState();
}

::testing::AssertionResult matchesGolden(const QImage& actual, const QString& name, int tolerance)
{
    const QString goldenPath = pwtest::fixturePath(QStringLiteral("engine/device/%1.png").arg(name));
    const QImage rendered = actual.convertToFormat(QImage::Format_ARGB32);
    if (!QFileInfo::exists(goldenPath) && qEnvironmentVariableIntValue("PW_WRITE_GOLDEN") == 1) {
        if (!rendered.save(goldenPath))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.toStdString();
        return ::testing::AssertionSuccess() << "wrote " << goldenPath.toStdString();
    }
    const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_ARGB32);
    QString problem;
    if (golden.isNull()) {
        problem = QStringLiteral("no golden image at %1").arg(goldenPath);
    } else if (golden.size() != rendered.size()) {
        problem = QStringLiteral("size differs from the golden image");
    } else {
        for (int y = 0; y < golden.height() && problem.isEmpty(); ++y) {
            for (int x = 0; x < golden.width(); ++x) {
                const QRgb a = golden.pixel(x, y);
                const QRgb b = rendered.pixel(x, y);
                const int difference =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                if (difference > tolerance) {
                    problem = QStringLiteral("pixel (%1, %2) differs by %3").arg(x).arg(y).arg(difference);
                    break;
                }
            }
        }
    }
    if (problem.isEmpty())
        return ::testing::AssertionSuccess();
    const QDir out(QCoreApplication::applicationDirPath() + QStringLiteral("/failed-images"));
    out.mkpath(QStringLiteral("."));
    const QString actualPath = out.filePath(name + QStringLiteral(".png"));
    rendered.save(actualPath);
    return ::testing::AssertionFailure() << name.toStdString() << ": " << problem.toStdString()
                                         << "; actual image written to " << actualPath.toStdString();
}

} // namespace devicetest
