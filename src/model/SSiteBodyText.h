#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <QTransform>
#include <QVariantMap>

#include "engine/device/GContext.h"
#include "foundation/mat_SemiAnnulus.h"
#include "model/SSite.h"
#include "platform/AttributedString.h"

class QGlyphRun;
class QTextDocument;
class mw_BodyTextContainer;
class mw_BodyTextLayoutManager;

// A block of rich text, laid out in the shape of its placement: a rectangle, or the ring segment of a
// clockwise or counter-clockwise arc. The text lives in a QTextDocument (the text storage) measured on
// the 72-dpi basis, so it breaks the same on screen, in print, in exported images and while editing;
// the container holds the shape in points and the layout manager lays the text out in it. Lengths in
// layout units (1/256 inch) become points by x 72/256. Main thread only.
class SSiteBodyText : public SSite
{
public:
    enum SizeDimension
    {
        kWidth = 0,
        kHeight = 1,
    };

    // Points per layout unit's inverse: layout units per point.
    static constexpr float kTransformFactor = 3.5555556f;

    SSiteBodyText();
    // The kind word is reduced to (word & 0xF037) | 8: older text kinds become body text.
    SSiteBodyText(uint16_t kindWord, uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth,
                  int colorVariant, const char* text);
    // A copy with its own text objects and an equal text.
    SSiteBodyText(const SSiteBodyText& source);
    ~SSiteBodyText() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
    [[nodiscard]] QString GetSearchText() const override { return GetText(); }

    // Text objects, read-only from a read-only site; null when they could not be made.
    [[nodiscard]] mw_BodyTextContainer* GetTextContainer() { return mTextContainer.get(); }
    [[nodiscard]] const mw_BodyTextContainer* GetTextContainer() const { return mTextContainer.get(); }
    [[nodiscard]] mw_BodyTextLayoutManager* GetLayoutManager();
    [[nodiscard]] const mw_BodyTextLayoutManager* GetLayoutManager() const;
    // The storage, for the editor and the layout (the text is set through the operations below).
    [[nodiscard]] QTextDocument* GetTextStorage() { return mTextStorage.get(); }
    [[nodiscard]] const QTextDocument* GetTextStorage() const { return mTextStorage.get(); }

    // Replaces the whole text; a null string gives the empty text. Forgets the cached overflow state.
    void SetAttributedText(const pf::AttributedString& text);
    // The text of an archive of ours read straight into the site, without a copy; a failure is reported
    // and leaves the site without text.
    [[nodiscard]] bool SetKeyedData(const QByteArray& data);
    // The text in the default attributes; a null string is a failure.
    void SetText(const QString& text);
    // Replaces the characters, keeping the attributes of the first one; keeps the cached overflow state.
    void ReplaceText(const QString& text);
    [[nodiscard]] pf::AttributedString GetAttributedText() const;
    // The plain characters; the empty text without a storage.
    [[nodiscard]] QString GetText() const;
    // The user font at its default size.
    [[nodiscard]] static QTextCharFormat DefaultAttributes();

    // The text's encodings: our archive (documents, clipboard, undo) and RTF. Failures (a null
    // string, data that is not an archive of ours or not readable RTF) are reported and give null.
    [[nodiscard]] static QByteArray KeyedDataFromAttributedString(const pf::AttributedString& text);
    [[nodiscard]] static pf::AttributedString AttributedStringFromKeyedData(const QByteArray& data);
    [[nodiscard]] static QByteArray RTFDataFromAttributedString(const pf::AttributedString& text);
    [[nodiscard]] static pf::AttributedString AttributedStringFromRTFData(const QByteArray& data);

    // The site encoding's entry "attributedText" (a pf::AttributedString; its archive is taken too).
    void EncodeProperties(QVariantMap& encoding) const override;
    [[nodiscard]] bool DecodeProperties(const QVariantMap& encoding) override;

    // Placement: a rectangle loses its skew; the container follows.
    void SetPlacement(const Placement& placement) override;
    void SetPlacementType(uint8_t type) override;
    // Sizes the container from the placement and forgets the cached overflow state.
    void SyncTextGraphWithPlacement();

    void GetBounds(Rect* bounds, const SMergeValues* values) override;
    void CalcBoundingRect(const Mapping& mapping, const SMergeValues* values) override;
    void Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values) override;
    void DrawBodyText(const Mapping& mapping, const SMergeValues* values = nullptr);
    // With merge values that differ from the display names being drawn, each display name in the
    // text shows its value.
    // Merged text taller than the frame is drawn in smaller type (see MergedTextFits).
    void DrawBodyTextQuad(GContext& context, const QRectF& layoutRect, const SMergeValues* values = nullptr);
    void DrawBodyTextArc(GContext& context, const QRectF& layoutRect, const SMergeValues* values);

    // Whether the text overflows its frame: cached in the property "isOverflow" (saved with the
    // document) until the text or the placement change.
    [[nodiscard]] bool IsOverflow();
    [[nodiscard]] bool ComputeOverflowCondition();
    void InvalidateOverflowStatus();
    // Whether the text with the record's values of `info` in place of its fields fits its frame, its type
    // shrunk as far as the floor allows: half its designed size, and no smaller than 6 points unless
    // designed smaller. Text on an arc, and text without merge fields, are as they were designed.
    [[nodiscard]] bool MergedTextFits(const SMergeInfo& info);
    // The size (points) the text uses when the dimension is free: the width with no wrapping, or the
    // height at the current width.
    [[nodiscard]] QSizeF ComputeMinContainerSizeByVaryingDimension(SizeDimension dimension);
    // The same in layout units.
    [[nodiscard]] QSizeF MinSizeToFitByVaryingDimension(SizeDimension dimension);
    [[nodiscard]] float MinWidthToFit();
    [[nodiscard]] float MinHeightToFit();

    // Geometry of a placement in points.
    [[nodiscard]] static QRectF ConstructTextLayoutRectFromPlacement(const Placement& placement);
    [[nodiscard]] static mat_SemiAnnulus ConstructAnnulusFromPlacement(const Placement& placement);
    [[nodiscard]] static mat_SemiAnnulus ConstructTextLayoutAnnulusFromPlacement(const Placement& placement);
    [[nodiscard]] static QTransform ConstructTransformFromPlacement(const Placement& placement);
    [[nodiscard]] static QTransform ConstructTextTransformFromTextLayoutRect(const QRectF& rect);

private:
    void InitObjects();
    // Underline, strike-through and overline of the glyphs of a run on an arc.
    static void DrawDecorations(GContext& context, const QGlyphRun& run,
                                const std::vector<GContext::PlacedGlyph>& glyphs,
                                const QList<QPointF>& advances, const QColor& color);
    // The container follows the placement however it was changed (SetPlacement, the record itself,
    // placement edits of the base).
    void EnsureContainerMatchesPlacement();

    std::unique_ptr<QTextDocument> mTextStorage;
    std::unique_ptr<mw_BodyTextContainer> mTextContainer;
    std::unique_ptr<mw_BodyTextLayoutManager> mLayoutManager;
    Placement mSyncedPlacement;
    bool mSynced = false;
};
