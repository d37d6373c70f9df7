#pragma once

#include <cstdint>

#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include "document/mw_MergeFieldBinding.h"

class PrintInfo;
class QPainter;

// What the print views need of a document: its panels (placement, face size, drawing for print), its
// project facts and the merge records to print. The document layer answers it through
// prn_DocumentPrintSource; tests answer it with recording panels. Main thread only.
class prn_PrintDocument
{
public:
    virtual ~prn_PrintDocument() = default;

    [[nodiscard]] virtual int panelCount() const = 0;
    // Layout units (1/256 inch); empty for an index out of range.
    [[nodiscard]] virtual QRectF panelPlacement(int index) const = 0;
    [[nodiscard]] virtual QSizeF panelFaceDimensions(int index) const = 0;
    // Draws the panel at its own placement with the current merge record's values.
    virtual void drawPanel(int index, QPainter& painter, const PrintInfo& printInfo) = 0;

    // The project type's bit (its mask) and facts.
    [[nodiscard]] virtual uint32_t projectMask() const = 0;
    [[nodiscard]] virtual int cardType() const = 0;
    [[nodiscard]] virtual bool isDoubleSided() const = 0;
    [[nodiscard]] virtual QVariantMap documentSettings() const = 0;

    // Merge: the records to print and the one the next drawing shows (taken modulo the count).
    [[nodiscard]] virtual bool supportsMerge() const = 0;
    [[nodiscard]] virtual int mergeRecordCount() const = 0;
    // The merge fields the texts name that no record fills.
    [[nodiscard]] virtual mw_UnfilledMergeFields unfilledMergeFields() const = 0;
    // The records whose text does not fit its box even in smaller type, as the person knows them:
    // "3 (Ann Lee)", counted from 1.
    [[nodiscard]] virtual QStringList mergeRecordsThatDoNotFit() = 0;
    virtual void loadMergeRecord(int index) = 0;
    // The laid-out texts drawn with merge values are dropped after the passes.
    virtual void invalidateAllMessageCharts() = 0;
};
