#pragma once

#include <QColor>

#include "document/mw_GraphicContent.h"
#include "document/mw_SiteStipplex.h"

// A vector shape of the collection (rectangle, ellipse, triangle ...) drawn with its effect (site
// type 2). Its outline colour, fill colour and outline thickness live in the effect; each change is
// one undo step under its own name. Parameters beside the base's: "graphicPath" (inside the
// collection), "graphicName", "miscGraphicCategory" (wins over the file's), "originalPath", "alignment".
class mw_SiteBasicShape : public mw_SiteStipplex
{
    Q_OBJECT
    Q_PROPERTY(QString relativePath READ relativePath)
    Q_PROPERTY(QString originalPath READ originalPath)
    Q_PROPERTY(bool isUserGraphic READ isUserGraphic)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY styleChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY styleChanged)
    Q_PROPERTY(float outlineThickness READ outlineThickness WRITE setOutlineThickness NOTIFY styleChanged)

public:
    // The effect's fill style of a basic shape.
    static constexpr int kShapeFillStyle = 3;

    explicit mw_SiteBasicShape(const HORef<SSite>& site);
    ~mw_SiteBasicShape() override;

    // Empty (reported) for another type or a file that is no placeable graphic.
    [[nodiscard]] static HORef<SSite> createSSiteWithParameters(const mw_SiteParameters& parameters);
    // A shape new from its file looks as the file does: it takes its artwork's fill and outline colours
    // in place of the effect's defaults. Before the shape is on a page; no undo step.
    void takeArtworkColours();

    [[nodiscard]] const QByteArray& content() { return mContent.content(modelSite()); }
    [[nodiscard]] int contentType() const override { return mContent.contentType(modelSite()); }
    [[nodiscard]] QString siteTypeDescription() const override;
    [[nodiscard]] QString siteValueDescription() const override;
    [[nodiscard]] QString relativePath() const { return mw_GraphicRecord::relativePath(modelSite()); }
    [[nodiscard]] QString originalPath() const { return mw_GraphicRecord::originalPath(modelSite()); }
    [[nodiscard]] bool isUserGraphic() const { return mw_GraphicRecord::isUserGraphic(modelSite()); }

    [[nodiscard]] QColor outlineColor() const;
    void setOutlineColor(const QColor& color);
    // Read from the gradient's start; written to its start and end.
    [[nodiscard]] QColor fillColor() const;
    void setFillColor(const QColor& color);
    // In points; stored in 1/256 inch, truncated. 1.0 (reported) when the effect holds none.
    [[nodiscard]] float outlineThickness() const;
    void setOutlineThickness(float points);
    // While the page draws the shape in its normal style (from its colours, with the outline the
    // engine gives its size), the style the controls edit becomes what the page shows: fill, outline
    // colour and outline thickness. Neither pushed nor registered: the next change pushes it with
    // itself, so a first change leaves the rest of the shape as it was drawn.
    void takeStyleAsDrawn();

signals:
    void styleChanged();

protected:
    void forwardRedrawSignals() override;

private:
    // Registers the restoring of the current gradient under the name, then runs `change` on the effect
    // with registration off, so that the effect's own "Effect Changed" step is not registered.
    template <class Change> void changeStyle(const char* actionName, Change change);
    void restoreGradient(const SGradientData& gradient, const char* actionName);

    mutable mw_GraphicContent mContent{3};
};
