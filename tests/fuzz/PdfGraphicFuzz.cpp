// Feeds arbitrary bytes to the PDF graphic as a placed PDF: its page is drawn by the PDF drawing
// program in a process of its own, so a fault the bytes find there shows as a failed drawing (the
// drawing program's crash), never as a fault of this process, which places the page's pixels (into a
// bitmap) or replays the recorded page (into a recording, as print does).
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include "engine/core/Placement.h"
#include "engine/device/GPainterContext.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/mw_PDF.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startQuietGuiApplication(argc, argv);
    // An input the program cannot draw in a moment is a stall the target reports (run it with -timeout
    // above the wall-clock limit), not seconds of every run.
    cf_PdfDrawing::SetTimeLimit(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size)
{
    const QByteArray pdf(reinterpret_cast<const char*>(bytes), qsizetype(size));
    Placement placement;
    placement.length = 60;
    placement.breadth = 60;
    const auto draw = [&](QPaintDevice& device) {
        QPainter painter(&device);
        painter.translate(32, 32);
        GPainterContext context(painter);
        mw_PDF::Draw(&context, pdf, placement, 0x11);
    };
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    draw(image);
    QPicture recording;
    draw(recording);
    return 0;
}
