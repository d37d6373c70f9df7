#pragma once

#include <cstdint>
#include <memory>

#include <QMarginsF>
#include <QMetaType>
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

// A run of label rows or columns: the first (0-based) and how many.
struct PrintRange
{
    uint32_t location = 0;
    uint32_t length = 0;

    [[nodiscard]] uint32_t end() const { return location + length; }
    friend bool operator==(const PrintRange&, const PrintRange&) = default;
};
Q_DECLARE_METATYPE(PrintRange)

// Everything one print job needs: the paper and its margins, the pages and sides to print, where the
// output goes, and the program's own print settings ("mwPrintSettings"), with typed access to each.
// Lengths are points (1/72 inch) with the origin at the top left of the oriented paper. Every change
// is announced by changed() with the key that changed (the derived values follow their stored keys).
// Main thread only.
class PrintInfo : public QObject
{
    Q_OBJECT

public:
    enum class JobDisposition
    {
        Spool,   // to a printer
        Preview, // into the print panel's preview
        Save     // into a PDF file
    };
    enum PageSet
    {
        kAllPages = -1,
        kEvenPages = 0,
        kOddPages = 1
    };
    enum DuplexMode : uint32_t
    {
        kDuplexNone = 1,
        kDuplexLongEdge = 2,
        kDuplexShortEdge = 3
    };

    // Keys of the program's settings, also the keys changed() names.
    static constexpr char kSettingsKey[] = "mwPrintSettings";
    static constexpr char kScaleToFitPage[] = "scaleToFitPage";
    static constexpr char kAutorotateToFitPage[] = "autorotateToFitPage";
    static constexpr char kMirrored[] = "mirrored";
    static constexpr char kCanModifyMargins[] = "canModifyMargins";
    static constexpr char kUseCustomRange[] = "useCustomRange";
    static constexpr char kOverlap[] = "overlap";
    static constexpr char kCanOverlap[] = "canOverlap";
    static constexpr char kRowRange[] = "rowRange";
    static constexpr char kColumnRange[] = "columnRange";
    static constexpr char kAvailableRowRange[] = "availableRowRange";
    static constexpr char kAvailableColumnRange[] = "availableColumnRange";
    static constexpr char kFillToEndOfPage[] = "fillToEndOfPage";
    // Keys of the paper, pages and job.
    static constexpr char kPrinter[] = "printer";
    static constexpr char kPaperName[] = "paperName";
    static constexpr char kOrientation[] = "orientation";
    static constexpr char kTopMargin[] = "topMargin";
    static constexpr char kBottomMargin[] = "bottomMargin";
    static constexpr char kLeftMargin[] = "leftMargin";
    static constexpr char kRightMargin[] = "rightMargin";
    static constexpr char kPrintAllPages[] = "printAllPages";
    static constexpr char kPageSet[] = "pageSet";
    static constexpr char kDuplexMode[] = "duplexMode";
    // Entries of the print-manager settings.
    static constexpr char kPageSetEntry[] = "page-set";
    static constexpr char kDuplexEntry[] = "duplex";

    explicit PrintInfo(QObject* parent = nullptr);
    ~PrintInfo() override;
    // A copy of every value (not of the observers).
    [[nodiscard]] std::unique_ptr<PrintInfo> clone() const;
    void assign(const PrintInfo& other);

    // The twelve defaults of a fresh settings map.
    [[nodiscard]] static QVariantMap defaultPrintSettings();
    // The settings with the label ranges as {"location", "length"} maps (property-list values, as a
    // document keeps them), and back; other entries pass unchanged.
    [[nodiscard]] static QVariantMap settingsToPropertyList(const QVariantMap& settings);
    [[nodiscard]] static QVariantMap settingsFromPropertyList(const QVariantMap& settings);
    // The settings map; a default one is made and stored on first use.
    [[nodiscard]] QVariantMap printSettings();
    void setPrintSettings(const QVariantMap& settings);

    [[nodiscard]] bool scaleToFitPage() { return boolSetting(kScaleToFitPage); }
    void setScaleToFitPage(bool on) { setSetting(kScaleToFitPage, on); }
    [[nodiscard]] bool autorotateToFitPage() { return boolSetting(kAutorotateToFitPage); }
    void setAutorotateToFitPage(bool on) { setSetting(kAutorotateToFitPage, on); }
    [[nodiscard]] bool mirrored() { return boolSetting(kMirrored); }
    void setMirrored(bool on) { setSetting(kMirrored, on); }
    [[nodiscard]] bool canModifyMargins() { return boolSetting(kCanModifyMargins); }
    void setCanModifyMargins(bool on) { setSetting(kCanModifyMargins, on); }
    [[nodiscard]] bool useCustomRange() { return boolSetting(kUseCustomRange); }
    // Off selects the whole sheet again.
    void setUseCustomRange(bool on);
    [[nodiscard]] double overlap();
    void setOverlap(double overlap) { setSetting(kOverlap, overlap); }
    [[nodiscard]] bool canOverlap() { return boolSetting(kCanOverlap); }
    void setCanOverlap(bool on) { setSetting(kCanOverlap, on); }
    [[nodiscard]] PrintRange rowRange() { return rangeSetting(kRowRange); }
    void setRowRange(const PrintRange& range) { setSetting(kRowRange, QVariant::fromValue(range)); }
    [[nodiscard]] PrintRange columnRange() { return rangeSetting(kColumnRange); }
    void setColumnRange(const PrintRange& range) { setSetting(kColumnRange, QVariant::fromValue(range)); }
    [[nodiscard]] PrintRange availableRowRange() { return rangeSetting(kAvailableRowRange); }
    void setAvailableRowRange(const PrintRange& range);
    [[nodiscard]] PrintRange availableColumnRange() { return rangeSetting(kAvailableColumnRange); }
    void setAvailableColumnRange(const PrintRange& range);
    [[nodiscard]] bool fillToEndOfPage() { return boolSetting(kFillToEndOfPage); }
    void setFillToEndOfPage(bool on) { setSetting(kFillToEndOfPage, on); }

    // Label rows and columns chosen and available (the end of an available range counts as the number).
    [[nodiscard]] uint32_t startRow() { return rowRange().location; }
    [[nodiscard]] uint32_t toRow() { return rowRange().end() - 1; }
    [[nodiscard]] uint32_t startColumn() { return columnRange().location; }
    [[nodiscard]] uint32_t toColumn() { return columnRange().end() - 1; }
    [[nodiscard]] uint32_t minRow() { return availableRowRange().location; }
    [[nodiscard]] uint32_t maxRow() { return availableRowRange().end() - 1; }
    [[nodiscard]] uint32_t numberOfRows() { return availableRowRange().end(); }
    [[nodiscard]] uint32_t minColumn() { return availableColumnRange().location; }
    [[nodiscard]] uint32_t maxColumn() { return availableColumnRange().end() - 1; }
    [[nodiscard]] uint32_t numberOfColumns() { return availableColumnRange().end(); }
    // Move one end of the chosen range, keeping the other where it still makes sense; a row outside the
    // sheet changes nothing.
    void setStartRow(uint32_t row);
    void setToRow(uint32_t row);
    void setStartColumn(uint32_t column);
    void setToColumn(uint32_t column);

    // Paper. The size is the oriented one; the id names the paper for the printer.
    [[nodiscard]] QString printerName() const { return mPrinterName; }
    void setPrinterName(const QString& name);
    [[nodiscard]] QString paperName() const { return mPaperName; }
    void setPaperName(const QString& name);
    // Sets the id and the portrait size together (points).
    void setPaper(const QString& name, const QSizeF& portraitSize);
    [[nodiscard]] QPageLayout::Orientation orientation() const { return mOrientation; }
    void setOrientation(QPageLayout::Orientation orientation);
    [[nodiscard]] QSizeF paperSize() const;
    [[nodiscard]] QSizeF portraitPaperSize() const { return mPortraitPaperSize; }
    [[nodiscard]] QMarginsF margins() const { return mMargins; }
    void setMargins(const QMarginsF& margins);
    [[nodiscard]] double topMargin() const { return mMargins.top(); }
    [[nodiscard]] double bottomMargin() const { return mMargins.bottom(); }
    [[nodiscard]] double leftMargin() const { return mMargins.left(); }
    [[nodiscard]] double rightMargin() const { return mMargins.right(); }
    // The area the printer can mark; the whole paper unless set.
    // The printable part of the paper, in the page's orientation: set outright, else the paper less the
    // printer's margins (none known: the whole paper).
    [[nodiscard]] QRectF imageablePageBounds() const;
    void setImageablePageBounds(const QRectF& bounds);
    // The printer's unprintable margins on the upright paper; a new paper forgets them.
    [[nodiscard]] QMarginsF printerMargins() const { return mPrinterMargins; }
    void setPrinterMargins(const QMarginsF& portraitMargins) { mPrinterMargins = portraitMargins; }
    // The smallest margins the printer allows, from the imageable bounds.
    [[nodiscard]] double minTopMargin() const { return imageablePageBounds().top(); }
    [[nodiscard]] double minBottomMargin() const;
    [[nodiscard]] double minLeftMargin() const { return imageablePageBounds().left(); }
    [[nodiscard]] double minRightMargin() const;

    // Pages (1-based) and sides.
    [[nodiscard]] bool printAllPages() const { return mPrintAllPages; }
    [[nodiscard]] int firstPage() const { return mFirstPage; }
    [[nodiscard]] int lastPage() const { return mLastPage; }
    void setPrintAllPages(bool all);
    void setPageRange(int first, int last);
    [[nodiscard]] QVariantMap printManagerSettings() const { return mPrintManagerSettings; }
    // All, even or odd; a missing entry is written as all.
    [[nodiscard]] int pageSet();
    // False (reported) for a value other than -1, 0, 1.
    bool setPageSet(int pageSet);
    // 1 without duplex, 2 long edge, 3 short edge; 1 when never set.
    [[nodiscard]] uint32_t duplexMode() const;
    void setDuplexMode(uint32_t mode);
    [[nodiscard]] int copies() const { return mCopies; }
    void setCopies(int copies) { mCopies = copies < 1 ? 1 : copies; }

    // Where the job goes.
    [[nodiscard]] JobDisposition jobDisposition() const { return mDisposition; }
    void setJobDisposition(JobDisposition disposition) { mDisposition = disposition; }
    [[nodiscard]] QString outputFile() const { return mOutputFile; }
    void setOutputFile(const QString& path) { mOutputFile = path; }
    // The name the job has in the printer's queue.
    [[nodiscard]] QString jobTitle() const { return mJobTitle; }
    void setJobTitle(const QString& title) { mJobTitle = title; }
    // Fit pagination (one page) or automatic tiling; centring of output smaller than the page.
    [[nodiscard]] bool fitPagination() const { return mFitPagination; }
    void setFitPagination(bool fit) { mFitPagination = fit; }
    [[nodiscard]] bool isHorizontallyCentered() const { return mHorizontallyCentered; }
    [[nodiscard]] bool isVerticallyCentered() const { return mVerticallyCentered; }
    void setCentered(bool horizontally, bool vertically);

signals:
    void changed(const QString& key);

private:
    bool boolSetting(const char* key);
    PrintRange rangeSetting(const char* key);
    void setSetting(const char* key, const QVariant& value);
    void setPageSetEntry(const QString& value);

    QVariantMap mSettings;
    bool mHasSettings = false;
    QString mPrinterName;
    QString mPaperName = QStringLiteral("na_letter");
    QSizeF mPortraitPaperSize{612, 792};
    QPageLayout::Orientation mOrientation = QPageLayout::Portrait;
    QMarginsF mMargins;
    QRectF mImageableBounds;
    QMarginsF mPrinterMargins;
    bool mPrintAllPages = true;
    int mFirstPage = 1;
    int mLastPage = 1;
    QVariantMap mPrintManagerSettings;
    int mCopies = 1;
    JobDisposition mDisposition = JobDisposition::Spool;
    QString mOutputFile;
    QString mJobTitle;
    bool mFitPagination = false;
    bool mHorizontallyCentered = true;
    bool mVerticallyCentered = true;
};
