#pragma once

class QPaintDevice;
class QTextDocument;

namespace pf {

// The one basis on which every body text is measured and broken: a 72-dpi device, so one unit is one
// point and fonts resolve to the same faces and metrics on screen, in print, in exported images and
// while editing. Drawing then only scales what was laid out here. Main thread.
class TextLayoutBasis
{
public:
    // The 72-dpi reference device.
    [[nodiscard]] static QPaintDevice* device();
    // Sets a document up on the basis: laid out on the reference device with design metrics, no
    // document margin, no undo history, the user font as its default; installs the font stand-ins.
    static void prepare(QTextDocument& document);
};

} // namespace pf
