#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

// Encoded image bytes and the type identifier detected from them.
struct cf_ImageSource
{
    QByteArray data;
    QString typeIdentifier;
};

using cf_ImageSourceRef = std::shared_ptr<const cf_ImageSource>;
