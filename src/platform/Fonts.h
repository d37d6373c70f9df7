#pragma once

#include <QFont>
#include <QString>

namespace pf {

// Fonts of the text system: the user font (the face new text starts in) and the faces that stand in
// for common document families this machine lacks. A stand-in has the metrics of the family it
// replaces, so text breaks as it was designed; formats keep naming the family they were given.
class Fonts
{
public:
    static constexpr qreal kDefaultUserFontSize = 12;

    // Registers the stand-ins of the families that are not installed; once per process, and again
    // after fonts were added. Main thread.
    static void installFallbacks();
    // The stand-in registered for a family, or an empty string when the family needs none.
    [[nodiscard]] static QString fallbackFamily(const QString& family);

    // The user font at a size in points; 0 or less gives the default size.
    [[nodiscard]] static QFont userFont(qreal pointSize = 0);
    [[nodiscard]] static QString userFontFamily();
    // An empty family restores the default one.
    static void setUserFontFamily(const QString& family);
};

} // namespace pf
