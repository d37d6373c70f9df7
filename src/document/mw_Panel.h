#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "document/mw_LabelLayout.h"
#include "document/mw_ModelWriteKey.h"
#include "document/mw_Site.h"
#include "foundation/HORef.h"
#include "model/SMergeInfo.h"
#include "model/SPanel.h"
#include "platform/IndexSet.h"
#include "platform/Observable.h"

class QDeadlineTimer;
class QPainter;
class mw_Document;

// The observable object over one model panel (a page or card face): its sites as mw_Site objects in
// z-order (bottom first, always in step with the model panel's site list), conversion between the
// model's centred ("legacy") coordinates and panel coordinates (origin at the corner), drawing, the
// face size and label sheet with undo, and undoable insertion and removal of sites.
// Held through std::shared_ptr; the document keeps one per model panel. Main thread only.
class mw_Panel : public QObject, public std::enable_shared_from_this<mw_Panel>
{
    Q_OBJECT

    // The panel rectangle in panel coordinates (1/256 inch); also where the model panel draws.
    Q_PROPERTY(QRectF placement READ placement WRITE setPlacement NOTIFY placementChanged)
    Q_PROPERTY(QSizeF faceDimensions READ faceDimensions NOTIFY faceDimensionsChanged)
    PF_STORED_PROPERTY(double, rotation, setRotation, mRotation)
    PF_STORED_PROPERTY(QString, localizedName, setLocalizedName, mLocalizedName)
    Q_PROPERTY(QImage thumbnail READ thumbnail WRITE setThumbnail NOTIFY thumbnailChanged)
    // Only blank panels a person added may be removed from the document.
    PF_STORED_PROPERTY(bool, removable, setRemovable, mRemovable)
    // Each change is an undo step; only the fields the setup dialog edits change.
    PF_UNDOABLE_PROPERTY(mw_LabelLayout, labelLayout, setLabelLayout, kAlwaysRegister)

public:
    static constexpr pf::PropertyUndo kAlwaysRegister{true, nullptr};
    static constexpr double kUnitsPerInch = 256.0;

    enum class DrawPurpose
    {
        Screen, // merge fields show their names
        Print,  // merge fields show the current record's values
        Export  // a picture of the page: drawn as printed (no empty-frame pictures), merge fields by name
    };

    // A panel without a model panel: placement 0, 0, 612 x 792.
    mw_Panel();
    // Over the model panel: its sites wrapped in order, their bounds recalculated.
    explicit mw_Panel(const HORef<SPanel>& panel);
    ~mw_Panel() override;
    [[nodiscard]] static std::shared_ptr<mw_Panel> create(const HORef<SPanel>& panel);

    // The model panel to read; to write, for the document's own steps, with the document's key.
    [[nodiscard]] HORef<const SPanel> panelRef() const { return mPanelRef; }
    [[nodiscard]] HORef<SPanel> panelRef(mw_ModelWriteKey) const { return mPanelRef; }
    [[nodiscard]] mw_Document* document() const { return mDocument; }
    // Set and cleared by the document.
    void setDocument(mw_Document* document) { mDocument = document; }
    [[nodiscard]] pf::UndoManager* undoManager() const;

    // Sites.
    [[nodiscard]] const mw_SiteList& sites() const { return mSites; }
    // Replaces the array only (the model list is not touched); the sites' panel follows.
    void setSites(mw_SiteList sites);
    // Inserts at the index in the array and the model list and registers the removal; false (reported)
    // for a missing site or an index past the end.
    bool insertSite(const std::shared_ptr<mw_Site>& site, uint32_t index);
    bool removeSite(uint32_t index);
    // The k-th site goes to the k-th index, in ascending order of the indexes.
    bool insertSites(const mw_SiteList& sites, const pf::IndexSet& indexes);
    bool removeSites(const pf::IndexSet& indexes);
    [[nodiscard]] uint32_t indexOfSite(const mw_Site* site) const;
    // Queries in panel coordinates.
    [[nodiscard]] pf::IndexSet querySitesIntersectingRect(const QRectF& rect) const;
    [[nodiscard]] pf::IndexSet querySitesIntersectingPoint(const QPointF& point) const;
    // Sites of one type; "groups" only those not inside another group.
    [[nodiscard]] mw_SiteList sitesOfType(int siteType) const;
    [[nodiscard]] mw_SiteList graphics() const { return sitesOfType(mw_Site::kGraphic); }
    [[nodiscard]] mw_SiteList basicShapes() const { return sitesOfType(mw_Site::kBasicShape); }
    [[nodiscard]] mw_SiteList fills() const { return sitesOfType(mw_Site::kFill); }
    [[nodiscard]] mw_SiteList bodyTexts() const { return sitesOfType(mw_Site::kBodyText); }
    [[nodiscard]] mw_SiteList groups() const;

    // Geometry.
    [[nodiscard]] QRectF placement() const { return mPlacement; }
    void setPlacement(const QRectF& rect);
    // The model panel's source rectangle in panel coordinates.
    [[nodiscard]] QRectF computePlacementFromLegacyPanel() const;
    // The model panel's source rectangle in its own (legacy) coordinates, normalised.
    [[nodiscard]] static QRectF legacySourceRect(const SPanel& panel);
    // The model panel's width and height; zero (reported) without one.
    [[nodiscard]] QSizeF faceDimensions() const;
    // Resizes the face, scaling the sites (each by its own undo step) unless undoing or redoing, and
    // registers the inverse. The current size changes nothing.
    void setFaceDimensions(const QSizeF& size, bool resizeObjects);
    [[nodiscard]] QSizeF pageSize() const;
    [[nodiscard]] bool isPortrait() const;
    [[nodiscard]] bool usesLabelSpec() const;

    // Coordinates: the model's origin is the panel's centre (half the size, halved as integers).
    [[nodiscard]] QPointF transformPointToPanelFromLegacyPanel(const QPointF& point) const;
    [[nodiscard]] QPointF transformPointFromPanelToLegacyPanel(const QPointF& point) const;
    [[nodiscard]] QSizeF transformSizeToPanelFromLegacyPanel(const QSizeF& size) const { return size; }
    [[nodiscard]] QSizeF transformSizeFromPanelToLegacyPanel(const QSizeF& size) const { return size; }
    [[nodiscard]] QRectF transformRectToPanelFromLegacyPanel(const QRectF& rect) const;
    [[nodiscard]] QRectF transformRectFromPanelToLegacyPanel(const QRectF& rect) const;

    // Merge fields: display names ("<<name>>") and the current record's values.
    [[nodiscard]] SMergeValues mergeFieldNames() const;
    [[nodiscard]] SMergeValues mergeFieldValues() const;

    // Draws the panel onto the painter, whose transform maps panel coordinates to the device.
    void draw(QPainter& painter, DrawPurpose purpose = DrawPurpose::Screen) const;
    // Draws the sites from the `first` on until `deadline` has passed (see SPanel::DrawFrom), so that
    // a large page can be drawn a part at a time; the index of the next site to draw, the site count
    // once the page is whole.
    std::size_t drawFrom(QPainter& painter, std::size_t first, const QDeadlineTimer& deadline,
                         DrawPurpose purpose = DrawPurpose::Screen) const;

    // The model's panel name id ("kMultiplePagesResId", a card-face id); "" (reported) when the panel
    // is not one of a document's.
    [[nodiscard]] QString name() const;
    // The name from the "PanelNames" table; pages of a multi-page project are numbered from 1.
    [[nodiscard]] QString defaultName() const;

    // Rendered on first use by the installed panel renderer and kept (null when none is installed).
    [[nodiscard]] QImage thumbnail() const;
    void setThumbnail(const QImage& image);

signals:
    void sitesInserted(const pf::IndexSet& indexes);
    void sitesRemoved(const pf::IndexSet& indexes, const mw_SiteList& removed);
    void sitesReset();
    void placementChanged();
    void faceDimensionsChanged();
    void thumbnailChanged();

private:
    static mw_SiteList sitesFromPanelRef(const HORef<SPanel>& panel);
    // The project of this panel: the document's, else the model panel's own.
    [[nodiscard]] const class dm_MWModel* model() const;
    void adopt(mw_Site& site);
    void release(mw_Site& site);
    // Half the model panel's size, halved as integers.
    [[nodiscard]] QPointF legacyOffset() const;

    HORef<SPanel> mPanelRef;
    mw_Document* mDocument = nullptr;
    mw_SiteList mSites;
    QRectF mPlacement{0, 0, 612, 792};
    double mRotation = 0;
    mutable QImage mThumbnail;
    QString mLocalizedName;
    bool mRemovable = false;
};

using mw_PanelList = std::vector<std::shared_ptr<mw_Panel>>;
