#pragma once

#include <QString>

// Where graphics are found: the clip-art collection folder and the markers that graphic paths carry
// ("?ResID=" for graphics stored inside a document, "[**REL**]" before a path relative to the
// collection). Main thread only.
namespace mw_GraphicPaths {

inline constexpr char kResourceIdMarker[] = "?ResID=";
inline constexpr char kRelativePrefix[] = "[**REL**]";

// The absolute path of the clip-art content folder: the one set with setGraphicsPath(), else the
// bundle's; null (reported) when there is none.
[[nodiscard]] QString graphicsPath();
// Points the collection elsewhere (the collections layer, tests); a null path returns to the bundle's.
void setGraphicsPath(const QString& path);
// The folder joined with the relative path; the folder itself for an empty one.
[[nodiscard]] QString graphicsPathForContentFolder(const QString& relativePath);
// The path relative to the clip-art folder (compared without regard to case) when the path lies
// inside it, else a null string.
[[nodiscard]] QString relativeToGraphicPathOfPath(const QString& path);
// Whether the file's type is one of the graphic formats a user can place; false (reported) when the
// type cannot be determined.
[[nodiscard]] bool isSupportedGraphic(const QString& path);
// The path cut before "?ResID=".
[[nodiscard]] QString pathWithoutResourceID(const QString& path);
// The path after "[**REL**]" when it holds it.
[[nodiscard]] QString pathWithoutRelativePrefix(const QString& path);

} // namespace mw_GraphicPaths
