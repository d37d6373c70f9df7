#include "EngineShare.h"

#include <QPainter>

bool PaintRecording(const std::vector<GRecordingContext::Operation>& operations, QPainter& painter)
{
    using Kind = GRecordingContext::Operation::Kind;
    using Mode = GContext::DrawingMode;
    const QTransform base = painter.worldTransform();
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    bool complete = true;
    for (const GRecordingContext::Operation& op : operations) {
        switch (op.kind) {
        case Kind::Save:
            painter.save();
            break;
        case Kind::Restore:
            painter.restore();
            break;
        case Kind::Paint:
            painter.setWorldTransform(op.transform * base);
            if (op.mode != Mode::Stroke)
                painter.fillPath(op.path, op.fill);
            if (op.mode != Mode::Fill) {
                QPen pen(op.stroke, op.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
                pen.setMiterLimit(5.0);
                painter.strokePath(op.path, pen);
            }
            break;
        case Kind::Clip:
            painter.setWorldTransform(op.transform * base);
            painter.setClipPath(op.path, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            break;
        case Kind::Image:
            painter.setWorldTransform(op.transform * base);
            painter.drawImage(op.rect, op.image);
            break;
        case Kind::Shading:
        case Kind::Picture:
        case Kind::Glyphs:
        case Kind::Text:
            complete = false;
            break;
        }
    }
    painter.restore();
    return complete;
}
