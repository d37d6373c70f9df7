#pragma once

#include <functional>

#include <QPointer>

#include "printing/prn_PrintDocument.h"

class mw_Document;

// A document as the print views see it. Merge records come from the merge layer through an installed
// provider; without one a document prints its current merge values as the single record.
class prn_DocumentPrintSource : public prn_PrintDocument
{
public:
    struct MergeRecords
    {
        std::function<int(mw_Document&)> count;
        std::function<void(mw_Document&, int)> load;
        std::function<void(mw_Document&)> invalidateMessageCharts;
    };
    static void setMergeRecords(MergeRecords records);

    explicit prn_DocumentPrintSource(mw_Document& document);

    [[nodiscard]] mw_Document* document() const { return mDocument; }

    [[nodiscard]] int panelCount() const override;
    [[nodiscard]] QRectF panelPlacement(int index) const override;
    [[nodiscard]] QSizeF panelFaceDimensions(int index) const override;
    void drawPanel(int index, QPainter& painter, const PrintInfo& printInfo) override;
    [[nodiscard]] uint32_t projectMask() const override;
    [[nodiscard]] int cardType() const override;
    [[nodiscard]] bool isDoubleSided() const override;
    [[nodiscard]] QVariantMap documentSettings() const override;
    [[nodiscard]] bool supportsMerge() const override;
    [[nodiscard]] int mergeRecordCount() const override;
    void loadMergeRecord(int index) override;
    void invalidateAllMessageCharts() override;

private:
    QPointer<mw_Document> mDocument;
};
