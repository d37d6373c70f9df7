#pragma once

#include <QString>
#include <QStringList>
#include <QAnyStringView>
#include <QStringView>

namespace pf {

// Content type identifiers ("public.png") for files, found from their content (and their
// extension where the content alone is not decisive) through the shared MIME database.
namespace TypeIdentifiers {

inline constexpr const char* kBMP = "com.microsoft.bmp";
inline constexpr const char* kPNG = "public.png";
inline constexpr const char* kEPS = "com.adobe.encapsulated-postscript";
inline constexpr const char* kGIF = "com.compuserve.gif";
inline constexpr const char* kJPEG = "public.jpeg";
inline constexpr const char* kPICT = "com.apple.pict";
inline constexpr const char* kTIFF = "public.tiff";
inline constexpr const char* kPDF = "com.adobe.pdf";
inline constexpr const char* kJPEG2000 = "public.jpeg-2000";
inline constexpr const char* kPostScript = "com.adobe.postscript";
inline constexpr const char* kXML = "public.xml";
inline constexpr const char* kPlainText = "public.plain-text";
inline constexpr const char* kFolder = "public.folder";
inline constexpr const char* kData = "public.data";
inline constexpr const char* kNativeDocument = "com.brellinor.torvel.xml.v1";
inline constexpr const char* kSiblingDocument = "com.brellinor.corvane.xml.v1";
inline constexpr const char* kLegacyDocument = "com.brellinor.mwmac.legacy.bin";

// The identifier of an existing file or folder; empty when nothing exists at the path.
QString forFile(const QString& path);
// The identifier that the file's content alone shows, its name not consulted; kData when the content
// shows nothing known, empty when no file exists at the path.
QString forContent(const QString& path);
// The preferred extension without the dot; empty when the type declares none or is unknown.
QString preferredExtension(QAnyStringView identifier);
// Every file-name extension of the type, without the dot, the preferred one first; empty when unknown.
QStringList extensions(QAnyStringView identifier);
// The system's localized description of the type; empty for an unknown type.
QString description(QAnyStringView identifier);
// Identifiers compare without regard to letter case.
bool equal(QAnyStringView a, QAnyStringView b);

} // namespace TypeIdentifiers

} // namespace pf
