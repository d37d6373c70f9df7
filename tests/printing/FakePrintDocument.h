#pragma once

#include <vector>

#include <QColor>
#include <QPainter>
#include <QTransform>

#include "printing/mw_PrintView.h"
#include "printing/prn_PrintDocument.h"

namespace printtest {

// One panel drawing: which panel, on which page, with which record, and where its corners landed in
// paper points.
struct Draw
{
    int panel = -1;
    int page = 0;
    int record = -1;
    int job = 0;
    QTransform transform; // panel coordinates to paper points
    QRectF clip;          // paper points

    // The panel's corner (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left) on the paper.
    [[nodiscard]] QPointF corner(int which, const QSizeF& size) const
    {
        const QPointF corners[] = {
            {0, 0}, {size.width(), 0}, {size.width(), size.height()}, {0, size.height()}};
        return transform.map(corners[which]);
    }
};

// A document of solid panels that logs every drawing. Each panel fills its placement with its colour
// and marks its top-left corner black, so printed pages show turns and mirroring.
class FakePrintDocument : public prn_PrintDocument
{
public:
    static inline const QColor kColors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

    FakePrintDocument(uint32_t mask, std::vector<QRectF> placements)
        : mMask(mask), mPlacements(std::move(placements))
    {}

    int panelCount() const override { return int(mPlacements.size()); }
    QRectF panelPlacement(int index) const override
    {
        return index >= 0 && index < panelCount() ? mPlacements[size_t(index)] : QRectF();
    }
    QSizeF panelFaceDimensions(int index) const override { return panelPlacement(index).size(); }
    void drawPanel(int index, QPainter& painter, const PrintInfo&) override
    {
        // Device pixels back to paper points.
        const double perPoint = painter.device()->logicalDpiX() / 72.0;
        const QTransform toPoints = QTransform::fromScale(1 / perPoint, 1 / perPoint);
        const QRectF placement = panelPlacement(index);
        Draw draw{
            index,
            view ? view->currentPage() : 0,
            record,
            job,
            QTransform::fromTranslate(placement.x(), placement.y()) * painter.worldTransform() * toPoints,
            painter.hasClipping() ? (painter.worldTransform() * toPoints).mapRect(painter.clipBoundingRect())
                                  : QRectF()};
        draws.push_back(draw);
        painter.fillRect(placement, kColors[index % 4]);
        const double marker = std::min(placement.width(), placement.height()) / 8;
        painter.fillRect(QRectF(placement.topLeft(), QSizeF(marker, marker)), Qt::black);
        if (writesRecord) {
            QFont font = painter.font();
            font.setPixelSize(int(placement.height() / 3));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(placement, Qt::AlignCenter, QStringLiteral("R%1").arg(record));
        }
    }
    uint32_t projectMask() const override { return mMask; }
    int cardType() const override { return card; }
    bool isDoubleSided() const override { return doubleSided; }
    QVariantMap documentSettings() const override { return settings; }
    bool supportsMerge() const override { return merges; }
    int mergeRecordCount() const override { return records; }
    mw_UnfilledMergeFields unfilledMergeFields() const override { return unfilled; }
    QStringList mergeRecordsThatDoNotFit() override { return unfit; }
    void loadMergeRecord(int index) override { record = records > 0 ? index % records : index; }
    void invalidateAllMessageCharts() override { ++invalidations; }

    int card = -1;
    bool doubleSided = false;
    bool merges = false;
    int records = 0;
    mw_UnfilledMergeFields unfilled;
    QStringList unfit;
    int record = 0;
    int invalidations = 0;
    int job = 0; // the output being printed, set by the test
    bool writesRecord = false;
    QVariantMap settings;
    mw_PrintView* view = nullptr;
    std::vector<Draw> draws;

private:
    uint32_t mMask;
    std::vector<QRectF> mPlacements;
};

} // namespace printtest
