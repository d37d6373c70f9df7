#pragma once

#include <QColor>
#include <QMetaType>
#include <QVariantMap>

// The disc guides of a project whose panels can overlap (disc labels): inner and outer diameter in
// inches, line colour, and whether they show. A value type.
class mw_GuideLayout
{
public:
    mw_GuideLayout() = default;
    mw_GuideLayout(float innerDiameter, float outerDiameter, const QColor& color, bool showGuides)
        : mInnerDiameter(innerDiameter), mOuterDiameter(outerDiameter), mColor(color), mShowGuides(showGuides)
    {}
    // "outerDiameter", "innerDiameter", "showGuides", "guideColor" (non-zero white, zero black).
    [[nodiscard]] static mw_GuideLayout fromDocumentSettings(const QVariantMap& settings);
    // The same keys; "guideColor" is 1 for opaque white, else 0.
    [[nodiscard]] QVariantMap dictionaryForDocumentSettings() const;

    [[nodiscard]] float innerDiameter() const { return mInnerDiameter; }
    [[nodiscard]] float outerDiameter() const { return mOuterDiameter; }
    [[nodiscard]] QColor guideColor() const { return mColor; }
    [[nodiscard]] bool showGuides() const { return mShowGuides; }

    friend bool operator==(const mw_GuideLayout&, const mw_GuideLayout&) = default;

private:
    float mInnerDiameter = 0;
    float mOuterDiameter = 0;
    QColor mColor = Qt::black;
    bool mShowGuides = false;
};

Q_DECLARE_METATYPE(mw_GuideLayout)
