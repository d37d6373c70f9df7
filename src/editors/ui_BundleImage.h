#pragma once

#include <functional>

#include <QPixmap>
#include <QString>

// The images of the bundle's Resources folder ("<name>.png") that the window chrome and the edit panels
// are drawn with.
namespace ui_BundleImage {

// Null when the bundle has no such image or it cannot be read.
[[nodiscard]] QPixmap named(const QString& name);

// Where images come from instead of the bundle (tests); an empty provider restores the bundle.
using Provider = std::function<QPixmap(const QString& name)>;
void setProvider(Provider provider);

} // namespace ui_BundleImage
