#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace pf {

// The chunks of a PNG file, looked at before a decoder reads it. A chunk that claims more bytes than
// the file holds makes the decoder set aside room for all of them (gigabytes for a file of a few dozen
// bytes) and wait on a read that never comes; such a file is damaged and is refused before it is read.
namespace PngCheck {

// Whether the bytes begin with the PNG signature.
[[nodiscard]] bool isPng(QByteArrayView head);

// Why the PNG cannot be read safely, in words for the person; empty when it can, or when the bytes are
// no PNG at all.
[[nodiscard]] QString problem(QByteArrayView bytes);

// The same for the bytes from the device's position to its end; the device does not move. Sequential
// devices are not looked at.
[[nodiscard]] QString problem(QIODevice& device);

} // namespace PngCheck

} // namespace pf
