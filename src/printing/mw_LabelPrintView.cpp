#include "printing/mw_LabelPrintView.h"

#include <algorithm>

#include <QPainter>

#include "foundation/CReportError.h"
#include "printing/prn_PrintDocument.h"
#include "printing/prn_Strings.h"

mw_LabelPrintView::mw_LabelPrintView(prn_PrintDocument* document, QObject* parent)
    : mw_PrintView(document, parent)
{}

std::optional<mw_LabelLayout> mw_LabelPrintView::labelLayout()
{
    if (!mLabelLayout) {
        const QVariantMap settings = document() ? document()->documentSettings() : QVariantMap();
        if (settings.isEmpty()) {
            CReportError::ReportError(__FILE__, __LINE__);
            return std::nullopt;
        }
        mLabelLayout = mw_LabelLayout::fromDocumentSettings(settings);
    }
    return mLabelLayout;
}

QSizeF mw_LabelPrintView::labelDimensions() const
{
    if (panelCount() == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {1, 0};
    }
    return document()->panelPlacement(0).size();
}

PrintRange mw_LabelPrintView::pageRange(const PrintRange& custom, uint32_t count) const
{
    if (count == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    if (!info().useCustomRange())
        return {0, count};
    const uint32_t start = std::min(custom.location, count);
    const uint32_t end = std::min(custom.end(), count);
    return {start, end > start ? end - start : 0};
}

PrintRange mw_LabelPrintView::pageRowRange()
{
    const auto sheet = labelLayout();
    return pageRange(info().rowRange(), sheet ? sheet->numberDown() : 0);
}

PrintRange mw_LabelPrintView::pageColumnRange()
{
    const auto sheet = labelLayout();
    return pageRange(info().columnRange(), sheet ? sheet->numberAcross() : 0);
}

int mw_LabelPrintView::numberLabelsPerPageToPrint()
{
    return int(pageRowRange().length * pageColumnRange().length);
}

int mw_LabelPrintView::numberLabelsToPrint()
{
    const int records = mergeRecordCount();
    // Without filling, each record once (or the one label when nothing is merged).
    if (!fillToEndOfPage())
        return std::max(1, records);
    return std::max(numberLabelsPerPageToPrint(), records);
}

int mw_LabelPrintView::panelForLabelAtIndex(int k)
{
    const int count = panelCount();
    if (count == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return -1;
    }
    setMergeRecordIndex(uint32_t(k));
    return k % count;
}

QString mw_LabelPrintView::nothingToPrintReason()
{
    QString reason = mw_PrintView::nothingToPrintReason();
    if (!reason.isEmpty())
        return reason;
    std::optional<mw_LabelLayout> sheet = mLabelLayout;
    if (!sheet && !document()->documentSettings().isEmpty())
        sheet = labelLayout();
    if (!sheet || sheet->numberAcross() == 0 || sheet->numberDown() == 0)
        return prn_Text("nothingToPrintNoSheet",
                        "This project has no label sheet. Choose one in File > Document Setup… "
                        "before printing.");
    return {};
}

QRectF mw_LabelPrintView::documentBounds()
{
    const auto sheet = labelLayout();
    if (!sheet || sheet->numberAcross() == 0 || sheet->numberDown() == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return {QPointF(0, 0), sheet->pageSize(labelDimensions())};
}

std::optional<QSizeF> mw_LabelPrintView::sheetSize()
{
    const QRectF bounds = documentBounds();
    if (bounds.isEmpty())
        return std::nullopt;
    return layoutToPoints(bounds).size();
}

bool mw_LabelPrintView::knowsPageRange(int& first, int& last)
{
    refreshLayout();
    const int n = numberLabelsToPrint();
    const int m = numberLabelsPerPageToPrint();
    if (n == 0 || m == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        first = 0;
        last = -1;
        return true;
    }
    first = 1;
    last = (n + m - 1) / m;
    return true;
}

QRectF mw_LabelPrintView::rectForPage(int)
{
    return bounds();
}

QPointF mw_LabelPrintView::locationOfPrintRect(const QSizeF& size)
{
    // The sheet lies on the paper itself, wherever the printable area starts.
    return centredIn(QRectF(QPointF(0, 0), info().paperSize()), size);
}

bool mw_LabelPrintView::reachesBeyondPrintableArea()
{
    const QRectF bounds = documentBounds();
    if (bounds.isEmpty())
        return false;
    const QSizeF size = layoutToPoints(bounds).size();
    const QRectF sheet(locationOfPrintRect(size), size);
    // The labels, without the sheet's margins, which hold nothing.
    const auto layout = labelLayout();
    const QRectF margins = layoutToPoints(
        QRectF(layout->leftMargin(), layout->topMargin(), layout->rightMargin(), layout->bottomMargin()));
    const QRectF labels = sheet.adjusted(margins.x(), margins.y(), -margins.width(), -margins.height());
    // Half a point of rounding in the paper sizes is no edge.
    return !info().imageablePageBounds().adjusted(-0.5, -0.5, 0.5, 0.5).contains(labels);
}

void mw_LabelPrintView::beginPage(QPainter& painter)
{
    // Labels are never shrunk: what lies outside what the printer can print is left out.
    painter.setClipRect(info().imageablePageBounds(), Qt::IntersectClip);
}

void mw_LabelPrintView::drawRect(QPainter& painter, const QRectF&)
{
    const auto sheet = labelLayout();
    if (!document() || !sheet)
        return;
    const PrintRange rows = pageRowRange();
    const PrintRange columns = pageColumnRange();
    const int n = numberLabelsToPrint();
    const int m = numberLabelsPerPageToPrint();
    if (n == 0 || m == 0)
        return;
    const QSizeF label = labelDimensions();
    painter.save();
    int k = m * std::max(currentPage() - 1, 0);
    for (uint32_t row = rows.location; row < rows.end() && k < n; ++row) {
        for (uint32_t column = columns.location; column < columns.end() && k < n; ++column) {
            const int panel = panelForLabelAtIndex(k++);
            if (panel < 0)
                continue;
            painter.save();
            painter.translate(sheet->leftMargin() + column * (sheet->horizontalPitch() + label.width()),
                              sheet->topMargin() + row * (sheet->verticalPitch() + label.height()));
            painter.setClipRect(QRectF(QPointF(0, 0), label), Qt::IntersectClip);
            painter.translate(-document()->panelPlacement(panel).topLeft());
            drawPanel(panel, painter);
            painter.restore();
        }
    }
    painter.restore();
}
