#pragma once

#include <QPointer>

#include "printing/prn_PrintDocument.h"

class mw_Document;

// A document as the print views see it: every record of its merge settings prints, and without
// records its current merge values print once.
class prn_DocumentPrintSource : public prn_PrintDocument
{
public:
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
    [[nodiscard]] mw_UnfilledMergeFields unfilledMergeFields() const override;
    [[nodiscard]] QStringList mergeRecordsThatDoNotFit() override;
    void loadMergeRecord(int index) override;
    void invalidateAllMessageCharts() override;

private:
    QPointer<mw_Document> mDocument;
};
