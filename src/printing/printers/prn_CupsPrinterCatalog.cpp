#include "printing/printers/prn_CupsPrinterCatalog.h"

#include <cups/cups.h>

#include <QPageSize>
#include <QPrinterInfo>

namespace {

// CUPS lengths are hundredths of a millimetre.
double toPoints(int hundredthsOfMm)
{
    return hundredthsOfMm * 72.0 / 2540.0;
}

// The destinations of the server, freed on every way out.
class Destinations
{
public:
    Destinations() { mCount = cupsGetDests2(CUPS_HTTP_DEFAULT, &mDests); }
    ~Destinations() { cupsFreeDests(mCount, mDests); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    [[nodiscard]] cups_dest_t* find(const QString& name) const
    {
        for (int i = 0; i < mCount; ++i)
            if (QString::fromUtf8(mDests[i].name).compare(name, Qt::CaseInsensitive) == 0)
                return &mDests[i];
        return nullptr;
    }

private:
    cups_dest_t* mDests = nullptr;
    int mCount = 0;
};

// The print system's name for the paper, unless it only repeats the paper's identifier
// ("iso_a4_210x297mm"): then the common name of a standard size.
QString readableName(const QString& localized, const prn_Paper& paper)
{
    if (!localized.isEmpty() && localized != paper.id)
        return localized;
    const QPageSize standard(paper.size, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return standard.id() != QPageSize::Custom ? standard.name() : paper.id;
}

} // namespace

void prn_CupsPrinterCatalog::report(const char* sourceFile, int sourceLine) const
{
    if (mReport)
        mReport(sourceFile, sourceLine);
}

QStringList prn_CupsPrinterCatalog::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString prn_CupsPrinterCatalog::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::vector<prn_Paper> prn_CupsPrinterCatalog::papers(const QString& printer) const
{
    std::vector<prn_Paper> list;
    const Destinations destinations;
    cups_dest_t* dest = destinations.find(printer);
    if (!dest) {
        report(__FILE__, __LINE__);
        return list;
    }
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) {
        report(__FILE__, __LINE__);
        return list;
    }
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
            report(__FILE__, __LINE__);
            continue;
        }
        const char* localized =
            cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        prn_Paper paper;
        paper.id = QString::fromUtf8(size.media);
        paper.name = paper.id;
        paper.size = QSizeF(toPoints(size.width), toPoints(size.length));
        paper.localizedName = readableName(localized ? QString::fromUtf8(localized) : QString(), paper);
        paper.margins =
            QMarginsF(toPoints(size.left), toPoints(size.top), toPoints(size.right), toPoints(size.bottom));
        list.push_back(paper);
    }
    cupsFreeDestInfo(info);
    return list;
}

bool prn_CupsPrinterCatalog::supportsDuplex(const QString& printer) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    return !info.isNull() && info.supportedDuplexModes().size() > 1;
}
