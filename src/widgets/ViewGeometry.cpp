#include "widgets/ViewGeometry.h"

#include <QPixmap>
#include <QSinglePointEvent>
#include <QWidget>

#include "foundation/cf_Failure.h"

namespace pf {

QPointF convertPoint(const QPointF& point, const QWidget* from, const QWidget* to)
{
    return CF_GUARDED(point, [&] {
        CF_FAIL_IF(!from || !to);
        return to->mapFromGlobal(from->mapToGlobal(point));
    });
}

QRectF convertRect(const QRectF& rect, const QWidget* from, const QWidget* to)
{
    return CF_GUARDED(rect, [&] {
        CF_FAIL_IF(!from || !to);
        return QRectF(to->mapFromGlobal(from->mapToGlobal(rect.topLeft())), rect.size());
    });
}

QRectF convertToScreen(const QWidget* view, const QRectF& rect)
{
    return CF_GUARDED(rect, [&] {
        CF_FAIL_IF(!view);
        return QRectF(view->mapToGlobal(rect.topLeft()), rect.size());
    });
}

QRect frameInScreenCoordinates(const QWidget* view)
{
    return CF_GUARDED(QRect(), [&] {
        CF_FAIL_IF(!view);
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    });
}

QWidget* rootSuperView(QWidget* view)
{
    while (view && view->parentWidget())
        view = view->parentWidget();
    return view;
}

QPointF locationInView(const QSinglePointEvent& event, const QWidget* view)
{
    return CF_GUARDED(QPointF(), [&] {
        CF_FAIL_IF(!view);
        return view->mapFromGlobal(event.globalPosition());
    });
}

QImage snapshotView(QWidget* view)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!view);
        return view->grab().toImage();
    });
}

} // namespace pf
