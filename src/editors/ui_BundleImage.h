#pragma once

#include <functional>

#include <QPixmap>
#include <QString>

#include "platform/Services.h"

// The images of the bundle's Resources folder ("<name>.png") that the window chrome and the edit panels
// are drawn with.
namespace ui_BundleImage {

// Null when the bundle has no such image or it cannot be read.
[[nodiscard]] QPixmap named(const QString& name);

// Where the images come from: the bundle, unless a test overrides it for a scope.
struct Source : pf::ServiceOf<std::function<QPixmap(const QString& name)>>
{
    static constexpr char kName[] = "ui_BundleImage::Source";
    static Type initial();
};

} // namespace ui_BundleImage
