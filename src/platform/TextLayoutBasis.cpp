/*
 * Lays text out against one shared one-pixel image set to 72 dpi instead of the screen or printer;
 * prepare hands that image to the document along with its font and wrap settings.
 */
#include "platform/TextLayoutBasis.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>

#include "platform/Fonts.h"

namespace pf {

namespace {

// 72 dots per inch.
constexpr int kDotsPerMeter = 2835;

} // namespace

QPaintDevice* TextLayoutBasis::device()
{
    // Static, because layouts keep the bare pointer. 72 / 0.0254 m is 2834.6, rounded to 2835.
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        return image;
    }();
    return &reference;
}

void TextLayoutBasis::prepare(QTextDocument& document)
{
    static const bool fallbacksInstalled = [] {
        Fonts::installFallbacks();
        return true;
    }();
    (void)fallbacksInstalled;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(device());
    document.setDocumentMargin(0);
    document.setUseDesignMetrics(true);
    document.setDefaultFont(Fonts::userFont());
    QTextOption option = document.defaultTextOption();
    // A word wider than the line breaks inside itself instead of running over the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    document.setDefaultTextOption(option);
}

} // namespace pf
