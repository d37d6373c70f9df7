// Feeds arbitrary bytes to the delimited text reader and turns the rows into merge records, with and
// without the first row as field names. Every record must hold only named, non-empty values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QCoreApplication>
#include <QVariantMap>

#include "merge/mrg_DelimitedTextReader.h"
#include "merge/mrg_MergeRecords.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const mrg_DelimitedTextReader::Result parsed = mrg_DelimitedTextReader::parseBytes(input);
    if (!parsed.ok())
        return 0;
    for (const bool header : {false, true}) {
        const mrg_MergeRecords::Result merged =
            mrg_MergeRecords::fromRows(parsed.rows, parsed.maxFieldCount, header);
        for (const QVariant& record : merged.records) {
            const QVariantMap map = record.toMap();
            if (map.isEmpty())
                std::abort();
            for (auto it = map.begin(); it != map.end(); ++it)
                if (!merged.fields.contains(it.key()) || it.value().toString().isEmpty())
                    std::abort();
        }
    }
    return 0;
}
