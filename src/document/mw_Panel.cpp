#include "document/mw_Panel.h"

#include <algorithm>
#include <iterator>

#include <QDeadlineTimer>
#include <QPainter>

#include "document/mw_Document.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_PanelRenderer.h"
#include "model/dm_ResIds.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace {

constexpr int kThumbnailSide = 256;

SPanel::SiteList::iterator modelPosition(SPanel& panel, uint32_t index)
{
    auto it = panel.GetSiteList().begin();
    std::advance(it, std::min<std::size_t>(index, panel.GetSiteList().size()));
    return it;
}

} // namespace

mw_Panel::mw_Panel() = default;

mw_Panel::mw_Panel(const HORef<SPanel>& panel) : mPanelRef(panel)
{
    if (!mPanelRef)
        return;
    setPlacement(computePlacementFromLegacyPanel());
    CF_GUARDED_VOID([&] { mPanelRef->RecalcAllSiteBounds(nullptr); });
    mSites = sitesFromPanelRef(mPanelRef);
    for (const auto& site : mSites)
        adopt(*site);
}

mw_Panel::~mw_Panel()
{
    for (const auto& site : mSites)
        if (site->panel() == this)
            site->setPanel(nullptr);
}

std::shared_ptr<mw_Panel> mw_Panel::create(const HORef<SPanel>& panel)
{
    return std::make_shared<mw_Panel>(panel);
}

mw_SiteList mw_Panel::sitesFromPanelRef(const HORef<SPanel>& panel)
{
    mw_SiteList sites;
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return sites;
    }
    sites.reserve(panel->GetSiteList().size());
    for (const HORef<SSite>& model : panel->GetSiteList()) {
        std::shared_ptr<mw_Site> site = mw_Site::siteWithSSiteRef(model);
        // A site of a kind no class serves still gets an object, so that positions in the array and
        // in the model list stay the same.
        if (!site)
            site = std::make_shared<mw_Site>(model);
        sites.push_back(std::move(site));
    }
    return sites;
}

pf::UndoManager* mw_Panel::undoManager() const
{
    return mDocument ? mDocument->undoManager() : nullptr;
}

const dm_MWModel* mw_Panel::model() const
{
    if (mDocument && mDocument->mwModel())
        return mDocument->mwModel();
    return mPanelRef ? mPanelRef->GetModel() : nullptr;
}

void mw_Panel::adopt(mw_Site& site)
{
    site.setPanel(this);
}

void mw_Panel::release(mw_Site& site)
{
    if (site.panel() == this)
        site.setPanel(nullptr);
}

// Sites

void mw_Panel::setSites(mw_SiteList sites)
{
    if (sites == mSites)
        return;
    for (const auto& site : mSites)
        release(*site);
    mSites = std::move(sites);
    for (const auto& site : mSites)
        adopt(*site);
    emit sitesReset();
}

uint32_t mw_Panel::indexOfSite(const mw_Site* site) const
{
    const auto it =
        std::find_if(mSites.begin(), mSites.end(), [site](const auto& s) { return s.get() == site; });
    return it == mSites.end() ? pf::kNotFound : uint32_t(it - mSites.begin());
}

bool mw_Panel::insertSite(const std::shared_ptr<mw_Site>& site, uint32_t index)
{
    if (!site || !site->modelSite() || !mPanelRef || index > mSites.size()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (mDocument)
        site->setResourcePath(mDocument->resourcePath());
    adopt(*site);
    mPanelRef->GetSiteList().insert(modelPosition(*mPanelRef, index), site->modelSite());
    mSites.insert(mSites.begin() + index, site);
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(
            this, [keeper = pf::undoKeeper(this), panel = this, index] { panel->removeSite(index); });
    emit sitesInserted(pf::IndexSet(index));
    return true;
}

bool mw_Panel::removeSite(uint32_t index)
{
    if (!mPanelRef || index >= mSites.size()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const std::shared_ptr<mw_Site> site = mSites[index];
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(this, [keeper = pf::undoKeeper(this), panel = this, site, index] {
            panel->insertSite(site, index);
        });
    mSites.erase(mSites.begin() + index);
    release(*site);
    mPanelRef->GetSiteList().erase(modelPosition(*mPanelRef, index));
    emit sitesRemoved(pf::IndexSet(index), {site});
    return true;
}

bool mw_Panel::insertSites(const mw_SiteList& sites, const pf::IndexSet& indexes)
{
    const bool fits = [&] {
        if (!mPanelRef || sites.empty() || indexes.count() != sites.size())
            return false;
        for (uint32_t k = 0; k < indexes.count(); ++k)
            if (!sites[k] || !sites[k]->modelSite() || indexes.at(k) > mSites.size() + k)
                return false;
        return true;
    }();
    if (!fits) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(
            this, [keeper = pf::undoKeeper(this), panel = this, indexes] { panel->removeSites(indexes); });
    const QString resourcePath = mDocument ? mDocument->resourcePath() : QString();
    for (uint32_t k = 0; k < indexes.count(); ++k) {
        const std::shared_ptr<mw_Site>& site = sites[k];
        const uint32_t index = indexes.at(k);
        if (mDocument)
            site->setResourcePath(resourcePath);
        adopt(*site);
        mPanelRef->GetSiteList().insert(modelPosition(*mPanelRef, index), site->modelSite());
        mSites.insert(mSites.begin() + index, site);
    }
    emit sitesInserted(indexes);
    return true;
}

bool mw_Panel::removeSites(const pf::IndexSet& indexes)
{
    if (!mPanelRef || indexes.isEmpty() || indexes.last() >= mSites.size()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mw_SiteList removed;
    for (const uint32_t index : indexes)
        removed.push_back(mSites[index]);
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(this, [keeper = pf::undoKeeper(this), panel = this, removed, indexes] {
            panel->insertSites(removed, indexes);
        });
    for (auto it = indexes.indexes().rbegin(); it != indexes.indexes().rend(); ++it) {
        release(*mSites[*it]);
        mSites.erase(mSites.begin() + *it);
        mPanelRef->GetSiteList().erase(modelPosition(*mPanelRef, *it));
    }
    emit sitesRemoved(indexes, removed);
    return true;
}

pf::IndexSet mw_Panel::querySitesIntersectingRect(const QRectF& rect) const
{
    const QRectF legacy = transformRectFromPanelToLegacyPanel(rect);
    pf::IndexSet hits;
    for (uint32_t i = 0; i < mSites.size(); ++i)
        if (mSites[i]->intersectsRect(legacy))
            hits.add(i);
    return hits;
}

pf::IndexSet mw_Panel::querySitesIntersectingPoint(const QPointF& point) const
{
    const QPointF legacy = transformPointFromPanelToLegacyPanel(point);
    pf::IndexSet hits;
    for (uint32_t i = 0; i < mSites.size(); ++i)
        if (mSites[i]->isPointInSite(legacy))
            hits.add(i);
    return hits;
}

mw_SiteList mw_Panel::sitesOfType(int siteType) const
{
    mw_SiteList result;
    std::copy_if(mSites.begin(), mSites.end(), std::back_inserter(result),
                 [siteType](const auto& site) { return site->siteType() == siteType; });
    return result;
}

mw_SiteList mw_Panel::groups() const
{
    mw_SiteList result;
    std::copy_if(mSites.begin(), mSites.end(), std::back_inserter(result), [](const auto& site) {
        return site->siteType() == mw_Site::kGroup && !site->memberOfGroup();
    });
    return result;
}

// Geometry

void mw_Panel::setPlacement(const QRectF& rect)
{
    mPlacement = rect;
    if (mPanelRef) {
        const int16_t x = int16_t(rect.x());
        const int16_t y = int16_t(rect.y());
        mPanelRef->SetDestMap(
            Rect{y, x, int16_t(y + int16_t(rect.height())), int16_t(x + int16_t(rect.width()))}, 0, 0);
    }
    emit placementChanged();
}

QPointF mw_Panel::legacyOffset() const
{
    if (!mPanelRef)
        return {};
    const SPanel::PanelStruct& record = mPanelRef->GetPanelStruct();
    return QPointF(record.layoutWidth / 2, record.layoutHeight / 2);
}

QRectF mw_Panel::computePlacementFromLegacyPanel() const
{
    if (!mPanelRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return transformRectToPanelFromLegacyPanel(legacySourceRect(*mPanelRef));
}

QRectF mw_Panel::legacySourceRect(const SPanel& panel)
{
    Rect source;
    Rotangle destination;
    panel.GetRotangleMap(source, destination);
    return QRectF(std::min(source.left, source.right), std::min(source.top, source.bottom),
                  std::abs(int(source.right) - int(source.left)),
                  std::abs(int(source.bottom) - int(source.top)));
}

QSizeF mw_Panel::faceDimensions() const
{
    if (!mPanelRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return QSizeF(mPanelRef->GetPanelStruct().layoutWidth, mPanelRef->GetPanelStruct().layoutHeight);
}

void mw_Panel::setFaceDimensions(const QSizeF& size, bool resizeObjects)
{
    if (!mPanelRef || !model()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QSizeF old = faceDimensions();
    if (old == size)
        return;
    pf::UndoManager* undo = undoManager();
    // Undo and redo bring the sites back through their own steps.
    if (!undo || (!undo->isUndoing() && !undo->isRedoing()))
        for (const auto& site : mSites)
            site->scalePlacement(old, size, resizeObjects);
    SPanel::PanelStruct& record = mPanelRef->GetPanelStruct();
    record.layoutWidth = uint16_t(size.width());
    record.layoutHeight = uint16_t(size.height());
    mPanelRef->UpdateSourceMap(0);
    setPlacement(computePlacementFromLegacyPanel());
    if (undo)
        undo->registerUndo(this, [keeper = pf::undoKeeper(this), panel = this, old, resizeObjects] {
            panel->setFaceDimensions(old, resizeObjects);
        });
    emit faceDimensionsChanged();
}

QSizeF mw_Panel::pageSize() const
{
    return usesLabelSpec() ? labelLayout().pageSize(mPlacement.size()) : mPlacement.size();
}

bool mw_Panel::isPortrait() const
{
    const QSizeF size = pageSize();
    return size.width() <= size.height();
}

bool mw_Panel::usesLabelSpec() const
{
    const dm_MWModel* project = model();
    if (!project) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return project->UsesLabelInfo();
}

mw_LabelLayout mw_Panel::labelLayout() const
{
    if (!mPanelRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return mw_LabelLayout(mPanelRef->GetPanelStruct().labelSpec);
}

void mw_Panel::store_labelLayout(const mw_LabelLayout& label)
{
    if (!mPanelRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    LabelSpecFormat record = mPanelRef->GetPanelStruct().labelSpec;
    record.numberAcross = label.numberAcross();
    record.numberDown = label.numberDown();
    record.topMargin = label.topMargin();
    record.bottomMargin = label.bottomMargin();
    record.leftMargin = label.leftMargin();
    record.rightMargin = label.rightMargin();
    record.vertPitch = label.verticalPitch();
    record.horizPitch = label.horizontalPitch();
    mPanelRef->SetLabelSpec(record);
}

// Coordinates

QPointF mw_Panel::transformPointToPanelFromLegacyPanel(const QPointF& point) const
{
    return point + legacyOffset();
}

QPointF mw_Panel::transformPointFromPanelToLegacyPanel(const QPointF& point) const
{
    return point - legacyOffset();
}

QRectF mw_Panel::transformRectToPanelFromLegacyPanel(const QRectF& rect) const
{
    return QRectF(transformPointToPanelFromLegacyPanel(rect.topLeft()), rect.size());
}

QRectF mw_Panel::transformRectFromPanelToLegacyPanel(const QRectF& rect) const
{
    return QRectF(transformPointFromPanelToLegacyPanel(rect.topLeft()), rect.size());
}

// Merge fields and drawing

SMergeValues mw_Panel::mergeFieldNames() const
{
    const dm_MWModel* project = mPanelRef ? model() : nullptr;
    return project ? project->MergeInfo()->DisplayFieldNames() : SMergeValues();
}

SMergeValues mw_Panel::mergeFieldValues() const
{
    const dm_MWModel* project = mPanelRef ? model() : nullptr;
    return project ? project->MergeInfo()->CurFields() : SMergeValues();
}

void mw_Panel::draw(QPainter& painter, DrawPurpose purpose) const
{
    drawFrom(painter, 0, QDeadlineTimer(QDeadlineTimer::Forever), purpose);
}

std::size_t mw_Panel::drawFrom(QPainter& painter, std::size_t first, const QDeadlineTimer& deadline,
                               DrawPurpose purpose) const
{
    if (!mPanelRef)
        return 0;
    mPanelRef->SetDestSize(int16_t(mPlacement.width()), int16_t(mPlacement.height()));
    mPanelRef->SetDoLevelFromRect(Rect{});
    const SMergeValues merge = purpose == DrawPurpose::Print ? mergeFieldValues() : mergeFieldNames();
    const uint16_t flags =
        purpose == DrawPurpose::Screen ? SPanel::kScreenDrawFlags : SPanel::kPrintDrawFlags;
    std::size_t next = mPanelRef->GetSiteList().size();
    painter.save();
    {
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        CF_GUARDED_VOID([&] { next = mPanelRef->DrawFrom(flags, &merge, first, deadline); });
        SDapLib::CloseDrawDevice();
    }
    painter.restore();
    return next;
}

// Names and thumbnail

QString mw_Panel::name() const
{
    const uint32_t index = mDocument ? mDocument->indexOfPanel(this) : pf::kNotFound;
    if (index == pf::kNotFound || !mPanelRef || !model()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return model()->GetPanelNameIdAtIndex(index);
}

QString mw_Panel::defaultName() const
{
    const QString id = name();
    if (id.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    const QString format = pf::StringTable::string(pf::StringTable::kPanelNames, id, QStringLiteral(""));
    QString argument = QStringLiteral("1");
    if (id == QLatin1String(dm_ResIds::kMultiplePagesResId)) {
        const uint32_t index = mDocument ? mDocument->indexOfPanel(this) : pf::kNotFound;
        if (index == pf::kNotFound) {
            CReportError::ReportError(__FILE__, __LINE__);
            return QStringLiteral("");
        }
        argument = QString::number(index + 1);
    }
    return format.contains(QLatin1String("%1")) ? format.arg(argument) : format;
}

QImage mw_Panel::thumbnail() const
{
    if (mThumbnail.isNull() && mPanelRef)
        if (const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed())
            mThumbnail = renderer->DrawPanel(mPanelRef, kThumbnailSide, kThumbnailSide, Qt::white, 72, true);
    return mThumbnail;
}

void mw_Panel::setThumbnail(const QImage& image)
{
    mThumbnail = image;
    emit thumbnailChanged();
}
