// Feeds arbitrary bytes to the RTF reader and the text archive reader; the first byte picks the
// reader. Whatever a reader accepts must write back as RTF and as an archive that read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "platform/AttributedString.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TextArchive.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startQuietGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const pf::AttributedString text = data[0] & 1 ? pf::TextArchive::read(input) : pf::RtfReader::read(input);
    if (text.isNull())
        return 0;
    if (pf::TextArchive::read(pf::TextArchive::write(text)) != text)
        std::abort();
    if (pf::RtfReader::read(pf::RtfWriter::write(text)).isNull())
        std::abort();
    (void)text.string();
    return 0;
}
