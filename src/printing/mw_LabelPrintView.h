#pragma once

#include <optional>

#include "document/mw_LabelLayout.h"
#include "printing/mw_PrintView.h"

// Labels on a sheet in the grid of the document's label layout. Every label is one merge
// record and the document's panels repeat in turn; with "fill to end of page" the sheet (or the
// chosen rows and columns) is filled, otherwise each record is printed once. Never scaled, turned or
// mirrored; placed on the paper itself (centred as the print info asks), clipped only to what the
// printer can print.
class mw_LabelPrintView : public mw_PrintView
{
    Q_OBJECT

public:
    explicit mw_LabelPrintView(prn_PrintDocument* document, QObject* parent = nullptr);

    // Built from the document's settings on first use; none (reported) without them.
    [[nodiscard]] std::optional<mw_LabelLayout> labelLayout();
    void setLabelLayout(const mw_LabelLayout& sheet) { mLabelLayout = sheet; }
    [[nodiscard]] QSizeF labelDimensions() const;
    [[nodiscard]] bool fillToEndOfPage() const { return info().fillToEndOfPage(); }
    [[nodiscard]] PrintRange pageRowRange();
    [[nodiscard]] PrintRange pageColumnRange();
    [[nodiscard]] int numberLabelsPerPageToPrint();
    [[nodiscard]] int numberLabelsToPrint();
    // The panel of label k (-1 for none); record k becomes current.
    int panelForLabelAtIndex(int k);
    // Whether the sheet, placed on the paper, reaches past what the printer can print.
    [[nodiscard]] bool reachesBeyondPrintableArea();

    [[nodiscard]] bool shouldScaleToFitPage() const override { return false; }
    [[nodiscard]] bool shouldRotateToFitPage() override { return false; }
    [[nodiscard]] bool shouldMirror() const override { return false; }
    [[nodiscard]] bool requiresMergePrintPass() const override { return false; }
    [[nodiscard]] QString nothingToPrintReason() override;
    [[nodiscard]] QRectF documentBounds() override;
    // The sheet the labels are laid out on.
    [[nodiscard]] std::optional<QSizeF> sheetSize() override;
    [[nodiscard]] bool shrinksSmallOverrun() const override { return false; }
    bool knowsPageRange(int& first, int& last) override;
    [[nodiscard]] QRectF rectForPage(int page) override;
    [[nodiscard]] QPointF locationOfPrintRect(const QSizeF& size) override;
    void beginPage(QPainter& painter) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    [[nodiscard]] PrintRange pageRange(const PrintRange& custom, uint32_t count) const;

    std::optional<mw_LabelLayout> mLabelLayout;
};
