#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

class QMimeData;

// The pasteboard types of the editing window, as clipboard and drag format names, and the argument
// that carries a pasteboard to the paste and drop actions.
namespace mw_PasteboardTypes {

// Our own site list: a CBOR array of archived sites.
inline constexpr char kSiteListPBoardType[] = "com.velumadevelopment.mosswick.sitelist.v1.0.0";
inline constexpr char kRTFPboardType[] = "text/rtf";
inline constexpr char kRTFDPboardType[] = "text/rtfd";
inline constexpr char kStringPboardType[] = "text/plain";
// Stands for any picture the clipboard holds.
inline constexpr char kTIFFPboardType[] = "image/tiff";
inline constexpr char kPostScriptPboardType[] = "application/postscript";

// Whether the data offers the type: RTF also under "application/rtf", the string as any text, TIFF
// as any image; other types by their exact format.
[[nodiscard]] bool offersType(const QMimeData& data, const QString& type);
// The first of the types the data offers; null when it offers none.
[[nodiscard]] QString availableTypeFromArray(const QMimeData& data, const QStringList& types);

} // namespace mw_PasteboardTypes

// The argument of the paste and drop actions: the pasteboard they read (not owned, valid for the call).
struct mw_PasteboardArgument
{
    const QMimeData* pasteboard = nullptr;
};
Q_DECLARE_METATYPE(mw_PasteboardArgument)
