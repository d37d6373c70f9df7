#include "printing/PrintInfo.h"

#include "foundation/CReportError.h"

namespace {

constexpr char kPageSetAll[] = "all";
constexpr char kPageSetEven[] = "even";
constexpr char kPageSetOdd[] = "odd";

} // namespace

PrintInfo::PrintInfo(QObject* parent) : QObject(parent) {}

PrintInfo::~PrintInfo() = default;

std::unique_ptr<PrintInfo> PrintInfo::clone() const
{
    auto copy = std::make_unique<PrintInfo>();
    copy->assign(*this);
    return copy;
}

void PrintInfo::assign(const PrintInfo& other)
{
    mSettings = other.mSettings;
    mHasSettings = other.mHasSettings;
    mPrinterName = other.mPrinterName;
    mPaperName = other.mPaperName;
    mPortraitPaperSize = other.mPortraitPaperSize;
    mOrientation = other.mOrientation;
    mMargins = other.mMargins;
    mImageableBounds = other.mImageableBounds;
    mPrinterMargins = other.mPrinterMargins;
    mPrintAllPages = other.mPrintAllPages;
    mFirstPage = other.mFirstPage;
    mLastPage = other.mLastPage;
    mPrintManagerSettings = other.mPrintManagerSettings;
    mCopies = other.mCopies;
    mDisposition = other.mDisposition;
    mOutputFile = other.mOutputFile;
    mJobTitle = other.mJobTitle;
    mFitPagination = other.mFitPagination;
    mHorizontallyCentered = other.mHorizontallyCentered;
    mVerticallyCentered = other.mVerticallyCentered;
    emit changed(QString::fromLatin1(kSettingsKey));
}

// The program's settings

QVariantMap PrintInfo::defaultPrintSettings()
{
    return {
        {QString::fromLatin1(kScaleToFitPage), false},
        {QString::fromLatin1(kAutorotateToFitPage), false},
        {QString::fromLatin1(kMirrored), false},
        {QString::fromLatin1(kCanModifyMargins), false},
        {QString::fromLatin1(kUseCustomRange), false},
        {QString::fromLatin1(kOverlap), 0.0},
        {QString::fromLatin1(kCanOverlap), false},
        {QString::fromLatin1(kRowRange), QVariant::fromValue(PrintRange{0, 1})},
        {QString::fromLatin1(kColumnRange), QVariant::fromValue(PrintRange{0, 1})},
        {QString::fromLatin1(kAvailableRowRange), QVariant::fromValue(PrintRange{0, 1})},
        {QString::fromLatin1(kAvailableColumnRange), QVariant::fromValue(PrintRange{0, 1})},
        {QString::fromLatin1(kFillToEndOfPage), true},
    };
}

QVariantMap PrintInfo::settingsToPropertyList(const QVariantMap& settings)
{
    QVariantMap list = settings;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it.value().typeId() == qMetaTypeId<PrintRange>()) {
            const PrintRange range = it.value().value<PrintRange>();
            it.value() = QVariantMap{{QStringLiteral("location"), range.location},
                                     {QStringLiteral("length"), range.length}};
        }
    }
    return list;
}

QVariantMap PrintInfo::settingsFromPropertyList(const QVariantMap& list)
{
    QVariantMap settings = list;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = it.value().toMap();
        if (map.contains(QStringLiteral("location")) && map.contains(QStringLiteral("length")))
            it.value() = QVariant::fromValue(PrintRange{map.value(QStringLiteral("location")).toUInt(),
                                                        map.value(QStringLiteral("length")).toUInt()});
    }
    return settings;
}

QVariantMap PrintInfo::printSettings()
{
    if (!mHasSettings) {
        mSettings = defaultPrintSettings();
        mHasSettings = true;
    }
    return mSettings;
}

void PrintInfo::setPrintSettings(const QVariantMap& settings)
{
    mSettings = settings;
    mHasSettings = true;
    emit changed(QString::fromLatin1(kSettingsKey));
}

bool PrintInfo::boolSetting(const char* key)
{
    return printSettings().value(QString::fromLatin1(key)).toBool();
}

PrintRange PrintInfo::rangeSetting(const char* key)
{
    const QVariant value = printSettings().value(QString::fromLatin1(key));
    return value.canConvert<PrintRange>() ? value.value<PrintRange>() : PrintRange{};
}

double PrintInfo::overlap()
{
    return printSettings().value(QString::fromLatin1(kOverlap)).toDouble();
}

void PrintInfo::setSetting(const char* key, const QVariant& value)
{
    if (!mHasSettings)
        mSettings = printSettings();
    mSettings.insert(QString::fromLatin1(key), value);
    emit changed(QString::fromLatin1(key));
}

void PrintInfo::setUseCustomRange(bool on)
{
    setSetting(kUseCustomRange, on);
    if (!on) {
        setRowRange(availableRowRange());
        setColumnRange(availableColumnRange());
    }
}

void PrintInfo::setAvailableRowRange(const PrintRange& range)
{
    setSetting(kAvailableRowRange, QVariant::fromValue(range));
}

void PrintInfo::setAvailableColumnRange(const PrintRange& range)
{
    setSetting(kAvailableColumnRange, QVariant::fromValue(range));
}

namespace {

bool outside(uint32_t value, const PrintRange& available)
{
    return value - available.location >= available.length;
}

PrintRange movedStart(const PrintRange& current, uint32_t start)
{
    const int64_t n = int64_t(current.end()) - int64_t(start) - 1;
    return n > 0 ? PrintRange{start, uint32_t(n + 1)} : PrintRange{start, 1};
}

PrintRange movedEnd(const PrintRange& current, uint32_t last)
{
    const uint32_t start = current.location;
    return last > start ? PrintRange{start, last - start + 1} : PrintRange{last, 1};
}

} // namespace

void PrintInfo::setStartRow(uint32_t row)
{
    if (!outside(row, availableRowRange()))
        setRowRange(movedStart(rowRange(), row));
}

void PrintInfo::setToRow(uint32_t row)
{
    if (!outside(row, availableRowRange()))
        setRowRange(movedEnd(rowRange(), row));
}

void PrintInfo::setStartColumn(uint32_t column)
{
    if (!outside(column, availableColumnRange()))
        setColumnRange(movedStart(columnRange(), column));
}

void PrintInfo::setToColumn(uint32_t column)
{
    if (!outside(column, availableColumnRange()))
        setColumnRange(movedEnd(columnRange(), column));
}

// Paper

void PrintInfo::setPrinterName(const QString& name)
{
    if (name == mPrinterName)
        return;
    mPrinterName = name;
    emit changed(QString::fromLatin1(kPrinter));
}

void PrintInfo::setPaperName(const QString& name)
{
    if (name == mPaperName)
        return;
    mPaperName = name;
    emit changed(QString::fromLatin1(kPaperName));
}

void PrintInfo::setPaper(const QString& name, const QSizeF& portraitSize)
{
    mPortraitPaperSize = portraitSize;
    mImageableBounds = QRectF();
    mPrinterMargins = QMarginsF();
    mPaperName.clear();
    setPaperName(name);
}

void PrintInfo::setOrientation(QPageLayout::Orientation orientation)
{
    if (orientation == mOrientation)
        return;
    mOrientation = orientation;
    mImageableBounds = QRectF();
    emit changed(QString::fromLatin1(kOrientation));
}

QSizeF PrintInfo::paperSize() const
{
    return mOrientation == QPageLayout::Landscape ? mPortraitPaperSize.transposed() : mPortraitPaperSize;
}

void PrintInfo::setMargins(const QMarginsF& margins)
{
    const QMarginsF old = mMargins;
    mMargins = margins;
    if (old.top() != margins.top())
        emit changed(QString::fromLatin1(kTopMargin));
    if (old.bottom() != margins.bottom())
        emit changed(QString::fromLatin1(kBottomMargin));
    if (old.left() != margins.left())
        emit changed(QString::fromLatin1(kLeftMargin));
    if (old.right() != margins.right())
        emit changed(QString::fromLatin1(kRightMargin));
}

QRectF PrintInfo::imageablePageBounds() const
{
    if (mImageableBounds.isValid())
        return mImageableBounds;
    // A landscape page lies on the paper turned a quarter anticlockwise: its top is the paper's left edge.
    const QMarginsF& m = mPrinterMargins;
    const QMarginsF margins =
        mOrientation == QPageLayout::Landscape ? QMarginsF(m.bottom(), m.left(), m.top(), m.right()) : m;
    const QRectF paper(QPointF(0, 0), paperSize());
    const QRectF printable = paper.marginsRemoved(margins);
    return printable.isValid() ? printable : paper;
}

void PrintInfo::setImageablePageBounds(const QRectF& bounds)
{
    mImageableBounds = bounds;
}

double PrintInfo::minBottomMargin() const
{
    const QRectF bounds = imageablePageBounds();
    return paperSize().height() - (bounds.y() + bounds.height());
}

double PrintInfo::minRightMargin() const
{
    const QRectF bounds = imageablePageBounds();
    return paperSize().width() - (bounds.x() + bounds.width());
}

// Pages and sides

void PrintInfo::setPrintAllPages(bool all)
{
    mPrintAllPages = all;
    emit changed(QString::fromLatin1(kPrintAllPages));
}

void PrintInfo::setPageRange(int first, int last)
{
    mFirstPage = first;
    mLastPage = last;
    mPrintAllPages = false;
    emit changed(QString::fromLatin1(kPrintAllPages));
}

int PrintInfo::pageSet()
{
    const QVariant entry = mPrintManagerSettings.value(QString::fromLatin1(kPageSetEntry));
    if (!entry.isValid()) {
        setPageSet(kAllPages);
        return kAllPages;
    }
    const QString value = entry.toString();
    if (value == QLatin1String(kPageSetAll))
        return kAllPages;
    if (value == QLatin1String(kPageSetEven))
        return kEvenPages;
    if (value == QLatin1String(kPageSetOdd))
        return kOddPages;
    CReportError::ReportError(__FILE__, __LINE__);
    return kAllPages;
}

bool PrintInfo::setPageSet(int pageSet)
{
    switch (pageSet) {
    case kAllPages:
        setPageSetEntry(QString::fromLatin1(kPageSetAll));
        return true;
    case kEvenPages:
        setPageSetEntry(QString::fromLatin1(kPageSetEven));
        return true;
    case kOddPages:
        setPageSetEntry(QString::fromLatin1(kPageSetOdd));
        return true;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
}

void PrintInfo::setPageSetEntry(const QString& value)
{
    mPrintManagerSettings.insert(QString::fromLatin1(kPageSetEntry), value);
    emit changed(QString::fromLatin1(kPageSet));
}

uint32_t PrintInfo::duplexMode() const
{
    bool ok = false;
    const uint32_t mode = mPrintManagerSettings.value(QString::fromLatin1(kDuplexEntry)).toUInt(&ok);
    return ok ? mode : uint32_t(kDuplexNone);
}

void PrintInfo::setDuplexMode(uint32_t mode)
{
    mPrintManagerSettings.insert(QString::fromLatin1(kDuplexEntry), mode);
    emit changed(QString::fromLatin1(kDuplexMode));
}

void PrintInfo::setCentered(bool horizontally, bool vertically)
{
    mHorizontallyCentered = horizontally;
    mVerticallyCentered = vertically;
}
