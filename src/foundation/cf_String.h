#pragma once

#include <cstdint>
#include <string>

#include <QString>

using OSType = std::uint32_t;
// A Pascal string: a length byte, then up to 255 bytes.
using Str255 = unsigned char[256];

// Conversions between the program's strings and its byte strings, Pascal strings, UTF-16 text,
// file-system paths and four-character codes. Paths and model text are UTF-8; Mac Roman remains
// for four-character codes and legacy binary text.
class cf_String
{
public:
    enum class Encoding
    {
        MacRoman,
        UTF8,
    };

    enum ComparisonResult
    {
        kCompareLessThan = -1,
        kCompareEqualTo = 0,
        kCompareGreaterThan = 1,
    };

    // False (code untouched) unless the string is exactly four Mac Roman characters.
    [[nodiscard]] static bool GetOSTypeFromCFString(const QString& string, OSType& code);
    // The code's bytes, most significant first, as Mac Roman text ending at the first zero byte.
    static QString CreateCFStringFromOSType(OSType code);
    // The code's bytes as a C string (stops at a zero byte).
    static std::string GetStdString(OSType code);

    // The string's bytes in the encoding; empty for a null string or text the encoding cannot hold.
    static std::string GetStdString(const QString& string, Encoding encoding);
    static std::string GetStdString(const QString& string)
    {
        return GetStdString(string, Encoding::MacRoman);
    }
    static std::u16string GetUniCharString(const QString& string);
    // The path's bytes for the file system (UTF-8); a null string is reported and gives "".
    static std::string GetFileSystemRepresentation(const QString& string);

    static void Convert(const unsigned char* pascalString, std::string& out);
    // Strings longer than 255 bytes are cut.
    static void Convert(const std::string& string, Str255& out);

    static ComparisonResult Compare(const QString& a, const QString& b);
    static ComparisonResult CompareCaseInsensitive(const QString& a, const QString& b);
};
