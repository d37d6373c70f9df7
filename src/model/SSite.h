#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include "engine/catalogues/RGBColor.h"
#include "engine/core/APoint.h"
#include "engine/core/Mapping.h"
#include "engine/core/Placement.h"
#include "engine/core/Rect.h"
#include "engine/dap/GraphicData.h"
#include "engine/effects/SEffect.h"
#include "engine/effects/SEffectData.h"
#include "engine/effects/SGradientData.h"
#include "engine/effects/SGraphicEffect.h"
#include "foundation/HORef.h"
#include "foundation/cf_AutoRef.h"
#include "model/GraphicStruct.h"
#include "model/SMergeInfo.h"
#include "model/SiteStruct.h"
#include "model/mw_ExPropertyContainer.h"

class SDapStruct;

// One page item on a panel: a graphic, basic shape, fill, group, body-text block or photo frame.
// The base carries the fixed record and the operations every kind shares; kinds add their state in
// subclasses. Main thread only, like the engine it calls.
class SSite : public mw_ExPropertyContainer
{
public:
    // Kind values: the flags word masked with kKindMask. (The document layer numbers kinds 1 to 6
    // under the same "siteType" key; these are not those numbers.)
    static constexpr uint16_t kKindMask = 0x0FC8;
    enum Kind : uint16_t
    {
        kBodyTextKind = 8,
        kLegacyGraphicKind = 64,
        kFillKind = 128,
        kLegacyMessageKind = 256,
        kGraphicKind = 512,
        kBasicShapeKind = 1024,
        kGroupKind = 2048,
        kPhotoFrameKind = 2560,
    };

    // Bits of the flags word outside the kind.
    static constexpr uint16_t kMemberOfGroup = 0x0001;
    static constexpr uint16_t kHidden = 0x0002;
    static constexpr uint16_t kAlterable = 0x1000;

    // Bits of the internal status word.
    static constexpr uint16_t kBitmapGraphic = 0x0001;
    static constexpr uint16_t kInsertByContainment = 0x0008;
    static constexpr uint16_t kInsertAtBottom = 0x0010;
    static constexpr uint16_t kInsertionHints = kInsertByContainment | kInsertAtBottom;
    static constexpr uint16_t kDrawIncomplete = 0x0200;
    static constexpr uint16_t kDefaultColors = 0x8000;

    // Redraw levels.
    static constexpr uint16_t kRedrawNothing = 0;
    static constexpr uint16_t kRedrawInvalidated = 0xFFFC;
    static constexpr uint16_t kRedrawAttributes = 0xFFFE;
    static constexpr uint16_t kRedrawAll = 0xFFFF;

    // Draw flags read by sites.
    static constexpr uint16_t kDrawForReal = 0x0020;
    static constexpr uint16_t kNoEmptyFrame = 0x0100;

    static constexpr uint8_t kDefaultAlignment = 0x11;
    static constexpr uint8_t kInsertedAlignment = 0x54;
    static constexpr uint16_t kNoSurface = 0x7FFF;

    static const SGradientData kDefaultGradient;
    static constexpr RGBColor kGradientNullRGB{};
    static constexpr int16_t kGradientNullAngle = 0;
    static constexpr int16_t kGradientNullOutlineWidth = 0;
    static constexpr int16_t kFirstGradientLayer = 0;

    using ColorArray = std::array<uint8_t, SiteStruct::kSurfaceCount>;

    explicit SSite(uint16_t kind);
    // The colour variant is for the kinds that set up colours; the text is not used.
    SSite(uint16_t kind, uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth,
          int colorVariant, const char* text);
    // The copy starts without a cached cropped image and without a clipping path.
    SSite(const SSite& source);
    SSite& operator=(const SSite&) = delete;
    ~SSite() override;

    [[nodiscard]] virtual HORef<SSite> Clone() const = 0;

    // Site encodings: a dictionary for the clipboard and undo, read back by the same build.
    static constexpr char kSiteTypeKey[] = "siteType";
    static constexpr char kSiteExPropertiesKey[] = "siteExProperties";
    // The kind, then the kind's entries; a failure leaves the dictionary as far as it got.
    [[nodiscard]] QVariantMap Encode() const;
    virtual void EncodeProperties(QVariantMap& encoding) const;
    // False (reported) unless the encoding is of this site's kind and every entry it needs is
    // present and well formed. A failure may leave the site partly updated: build sites from
    // encodings through mw_SiteFactory, which hands out no such site.
    [[nodiscard]] bool Decode(const QVariantMap& encoding);
    [[nodiscard]] virtual bool DecodeProperties(const QVariantMap& encoding);

    // The fixed record. Whoever changes the crop, placement or graphic through it needs no further
    // step: the cached cropped image is only handed out while those match what it was cut from.
    [[nodiscard]] const SiteStruct& GetSiteStruct() const { return mSiteStruct; }
    [[nodiscard]] SiteStruct& GetSiteStruct() { return mSiteStruct; }
    // Replaces the whole record (decoding); the runtime references go.
    void SetSiteStruct(const SiteStruct& record);

    [[nodiscard]] uint16_t Kind() const { return mSiteStruct.flags & kKindMask; }
    [[nodiscard]] bool IsGraphicKind() const;
    // Graphic and photo-frame sites keep their colour-set choice in the graphic record.
    [[nodiscard]] bool KeepsColorsInGraphic() const;

    // The graphic record; a kind without one reports and gets a zeroed scratch record.
    [[nodiscard]] GraphicStruct& GetGraphic();
    // The graphic record, or an empty one for a site without a graphic.
    [[nodiscard]] const GraphicStruct& GetGraphic() const;
    // The kind's own graphic record, or null; asking does not report.
    [[nodiscard]] virtual GraphicStruct* GraphicRecord() { return nullptr; }
    [[nodiscard]] const GraphicStruct* GraphicRecord() const
    {
        return const_cast<SSite*>(this)->GraphicRecord();
    }
    [[nodiscard]] virtual QString GetSearchText() const { return QString(""); }

    // Placement.
    virtual void SetPlacement(const Placement& placement);
    virtual void SetPlacementType(uint8_t type);
    virtual void ChangePlacementType(uint8_t type);
    virtual void SetPivot(APoint pivot);
    void LikewiseEditPlacement(const Placement& before, const Placement& after);
    void GroupEditPlacement(const Placement& oldGroup, const Placement& newGroup, int16_t mode);
    void FitPlacement(const Rect& rect);
    void Maximize(const Rect& rect);
    void RecalcPlacementFromImageAspect(const QImage& image, int32_t* height, int32_t* width) const;
    static void CalcMaxRect(int32_t* height, int32_t* width, const Rect& frame, const Rect& image);
    // Layout change of the panel: only alterable sites follow.
    virtual void ScalePlacement(uint16_t oldWidth, uint16_t oldHeight, uint16_t newWidth, uint16_t newHeight,
                                uint8_t proportional);
    // The panel invalidated an area: the site is at least due for a redraw.
    void IntersectRect(const Rect& rect);

    // Drawing and bounds.
    virtual void GetBounds(Rect* bounds, const SMergeValues* values);
    virtual void CalcBoundingRect(const Mapping& mapping, const SMergeValues* values);
    virtual void DrawEmpty(const Mapping& mapping);
    virtual void Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values);
    virtual int CalcPrechartPointSize(const SMergeValues*) { return 0; }
    virtual void PrechartPointSize(const SMergeValues*) {}
    virtual void SetupCustomColors() {}
    virtual void FitFrameToText(const SMergeValues*) {}
    virtual void SetCalendarDiskInfo(const SSite& other);

    // Kind switching and flags.
    void SetGraphicSite();
    void SetBasicShapeSite();
    [[nodiscard]] bool IsMemberOfGroup() const { return (mSiteStruct.flags & kMemberOfGroup) != 0; }
    void SetMemberOfGroup(bool member) { SetFlag(kMemberOfGroup, member); }
    [[nodiscard]] bool IsAlterable() const { return (mSiteStruct.flags & kAlterable) != 0; }
    void SetAlterable(bool alterable) { SetFlag(kAlterable, alterable); }
    [[nodiscard]] bool IsHidden() const { return (mSiteStruct.flags & kHidden) != 0; }
    void SetHidden(bool hidden) { SetFlag(kHidden, hidden); }
    void SetIsPlaceholder(bool placeholder);
    [[nodiscard]] bool IsPlaceholder() const;

    // Runtime references.
    [[nodiscard]] cf_AutoRef<QPainterPath> GetClippingPath() const { return mClippingPath; }
    void SetClippingPath(const QPainterPath& path) { mClippingPath.reset(path); }
    void SetClippingPath(const Placement&) {}
    void ResetClippingPath() { mClippingPath.reset(); }
    // The cropped bitmap cut for the current graphic, crop and placement; none once any changed.
    [[nodiscard]] cf_AutoRef<QImage> GetCroppedImage() const;
    void SetCroppedImage(const QImage& image);
    void ResetCroppedImage();

    // Graphic-record texts (UTF-8 in the record; longer texts are cut on a character boundary).
    bool SetSiteUUID(const QString& text);
    [[nodiscard]] QString GetSiteUUID();
    bool SetResourcePath(const QString& text);
    // The same for a path converted already (null for a null text): one conversion for many sites.
    bool SetResourcePathUtf8(const QByteArray& text);
    [[nodiscard]] QString GetResourcePath() const;
    bool SetMiscOriginalPath(const QString& text);
    [[nodiscard]] QString MiscOriginalPath();
    bool SetMiscGraphicName(const QString& text);
    bool SetMiscGraphicFile(const QString& text);
    [[nodiscard]] QString MiscGraphicFile();
    [[nodiscard]] QString MiscGraphicPath() const;
    [[nodiscard]] QString MiscGraphicPOSIXPath() const;

    // The graphic's own data record does not exist here: always reported, result 7.
    uint16_t GetGraphicData(GraphicData* data, int16_t selector, uint8_t flags);
    bool FitFrameToGraphic();
    void FitFrameToFill() {}

    // Effect records.
    [[nodiscard]] SEffectData GetEffectData() const;
    [[nodiscard]] SEffect GetEffect() const;
    void SetEffectData(const SEffectData& data);
    void SetEffect(const SEffect& effect);
    void SetGradientData(const SGradientData& gradient) { mSiteStruct.gradientData = gradient; }
    [[nodiscard]] SGraphicEffect GetGraphicEffect();
    void SetGraphicEffect(const SGraphicEffect& effect);

    // The colour-set class of the site's effect (or of its graphic); -1 (reported) when none.
    [[nodiscard]] int16_t GetClass();
    // The effect a new site of the kind starts with; other kinds than graphic ones are reported.
    [[nodiscard]] static SEffect GetDefaultEffectForSiteType(uint16_t kind);
    void ChangeEffectCode(uint16_t newEffect, ColorArray* custom, int16_t* variant);
    // The colour set of the current colours, identified before the modifier bit is toggled.
    uint16_t ToggleEffectModifier(uint16_t bit, ColorArray* custom, int16_t* variant);

    // Colours.
    void UsePreviewColors();
    // Colour sets: a set number (a multiple of 8) plus 0x0002 reverse and 0x0004 lighten; 1 to 7 are
    // transform bits alone; 0xF000 plus bits is a graphic's own colours. Body text has none.
    void SetColorSet(uint16_t setCode, const ColorArray& custom, int16_t variant);
    uint16_t GetColorSet(ColorArray* custom, int16_t* variant);
    // Whether the site shows its graphic's own colours (a bitmap drawn without its colour table, or
    // the graphic's default colours): GetColorSet then answers the own-colours set without comparing
    // the colours with the numbered sets.
    [[nodiscard]] bool ShowsOwnColors() const;
    // The colour codes the site is drawn with: for a graphic or photo frame following the defaults the
    // effect's default set, otherwise its own codes. The record is left as it is.
    [[nodiscard]] ColorArray DrawnColors() const;
    [[nodiscard]] bool IsMonochrome();
    void SetMonochrome();
    void ClearMonochrome() {}
    void SetBasicShapeColors();
    [[nodiscard]] bool Bold();
    void SetBold(bool bold);

    // Surfaces.
    [[nodiscard]] uint16_t GetCurrentSurface();
    [[nodiscard]] uint16_t FirstForegroundSurface();
    [[nodiscard]] bool IsSurfaceActive(int16_t surface);

    // Takes the look of another graphic site (replacing one graphic by another).
    void CopyGraphicAttributes(SSite& source);

    // Gradients: fills and basic shapes only; setters ignore other kinds and mark for redraw.
    [[nodiscard]] virtual bool SupportsGradient() const { return false; }
    [[nodiscard]] int16_t GradientStyle() const;
    void SetGradientStyle(int16_t style);
    [[nodiscard]] RGBColor GradientStart() const;
    void SetGradientStart(const RGBColor& colour);
    [[nodiscard]] RGBColor GradientEnd() const;
    void SetGradientEnd(const RGBColor& colour);
    [[nodiscard]] RGBColor GradientOutline() const;
    void SetGradientOutline(const RGBColor& colour);
    [[nodiscard]] int16_t GradientOutlineWidth() const;
    void SetGradientOutlineWidth(int16_t width);
    [[nodiscard]] int16_t GradientAngle() const;
    void SetGradientAngle(int16_t angle);
    void GradientRadialCenter(int16_t* x, int16_t* y) const;
    void SetGradientRadialCenter(int16_t x, int16_t y);

    // A new basic shape takes the colours its artwork is drawn in (the fill and outline of its first path)
    // in place of the effect's defaults, so that it looks as its file does; false (nothing changes)
    // where the artwork names no colours of its own.
    bool TakeArtworkColours();

protected:
    // Effect of a fill that the panel places itself.
    static constexpr uint16_t kPlacedFillEffect = 4800;
    // The colour set that follows an effect's own colours.
    static constexpr uint16_t kEffectColorset = 24;

    // The engine's default colours of an effect class.
    static void DefaultColors(ColorArray* colors, int16_t effectClass, int16_t variant = 0);
    // A numbered colour set of the class that an effect has for an effect class.
    static void LoadEffectColorset(ColorArray* colors, uint16_t effect, int16_t effectClass, uint16_t set);
    // The blue outline of the mapped placement, with marks drawn inside the same graphics state;
    // nothing when hidden or already drawn.
    void DrawEmptyFrame(const Mapping& mapping, const std::function<void(const Placement& mapped)>& marks);

    // The element for one request; the default asks the element factory.
    virtual std::unique_ptr<SDapStruct> BuildElement(const SMergeValues* values, uint16_t drawFlags);
    void SetFlag(uint16_t bit, bool on);

    SiteStruct mSiteStruct;

private:
    struct CropKey
    {
        Placement placement;
        Unrectangle crop;
        int8_t isCropped = 0;
        uint16_t category = 0;
        GraphicStruct::TextField names{};
        friend bool operator==(const CropKey&, const CropKey&) = default;
    };
    CropKey CurrentCropKey() const;
    // Graphic-record texts: groups have none to give or keep; other kinds without one fail.
    template <class Read> QString ReadGraphicText(Read&& read);
    bool SetGraphicText(GraphicStruct::TextField GraphicStruct::*field, const QString& text);
    bool SetGraphicNames(const QString& text, bool name);
    [[nodiscard]] uint16_t DefaultColorset() const;
    void ReloadDefaultColors();
    // Applies a gradient change when the kind has gradients.
    template <class Change> void ChangeGradient(uint16_t doLevel, Change&& change);
    void DrawGuarded(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values);

    mutable cf_AutoRef<QImage> mCroppedImage;
    CropKey mCroppedImageKey;
    cf_AutoRef<QPainterPath> mClippingPath;
};
