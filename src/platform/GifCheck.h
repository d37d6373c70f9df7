#pragma once

#include <QByteArrayView>
#include <QString>

namespace pf {

// The first picture of a GIF file, looked at before it is decoded. Decoders differ on damaged pictures:
// one draws whatever its codes give, garbage included, where others refuse it. A picture whose blocks run
// past the file, whose compressed codes name entries not yet made, or whose pixels name colours its
// palette lacks is damaged and is refused, as careful readers refuse it.
namespace GifCheck {

// Whether the bytes begin with a GIF signature.
[[nodiscard]] bool isGif(QByteArrayView head);

// Why the first picture cannot be drawn as it is meant, in words for the person; empty when it can, or
// when the bytes are no GIF at all.
[[nodiscard]] QString problem(QByteArrayView bytes);

} // namespace GifCheck

} // namespace pf
