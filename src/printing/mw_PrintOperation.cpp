#include "printing/mw_PrintOperation.h"

#include "foundation/CReportError.h"
#include "printing/PrintInfo.h"
#include "printing/mw_PrintView.h"
#include "printing/prn_PrintSink.h"

bool mw_PrintOperation::pageIsSelected(PrintInfo& info, int page)
{
    if (!info.printAllPages() && (page < info.firstPage() || page > info.lastPage()))
        return false;
    switch (info.pageSet()) {
    case PrintInfo::kOddPages:
        return page % 2 == 1;
    case PrintInfo::kEvenPages:
        return page % 2 == 0;
    default:
        return true;
    }
}

int mw_PrintOperation::run(mw_PrintView& view, PrintInfo& info, prn_PrintSink& sink,
                           const PageStarting& pageStarting)
{
    if (!sink.isActive()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return kFailed;
    }
    view.setPrintInfo(&info);
    int first = 1;
    int last = 0;
    view.pageRange(first, last);
    const QRectF bounds = view.bounds();
    const QRectF frame = view.frame();
    int pages = 0;
    for (int page = first; page <= last; ++page)
        pages += pageIsSelected(info, page) ? 1 : 0;
    if (bounds.isEmpty() || frame.isEmpty() || pages == 0)
        return kNothingToPrint;
    const double scaleX = frame.width() / bounds.width();
    const double scaleY = frame.height() / bounds.height();

    QPainter& painter = sink.painter();
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        if (!pageIsSelected(info, page))
            continue;
        if (pageStarting && !pageStarting(printed, pages))
            return kCancelled;
        if (!sink.startPage())
            return kFailed;
        view.setCurrentPage(page);
        const QRectF pageRect = view.rectForPage(page);
        const QPointF location =
            view.locationOfPrintRect(QSizeF(pageRect.width() * scaleX, pageRect.height() * scaleY));
        painter.save();
        painter.resetTransform();
        painter.setClipping(false);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(sink.deviceScale().x(), sink.deviceScale().y());
        view.beginPage(painter);
        painter.translate(location);
        painter.scale(scaleX, scaleY);
        painter.translate(-pageRect.topLeft());
        painter.setClipRect(pageRect, Qt::IntersectClip);
        view.drawRect(painter, pageRect);
        painter.restore();
        ++printed;
    }
    return printed;
}
