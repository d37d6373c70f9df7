#pragma once

#include <QString>

// The CRC-32 (IEEE 802.3, reflected) of a file's contents, with the top bit cleared so that it is never
// negative as a signed 32-bit number. The embedded-graphic cache identifies graphic files by it.
class cf_crc2CPP
{
public:
    // 0 when the file cannot be read (reported), which callers cannot tell from a real CRC of 0.
    static int computeCrc2WithCopy(const QString& path);
};
