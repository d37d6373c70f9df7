/*
 * Builds a 256-entry lookup table at compile time, then runs the file through it in chunks of 4096
 * bytes, so memory use does not grow with the file.
 */
#include "foundation/cf_crc2CPP.h"

#include <array>
#include <cstdint>

#include <QFile>

#include "foundation/cf_Failure.h"

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320;
constexpr qint64 kChunkSize = 4096;

// Entry n is what byte n becomes after eight shift-and-xor steps, which lets the read loop do one
// lookup per byte instead of eight steps.
constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> adwCrc32Table = makeTable();

} // namespace

int cf_crc2CPP::computeCrc2WithCopy(const QString& path)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(path.isEmpty());
        // The path goes to the file system as it is (UTF-8), so no file name is out of reach.
        QFile file(path);
        CF_FAIL_IF(!file.open(QIODevice::ReadOnly));
        std::uint32_t crc = 0xFFFFFFFF;
        char chunk[kChunkSize];
        qint64 count = 0;
        while ((count = file.read(chunk, kChunkSize)) > 0) {
            for (qint64 i = 0; i < count; ++i)
                crc = (crc >> 8) ^ adwCrc32Table[(crc ^ static_cast<unsigned char>(chunk[i])) & 0xFF];
        }
        // A read error ends the loop just as the end of the file does; only the negative count
        // tells them apart.
        CF_FAIL_IF(count < 0);
        return static_cast<int>(~crc & 0x7FFFFFFF);
    });
}
