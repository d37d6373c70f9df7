#pragma once

#include <memory>
#include <vector>

#include <QMetaObject>
#include <QRectF>
#include <QSizeF>
#include <QTextLayout>

class QTextDocument;
class mw_BodyTextContainer;

// Lays a body text's storage out in its container, on the 72-dpi basis. A rectangle is laid out by
// the storage's own document layout at the container's width. An arc is laid out line by line by our
// own line builder, each line as long as the container allows at its depth; there tables are laid
// out as their paragraphs, one after another (the calendar tables live in rectangles). Either way the
// layout answers how much of the text fitted (lines below the container are not laid out in it), the
// rectangle the text used and, for drawing, its lines. The layout is kept until the text or the
// container change. Main thread only.
class mw_BodyTextLayoutManager
{
public:
    // A line of an arc layout: a line of a paragraph's layout, placed in container coordinates.
    struct Line
    {
        const QTextLayout* layout;
        int index;
    };

    mw_BodyTextLayoutManager();
    ~mw_BodyTextLayoutManager();
    mw_BodyTextLayoutManager(const mw_BodyTextLayoutManager&) = delete;
    mw_BodyTextLayoutManager& operator=(const mw_BodyTextLayoutManager&) = delete;

    // Neither is owned; both must outlive the manager or be replaced first. A read-only manager
    // gives them read-only.
    void SetTextStorage(QTextDocument* storage);
    [[nodiscard]] QTextDocument* TextStorage() { return mStorage; }
    [[nodiscard]] const QTextDocument* TextStorage() const { return mStorage; }
    void SetTextContainer(mw_BodyTextContainer* container);
    [[nodiscard]] mw_BodyTextContainer* TextContainer() { return mContainer; }
    [[nodiscard]] const mw_BodyTextContainer* TextContainer() const { return mContainer; }

    // Whether every character was laid out in the container.
    [[nodiscard]] bool AllTextFits();
    // The rectangle the laid-out lines use, from the container's top left.
    [[nodiscard]] QRectF UsedRect();
    // A rectangle: how far down the lines that fitted reach (the drawing stops there).
    [[nodiscard]] double FittedHeight();
    // An arc: the lines that fitted, in order.
    [[nodiscard]] const std::vector<Line>& ArcLines();
    // A rectangle: the document to draw, the storage itself unless its stroked text needs its
    // strokes expressed as Qt's outlines.
    [[nodiscard]] const QTextDocument* DrawingDocument();

    // The size the text uses when laid out as a rectangle of the given width (no wrapping below 0)
    // with lines down to the given height; the container is left as it was.
    [[nodiscard]] QSizeF MeasureRectangle(double width, double height);

    // Drops the layout (the text changed without the storage telling).
    void Invalidate();

private:
    struct RectangleFit
    {
        bool complete = true;
        double bottom = 0;
        double width = 0;
    };

    void EnsureLayout();
    void PrepareRectangleLayout(double width);
    RectangleFit FitRectangle(double height) const;
    void LayOutArc();

    QTextDocument* mStorage = nullptr;
    mw_BodyTextContainer* mContainer = nullptr;
    QMetaObject::Connection mChanges;

    bool mValid = false;
    QSizeF mLaidOutSize;
    double mLaidOutDWDH = 0;
    bool mComplete = true;
    QRectF mUsedRect;
    double mFittedHeight = 0;
    std::vector<std::unique_ptr<QTextLayout>> mArcLayouts;
    std::vector<Line> mArcLines;

    std::unique_ptr<QTextDocument> mDrawing;
    bool mDrawingValid = false;
};
