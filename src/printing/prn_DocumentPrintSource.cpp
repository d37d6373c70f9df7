#include "printing/prn_DocumentPrintSource.h"

#include "document/mw_Document.h"
#include "document/mw_MergeSettings.h"
#include "model/dm_MWModel.h"

prn_DocumentPrintSource::prn_DocumentPrintSource(mw_Document& document) : mDocument(&document) {}

int prn_DocumentPrintSource::panelCount() const
{
    return mDocument ? int(mDocument->panels().size()) : 0;
}

QRectF prn_DocumentPrintSource::panelPlacement(int index) const
{
    if (index < 0 || index >= panelCount())
        return {};
    return mDocument->panels()[size_t(index)]->placement();
}

QSizeF prn_DocumentPrintSource::panelFaceDimensions(int index) const
{
    if (index < 0 || index >= panelCount())
        return {};
    return mDocument->panels()[size_t(index)]->faceDimensions();
}

void prn_DocumentPrintSource::drawPanel(int index, QPainter& painter, const PrintInfo&)
{
    if (index >= 0 && index < panelCount())
        mDocument->panels()[size_t(index)]->draw(painter, mw_Panel::DrawPurpose::Print);
}

uint32_t prn_DocumentPrintSource::projectMask() const
{
    return mDocument && mDocument->mwModel() ? mDocument->mwModel()->GetMask() : 0;
}

int prn_DocumentPrintSource::cardType() const
{
    return mDocument ? mDocument->cardType() : -1;
}

bool prn_DocumentPrintSource::isDoubleSided() const
{
    return mDocument && mDocument->isDoubleSided();
}

QVariantMap prn_DocumentPrintSource::documentSettings() const
{
    return mDocument ? mDocument->documentSettings() : QVariantMap();
}

bool prn_DocumentPrintSource::supportsMerge() const
{
    return mDocument && mDocument->supportsMerge();
}

int prn_DocumentPrintSource::mergeRecordCount() const
{
    return mDocument ? int(mDocument->mergeSettings()->mergeRecords().size()) : 0;
}

mw_UnfilledMergeFields prn_DocumentPrintSource::unfilledMergeFields() const
{
    return mDocument && mDocument->supportsMerge() ? mDocument->unfilledMergeFields()
                                                   : mw_UnfilledMergeFields();
}

QStringList prn_DocumentPrintSource::mergeRecordsThatDoNotFit()
{
    QStringList named;
    if (!mDocument || !mDocument->supportsMerge())
        return named;
    for (const int index : mDocument->mergeRecordsThatDoNotFit()) {
        const QString title = mDocument->mergeRecordTitle(index);
        named.append(title.isEmpty() ? QString::number(index + 1)
                                     : QStringLiteral("%1 (%2)").arg(index + 1).arg(title));
    }
    return named;
}

void prn_DocumentPrintSource::loadMergeRecord(int index)
{
    if (mDocument)
        mDocument->populateMergeInfoFieldValuesForRecordAtIndex(index);
}

void prn_DocumentPrintSource::invalidateAllMessageCharts()
{
    if (mDocument)
        mDocument->invalidateAllMessageCharts();
}
