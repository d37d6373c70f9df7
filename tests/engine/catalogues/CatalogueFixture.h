#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "platform/Bundle.h"

namespace cataloguetest {

// A bundle folder in a temporary directory whose Resources the test fills.
class FixtureBundle
{
public:
    FixtureBundle();

    // Resources/<name>.plist holding the value.
    void writePlist(const QString& name, const QVariant& value) const;
    // Resources/<file> holding the bytes as they are.
    void writeFile(const QString& file, const QByteArray& bytes) const;
    QString resourcePath(const QString& file) const;
    pf::Bundle bundle() const { return pf::Bundle(mDir.path()); }

private:
    QTemporaryDir mDir;
};

// A small picture's PNG bytes.
QByteArray pngBytes(const QColor& color = Qt::red);

// Pixels of the image that differ from its top-left corner (the background).
int inkedPixels(const QImage& image);

} // namespace cataloguetest
