#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QDate>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "foundation/HORef.h"
#include "document/mw_ModelWriteKey.h"
#include "document/mw_Placement.h"
#include "platform/IndexSet.h"
#include "model/SSite.h"
#include "platform/KeyValue.h"
#include "platform/Observable.h"
#include "platform/Services.h"

class GContext;
class QPainter;
class mw_Panel;
struct Mapping;

namespace pf {
class UndoManager;
}

// What a new site is made from: the site type (1 to 6), the model site's status word, its placement,
// and whatever further keys the site's kind reads.
struct mw_SiteParameters
{
    int siteType = 0;
    uint16_t internalStatus = 0;
    std::shared_ptr<mw_Placement> placement;
    QVariantMap extra;
};

// The observable, undoable object for one site (page item) of a panel, over its model site. Views,
// tools and editors read, observe and change the site through it; every change goes into the model
// site at once and, while the site is in a panel of a document, registers its inverse on the
// document's undo manager (unnamed: the command names the step). Once a document is open, these
// objects are the only writers of its sites.
//
// The site observes its placement object: any geometric change made on the placement (by a tool, an
// inspector, a command) is pushed into the model site and undone by writing the old record back.
// A site kind (graphic, basic shape, fill, group, body text, photo frame) is a subclass registered
// with registerKind(); kinds not registered are served by this class. Held through std::shared_ptr.
// Main thread only.
class mw_Site : public QObject, public std::enable_shared_from_this<mw_Site>, public kv::UndefinedKeys
{
    Q_OBJECT

    Q_PROPERTY(mw_Placement* placement READ placementObject NOTIFY placementReplaced)
    Q_PROPERTY(int siteType READ siteType CONSTANT)
    Q_PROPERTY(bool needsRedraw READ needsRedraw WRITE setNeedsRedraw NOTIFY needsRedrawChanged)
    Q_PROPERTY(QString resourcePath READ resourcePath WRITE setResourcePath)
    Q_PROPERTY(int mergeFieldIndex READ mergeFieldIndex CONSTANT)
    Q_PROPERTY(QString searchText READ searchText)
    PF_UNDOABLE_PROPERTY(bool, hidden, setHidden)
    // The content alignment byte: high nibble horizontal, low nibble vertical. Each change is an undo
    // step named "Alignment Changed", registered even when the value stays.
    PF_UNDOABLE_PROPERTY(quint8, alignX, setAlignX, kAlignmentUndo)
    PF_UNDOABLE_PROPERTY(quint8, alignY, setAlignY, kAlignmentUndo)
    // Member of the group site before it; set by the group commands, which register their own undo.
    PF_PROPERTY(bool, memberOfGroup, setMemberOfGroup)
    PF_PROPERTY(bool, isPlaceholder, setIsPlaceholder)
    PF_PROPERTY(bool, alterable, setAlterable)

public:
    static constexpr pf::PropertyUndo kAlignmentUndo{true, "Alignment Changed"};

    // Site types: the numbers views and commands use for the kinds.
    enum SiteType
    {
        kGraphic = 1,
        kBasicShape = 2,
        kFill = 3,
        kGroup = 4,
        kBodyText = 5,
        kPhotoFrame = 6,
    };
    // No merge field: what every site answers for mergeFieldIndex.
    static constexpr int kNoMergeField = INT_MIN;
    // Draw flags of a site drawn alone.
    static constexpr uint16_t kDrawAloneFlags = 0x4080;

    // How a kind makes its objects. `wrap` makes the object around a model site of the kind;
    // `create` makes the model site for new parameters (the base version when empty).
    struct Kind
    {
        std::function<std::shared_ptr<mw_Site>(const HORef<SSite>&)> wrap;
        std::function<HORef<SSite>(const mw_SiteParameters&)> create;
    };
    static void registerKind(int siteType, Kind kind);
    // Whether a picture site shows the system's photo placeholder picture; installed by the graphic
    // registry at start-up (no picture counts as one without it).
    PF_FUNCTION_SERVICE(mw_Site, PlaceholderImageCheck, bool(SSite&));

    // A new site for the parameters; null (reported) without a placement, for groups (made by the
    // group command around a model site) and for unknown types.
    [[nodiscard]] static std::shared_ptr<mw_Site> siteWithParameters(const mw_SiteParameters& parameters);
    // The object for a model site, of its kind's class; null (reported) for an empty handle or a kind
    // that is none of the six.
    [[nodiscard]] static std::shared_ptr<mw_Site> siteWithSSiteRef(const HORef<SSite>& site);
    // 0 (reported) for a type that is none of the six.
    [[nodiscard]] static uint16_t siteTypeFlagsFromMwSiteType(int siteType);
    // 0 (reported) for an empty handle or another kind.
    [[nodiscard]] static int siteTypeFromSSiteRef(const HORef<SSite>& site);
    // The model site the base makes for parameters: of the type's kind, with its status and whole
    // placement record.
    [[nodiscard]] static HORef<SSite> createSSiteWithParameters(const mw_SiteParameters& parameters);

    // Wraps the model site; use the factories, which choose the kind's class.
    explicit mw_Site(const HORef<SSite>& site);
    ~mw_Site() override;

    // A new handle on the model site, read-only: the site's own methods write it, as undoable steps.
    [[nodiscard]] HORef<const SSite> siteRef() const { return mSiteRef; }
    // The same, writable, for a holder of the document's write key.
    [[nodiscard]] HORef<SSite> siteRef(mw_ModelWriteKey) const { return mSiteRef; }
    [[nodiscard]] int siteType() const;

    [[nodiscard]] mw_Panel* panel() const { return mPanel; }
    // Set and cleared by the panel that holds the site.
    void setPanel(mw_Panel* panel) { mPanel = panel; }
    // The undo manager of the panel's document; null outside a document (nothing registers).
    [[nodiscard]] pf::UndoManager* undoManager() const;

    // Placement.
    [[nodiscard]] const std::shared_ptr<mw_Placement>& placement() const { return mPlacement; }
    [[nodiscard]] mw_Placement* placementObject() const { return mPlacement.get(); }
    // Installs another placement object: its record goes into the model site and the old object
    // becomes the undo step. The installed object again changes nothing.
    virtual void setPlacement(const std::shared_ptr<mw_Placement>& placement);
    // The undo step of placement changes: writes the record of `placement` into the current object.
    void updateWithNewPlacement(const std::shared_ptr<mw_Placement>& placement);
    // Registers the undo step that writes the record of `placement` back (nothing for null).
    void registerUndoWithOldPlacement(const std::shared_ptr<mw_Placement>& placement)
    {
        registerPlacementUndo(placement);
    }
    // Reads the model site's record into the placement object without registering anything (after
    // operations that changed the model's placement directly).
    void synchronizePlacementFromSSite();
    void translatePlacementBy(const QPointF& delta);
    // Moves the site with its group, from the group's old placement to its new one (one undo step).
    void groupEditPlacement(const Placement& oldGroup, const Placement& newGroup);
    // Follows a change of the panel's face size; sites that are not alterable stay.
    void scalePlacement(const QSizeF& oldSize, const QSizeF& newSize, bool resizeObjects);
    // In legacy panel coordinates.
    [[nodiscard]] bool isPointInSite(const QPointF& point) const;
    [[nodiscard]] bool intersectsRect(const QRectF& rect) const;

    // Always true; setting it only tells the views to redraw (as every change of the drawing does).
    [[nodiscard]] bool needsRedraw() const { return true; }
    void setNeedsRedraw(bool) { emit needsRedrawChanged(); }

    // Extensible properties of the model site. A missing model site or key is reported. Writing them
    // changes the model, so it takes the write key; on a site in a panel each write is undoable.
    [[nodiscard]] QVariant exProperty(const QString& key) const;
    void setExProperty(mw_ModelWriteKey, const QString& key, const QVariant& value);
    void setExProperty(mw_ModelWriteKey, const QString& key, const QVariant& value, uint32_t options);
    void removeExProperty(mw_ModelWriteKey, const QString& key);
    [[nodiscard]] uint32_t exPropertyOptions(const QString& key) const;
    void setExPropertyOptions(mw_ModelWriteKey, const QString& key, uint32_t options);
    void removeExPropertyOptions(mw_ModelWriteKey, const QString& key);
    [[nodiscard]] QVariantMap exPropertiesWithOptions(uint32_t mask) const;
    // Key paths read the extensible properties under keys the class does not declare; they cannot
    // write them, as they hold no write key.
    [[nodiscard]] QVariant valueForUndefinedKey(const QString& key) const override;
    bool setValueForUndefinedKey(const QString& key, const QVariant& value) override;

    // Calendar elements (extensible properties written by the calendar model).
    [[nodiscard]] QString calendarElementType() const;
    [[nodiscard]] bool isCalendarElement() const { return !calendarElementType().isEmpty(); }
    // 2147483647 when the site has none.
    [[nodiscard]] uint32_t calendarElementIndex() const;
    [[nodiscard]] QDate calendarElementDate() const;

    // Kinds answer these, in place of tests of the kind.
    [[nodiscard]] virtual int countOfGroupedSites() const;
    // A group's members in the panel's list (nested members included) and their indexes; none for the
    // other kinds.
    [[nodiscard]] virtual std::vector<std::shared_ptr<mw_Site>> subsites() const { return {}; }
    [[nodiscard]] virtual pf::IndexSet subsitesIndexes() const { return {}; }
    // Whether the site holds text a person edits (body text and calendar cells).
    [[nodiscard]] virtual bool holdsText() const { return false; }
    [[nodiscard]] virtual int mergeFieldIndex() const { return kNoMergeField; }
    [[nodiscard]] virtual int contentType() const { return 0; }
    [[nodiscard]] virtual QString siteTypeDescription() const { return {}; }
    [[nodiscard]] virtual QString siteValueDescription() const { return {}; }
    // What the site offers the clipboard beside the site list: nothing (no kind extends it).
    [[nodiscard]] virtual QStringList supportedPasteboardTypes() const { return {}; }
    [[nodiscard]] bool isSupportedPasteboardType(const QString& type) const
    {
        return supportedPasteboardTypes().contains(type);
    }
    [[nodiscard]] virtual QByteArray dataForPasteboardType(const QString&) const { return {}; }
    [[nodiscard]] QString searchText() const;
    // The model site's resource path (graphic, basic shape and fill sites; "" for the others).
    [[nodiscard]] virtual QString resourcePath() const;
    void setResourcePath(const QString& path);

    // Draws the site alone inside its panel onto the painter (panel coordinates); nothing without a panel.
    void draw(QPainter& painter) const;
    // Draws one model site through the mapping on the context; its cached drawing is rebuilt first.
    static void drawSite(const mw_Site& site, const Mapping& mapping, GContext& context);
    virtual void invalidateMessageChart() {}

    // The archive: "siteRef" (the model site), "placement" and "effect".
    [[nodiscard]] QCborMap encode() const;
    // A new site of the archived kind with the archived placement; null (reported) for anything that
    // is not a whole archive (clipboard data is outside input).
    [[nodiscard]] static std::shared_ptr<mw_Site> decode(const QCborValue& archive);
    // A new site of the same kind over a copy of the model site, with its own placement and no panel.
    [[nodiscard]] std::shared_ptr<mw_Site> copy() const;

signals:
    void placementReplaced();
    // The placement's record changed, or the placement object was replaced.
    void geometryChanged();
    void needsRedrawChanged();

protected:
    // Connects the signals of the keys needsRedraw depends on to needsRedrawChanged; runs once, when
    // needsRedrawChanged gets its first observer (most sites of a project are never on screen). Kinds
    // add their own keys.
    virtual void forwardRedrawSignals();
    void connectNotify(const QMetaMethod& signal) override;

    // The kinds' effect objects: made from the model site, archived under "effect".
    virtual void initEffects() {}
    [[nodiscard]] virtual QCborValue encodeEffect() const { return {}; }
    virtual bool decodeEffect(const QCborValue&) { return true; }

    // The model site, writable: the document layer's own classes write it.
    [[nodiscard]] HORef<SSite> modelSite() const { return mSiteRef; }

private:
    friend class mw_Panel;
    friend class mw_SiteGroup;

    // The model site for a property key; null (reported) without one or without a key.
    [[nodiscard]] SSite* propertyOwner(const QString& key) const;
    // Applies a change to one extensible property and registers its inverse: the value and option
    // word the key had before.
    void changeExProperty(const QString& key, const std::function<void(SSite&)>& change);
    void observePlacement(const Placement& oldRecord);
    void registerPlacementUndo(const std::shared_ptr<mw_Placement>& old);
    void pushPlacementToModel();

    HORef<SSite> mSiteRef;
    mw_Panel* mPanel = nullptr;
    std::shared_ptr<mw_Placement> mPlacement;
    QMetaObject::Connection mPlacementConnection;
    bool mForwardsRedraw = false;
};

using mw_SiteList = std::vector<std::shared_ptr<mw_Site>>;
