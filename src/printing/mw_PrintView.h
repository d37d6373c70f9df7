#pragma once

#include <cstdint>
#include <optional>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "printing/PrintInfo.h"

class QPainter;
class prn_PrintDocument;

// The view one print job prints: it turns the print settings into a size, a rotation and a mirroring,
// tells the coordinator whether merge or back-side passes follow, and draws the document's panels.
// This base draws every panel at its own placement and leaves the pages to the paginator; the card,
// label, envelope and scrapbook views impose their own pages.
// Bounds are layout units (1/256 inch), the frame is points; their ratio is the printing scale. The
// drawing coordinates grow downwards. Made per print run. Main thread only.
class mw_PrintView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool needsLayout READ needsLayout NOTIFY needsLayoutChanged)

public:
    static constexpr double kLayoutUnitsPerInch = 256.0;
    static constexpr double kPointsPerInch = 72.0;

    explicit mw_PrintView(prn_PrintDocument* document, QObject* parent = nullptr);
    ~mw_PrintView() override;

    [[nodiscard]] prn_PrintDocument* document() const { return mDocument; }
    // Record 0 becomes current again.
    void setDocument(prn_PrintDocument* document);
    [[nodiscard]] PrintInfo* printInfo() const { return mPrintInfo; }
    // Observed while set.
    void setPrintInfo(PrintInfo* printInfo);

    [[nodiscard]] int mergeRecordCount() const;
    [[nodiscard]] uint32_t mergeRecordIndex() const { return mMergeRecordIndex; }
    // Loads the record's values into the document's merge fields (documents that merge).
    void setMergeRecordIndex(uint32_t index);
    [[nodiscard]] int panelCount() const;
    // Why the view has nothing to print (no pages, no fold, no label sheet), for the person; empty
    // when it has something.
    [[nodiscard]] virtual QString nothingToPrintReason();

    [[nodiscard]] virtual bool isDoubleSided() const;
    [[nodiscard]] virtual bool shouldMirror() const;
    [[nodiscard]] virtual bool shouldScaleToFitPage() const;
    // Whether a page that overruns its sheets by a little is shrunk onto them; otherwise its edges are
    // cut. Every page the paginator tiles but a shirt transfer's, whose size is its purpose; views that
    // lay out their own pages keep their size.
    [[nodiscard]] virtual bool shrinksSmallOverrun() const;
    [[nodiscard]] static bool printsAtItsOwnSize(uint32_t projectMask) { return projectMask == 8; }

    // How the page prints when it is not scaled to fit the page: the scale of a small overrun shrunk
    // onto its sheets, the sheets across and down, and whether its edges are cut.
    struct Fit
    {
        double scale = 1;
        int across = 1;
        int down = 1;
        bool cut = false;
        [[nodiscard]] int sheets() const { return across * down; }
    };
    [[nodiscard]] Fit fitAtOwnSize();
    // The frame's size to the bounds' own size (after a layout refresh): 1 at its own size.
    [[nodiscard]] double printingScale();
    [[nodiscard]] virtual bool shouldRotateToFitPage();
    // A manual second pass for the backs: double-sided, printed (not saved or previewed), no duplex,
    // and a page range that holds a back.
    [[nodiscard]] virtual bool requiresBacksidePrintPass() const;
    // One pass per further merge record.
    [[nodiscard]] virtual bool requiresMergePrintPass() const;

    [[nodiscard]] virtual QRectF documentBounds();
    // The paper the output is laid out for, upright, in points, when the project fixes it (a label
    // sheet); none otherwise.
    [[nodiscard]] virtual std::optional<QSizeF> sheetSize() { return std::nullopt; }
    [[nodiscard]] QRectF computeBounds();
    [[nodiscard]] QRectF computeFrame();
    // The printable rectangle on the paper, points.
    [[nodiscard]] virtual QRectF printRect() const;
    [[nodiscard]] QRectF bounds() const { return mBounds; }
    [[nodiscard]] QRectF frame() const { return mFrame; }
    void setBoundsAndFrame(const QRectF& bounds, const QRectF& frame);
    // New bounds and frame, and the page set for a back-side pass.
    void refreshLayout();
    [[nodiscard]] bool needsLayout() const { return mNeedsLayout; }
    void setNeedsLayout(bool needs);

    // Pages. A view that knows its pages answers them (after a layout refresh); otherwise the
    // paginator tiles the frame over printable areas.
    virtual bool knowsPageRange(int& first, int& last);
    // The pages to print, 1-based, after a layout refresh; last < first when there are none.
    void pageRange(int& first, int& last);
    // The part of the view (bounds units) that page p shows.
    [[nodiscard]] virtual QRectF rectForPage(int page);
    // Where that part goes on the paper (points, from the paper's top-left corner), for a size in points.
    [[nodiscard]] virtual QPointF locationOfPrintRect(const QSizeF& size);
    // Called with the painter in paper points before the page is drawn.
    virtual void beginPage(QPainter& painter);
    // Draws the view's content (bounds units) for the current page.
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    [[nodiscard]] int currentPage() const { return mCurrentPage; }
    void setCurrentPage(int page) { mCurrentPage = page; }

    static void applyRotateToFitPage(QPainter& painter, const QRectF& rect);
    // The turn and the mirroring the settings ask for, about the content's rectangle; whether it turned.
    bool applyRotationAndMirroring(QPainter& painter, const QRectF& rect);
    static void applyMirror(QPainter& painter, const QRectF& rect);
    [[nodiscard]] static QRectF pointsToLayout(const QRectF& rect);
    [[nodiscard]] static QRectF layoutToPoints(const QRectF& rect);
    // The print info, or a default one when none is set.
    [[nodiscard]] PrintInfo& info() const;

signals:
    void needsLayoutChanged();

protected:
    void drawPanel(int index, QPainter& painter);
    // Where a rectangle of this size lies in the area, centred as the print info asks.
    [[nodiscard]] QPointF centredIn(const QRectF& area, const QSizeF& size) const;
    // The base rotation test, for a content of this size.
    [[nodiscard]] bool rotationNeededFor(const QSizeF& content) const;
    // The scale below 1 that shrinks a small overrun of a page of this size (points) onto its sheets.
    [[nodiscard]] double smallOverrunScale(const QSizeF& own) const;
    // The scale a page of this size prints at when not scaled to fit: the small overrun's where the view
    // shrinks it, else 1.
    [[nodiscard]] double ownSizeScale(const QSizeF& own) const;

private:
    void printInfoChanged(const QString& key);
    // Tiles of the printable size over the frame, rows first.
    [[nodiscard]] QSizeF tileSize();
    [[nodiscard]] int tilesAcross();
    [[nodiscard]] int tilesDown();

    prn_PrintDocument* mDocument = nullptr;
    QPointer<PrintInfo> mPrintInfo;
    QMetaObject::Connection mPrintInfoConnection;
    bool mNeedsLayout = true;
    uint32_t mMergeRecordIndex = 0;
    int mCurrentPage = 1;
    QRectF mBounds;
    QRectF mFrame;
};
