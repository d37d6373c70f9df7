#pragma once

#include <map>
#include <optional>

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QString>

// The process's cursors made from images of the bundle's Resources folder, by key. A cursor made from
// an image has its hot spot in the middle of the image. The first cursor of a key stays. Main thread
// only (the registry is made once, even when first asked from two threads).
class ui_CursorRegistry
{
public:
    static constexpr char kResizeCursorNESW[] = "ResizeCursorNESW.png";
    static constexpr char kResizeCursorNWSE[] = "ResizeCursorNWSE.png";
    static constexpr char kRotateCursor[] = "RotateCursor.png";
    static constexpr char kMoveRulerGuideCursorEW[] = "MoveRulerGuideCursorEW.png";
    static constexpr char kMoveRulerGuideCursorNS[] = "MoveRulerGuideCursorNS.png";
    static constexpr char kHandCursor[] = "HandCursor.png";

    static ui_CursorRegistry& sharedRegistry();

    // None for an unknown or empty key (an empty key is reported).
    [[nodiscard]] std::optional<QCursor> cursorForKey(const QString& key) const;
    // The cursor of the bundle image of that name, made on first use; none when the image is missing.
    [[nodiscard]] std::optional<QCursor> cursorForNamedImage(const QString& name);
    // Like cursorForNamedImage, the arrow when the image is missing.
    [[nodiscard]] QCursor cursorForNamedImageOrArrow(const QString& name);

    bool addCursorWithNamedImage(const QString& name, const QString& key);
    bool addCursorWithImage(const QPixmap& image, const QString& key);
    bool addCursorWithImage(const QPixmap& image, const QPoint& hotSpot, const QString& key);
    // A null key or one that already has a cursor is reported and changes nothing.
    bool addCursor(const QCursor& cursor, const QString& key);
    void removeCursorForKey(const QString& key) { mCursors.erase(key); }
    void removeAllCursors() { mCursors.clear(); }

private:
    std::map<QString, QCursor> mCursors;
};
