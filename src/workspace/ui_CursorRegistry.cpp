/*
 * Looks cursors up in a map by key and builds absent ones from bundle images on demand. A request
 * by name tries the map first; on a miss the name becomes a path, a pixmap and then a cursor, each
 * add function handing over to the next until addCursor stores it. Failures are reported where
 * they are detected and come back as false or as no cursor.
 */
#include "workspace/ui_CursorRegistry.h"

#include "foundation/CReportError.h"
#include "platform/Bundle.h"

ui_CursorRegistry& ui_CursorRegistry::sharedRegistry()
{
    static ui_CursorRegistry registry;
    return registry;
}

std::optional<QCursor> ui_CursorRegistry::cursorForKey(const QString& key) const
{
    if (key.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return std::nullopt;
    }
    const auto found = mCursors.find(key);
    if (found == mCursors.end())
        return std::nullopt;
    return found->second;
}

std::optional<QCursor> ui_CursorRegistry::cursorForNamedImage(const QString& name)
{
    if (std::optional<QCursor> cursor = cursorForKey(name))
        return cursor;
    // The result can be ignored because the lookup below tells whether it worked. A failure is not
    // remembered, so a later request tries and reports again.
    addCursorWithNamedImage(name, name);
    return cursorForKey(name);
}

QCursor ui_CursorRegistry::cursorForNamedImageOrArrow(const QString& name)
{
    return cursorForNamedImage(name).value_or(QCursor(Qt::ArrowCursor));
}

bool ui_CursorRegistry::addCursorWithNamedImage(const QString& name, const QString& key)
{
    if (name.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const QString path = pf::Bundle::main().pathForResource(name, QString());
    // A path that was not found becomes a null pixmap, so it ends in the same report as an
    // unreadable image.
    return addCursorWithImage(path.isEmpty() ? QPixmap() : QPixmap(path), key);
}

bool ui_CursorRegistry::addCursorWithImage(const QPixmap& image, const QString& key)
{
    // Integer division: an image 15 pixels wide gets its hot spot at x = 7.
    return addCursorWithImage(image, QPoint(image.width() / 2, image.height() / 2), key);
}

bool ui_CursorRegistry::addCursorWithImage(const QPixmap& image, const QPoint& hotSpot, const QString& key)
{
    if (image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return addCursor(QCursor(image, hotSpot.x(), hotSpot.y()), key);
}

bool ui_CursorRegistry::addCursor(const QCursor& cursor, const QString& key)
{
    if (key.isEmpty() || mCursors.count(key) != 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mCursors.emplace(key, cursor);
    return true;
}
