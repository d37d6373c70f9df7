// Feeds arbitrary bytes to the vCard reader and builds the address book over what it read; every
// record of every person and group must hold only address-book fields with non-empty values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QCoreApplication>
#include <QVariantMap>

#include "merge/mrg_AddressBook.h"
#include "merge/mrg_VCardReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const mrg_VCardReader::Result read = mrg_VCardReader::read(input);
    const mrg_AddressBook book(read.cards);
    QStringList everyone = book.allGroupIdentifiers();
    for (const mrg_AddressBook::Entry& person : book.people())
        everyone.append(person.identifier);
    const QStringList fields = mrg_AddressBook::mergeFields();
    for (const QVariant& record : book.records(everyone)) {
        const QVariantMap map = record.toMap();
        if (map.isEmpty())
            std::abort();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (!fields.contains(it.key()) || it.value().toString().isEmpty())
                std::abort();
    }
    return 0;
}
