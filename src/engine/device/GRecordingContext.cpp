#include "engine/device/GRecordingContext.h"

std::vector<GRecordingContext::Operation> GRecordingContext::paints() const
{
    std::vector<Operation> result;
    for (const Operation& operation : mOperations) {
        if (operation.kind == Operation::Kind::Paint)
            result.push_back(operation);
    }
    return result;
}

namespace {

GRecordingContext::Operation operationOfKind(GRecordingContext::Operation::Kind kind)
{
    GRecordingContext::Operation operation;
    operation.kind = kind;
    return operation;
}

} // namespace

void GRecordingContext::onSaveGState()
{
    mOperations.push_back(operationOfKind(Operation::Kind::Save));
}

void GRecordingContext::onRestoreGState()
{
    mOperations.push_back(operationOfKind(Operation::Kind::Restore));
}

void GRecordingContext::paintPath(const QPainterPath& path, DrawingMode mode, const GState& state)
{
    Operation operation = operationOfKind(Operation::Kind::Paint);
    operation.mode = mode;
    operation.path = path;
    operation.fill = state.fill;
    operation.stroke = state.stroke;
    operation.lineWidth = state.lineWidth;
    mOperations.push_back(operation);
}

void GRecordingContext::clipToPath(const QPainterPath& path)
{
    Operation operation = operationOfKind(Operation::Kind::Clip);
    operation.path = path;
    mOperations.push_back(operation);
}

void GRecordingContext::paintShading(const Shading& shading)
{
    Operation operation = operationOfKind(Operation::Kind::Shading);
    operation.shading = shading;
    mOperations.push_back(operation);
}
