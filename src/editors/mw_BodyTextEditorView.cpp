#include "editors/mw_BodyTextEditorView.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleOptionGraphicsItem>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "editors/TextEditorCommands.h"
#include "editors/ns_TextViewExt.h"
#include "foundation/CReportError.h"
#include "platform/AttributedString.h"
#include "platform/TextAttributes.h"
#include "platform/TextLayoutBasis.h"

namespace {

// Room around the text so the insertion point at either edge is not cut off.
constexpr int kMarginPixels = 4;

// Shows outlined letters as the site draws them. The outline lives in attributes of our own, which
// the text layout does not paint; the look is laid over them for drawing only, outside the text and
// its history.
class StrokeLook : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString&) override
    {
        const QTextBlock block = currentBlock();
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!pf::TextAttributes::hasStroke(format))
                continue;
            const double size =
                format.fontPointSize() > 0 ? format.fontPointSize() : pf::TextAttributes::kDefaultPointSize;
            setFormat(fragment.position() - block.position(), fragment.length(),
                      pf::TextAttributes::drawingFormat(format, size));
        }
    }
};

} // namespace

// The edited text; tells the view when a person's input moved the insertion point or the selection.
class mw_BodyTextEditorView::TextItem : public QGraphicsTextItem
{
public:
    explicit TextItem(mw_BodyTextEditorView& view) : mView(view) {}

protected:
    bool sceneEvent(QEvent* event) override
    {
        const bool handled = QGraphicsTextItem::sceneEvent(event);
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseMove:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            mView.noteCursorChange();
            break;
        default:
            break;
        }
        return handled;
    }

    // Without the dashed focus frame of text items: the site's own outline marks the box.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QGraphicsTextItem::paint(painter, &plain, widget);
    }

private:
    mw_BodyTextEditorView& mView;
};

mw_BodyTextEditorView::mw_BodyTextEditorView(QWidget* parent) : QGraphicsView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("background: transparent"));
    viewport()->setAutoFillBackground(false);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);

    mScene = new QGraphicsScene(this);
    setScene(mScene);
    mTextItem = new TextItem(*this);
    auto* text = new QTextDocument(mTextItem);
    pf::TextLayoutBasis::prepare(*text);
    // Typing and format changes are undone inside the session, on the text's own history.
    text->setUndoRedoEnabled(true);
    mTextItem->setDocument(text);
    new StrokeLook(text);
    mTextItem->setTextInteractionFlags(Qt::TextEditorInteraction);
    mScene->addItem(mTextItem);
    connect(text->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        const double height = textHeight();
        if (height == mTextHeight)
            return;
        mTextHeight = height;
        placeTextItem();
        emit textHeightChanged();
    });
    connect(text, &QTextDocument::contentsChanged, this, &mw_BodyTextEditorView::noteCursorChange);
    addTextEditorCommands(*this);
}

mw_BodyTextEditorView::~mw_BodyTextEditorView()
{
    disconnect(mSiteConnection);
}

QGraphicsTextItem* mw_BodyTextEditorView::textItem() const
{
    return mTextItem;
}

QTextDocument* mw_BodyTextEditorView::document() const
{
    return mTextItem->document();
}

// The site

void mw_BodyTextEditorView::setSite(const std::shared_ptr<mw_SiteBodyText>& site)
{
    disconnect(mSiteConnection);
    mSite = site;
    if (mSite) {
        mSiteConnection =
            connect(mSite.get(), &mw_Site::needsRedrawChanged, this, [this] { updateFrameWithSite(); });
        loadText();
        updateFrameWithSite();
    }
}

void mw_BodyTextEditorView::loadText()
{
    QTextDocument* text = document();
    text->setUndoRedoEnabled(false);
    const pf::AttributedString formatted = mSite ? mSite->formattedText() : pf::AttributedString();
    formatted.copyInto(*text);
    text->setUndoRedoEnabled(true);
    text->setModified(false);
    mTextHeight = textHeight();
    // The placeholder of a new text is selected whole, so that typing replaces it; other text takes the
    // cursor at its end.
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    if (text->toPlainText() == mw_SiteBodyText::placeholderText())
        cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    mTextItem->setTextCursor(cursor);
    noteCursorChange();
}

void mw_BodyTextEditorView::commitText()
{
    if (!mSite)
        return;
    const pf::AttributedString edited = pf::AttributedString::fromDocument(*document());
    if (edited != mSite->formattedText())
        mSite->setFormattedText(edited);
    document()->setModified(false);
}

void mw_BodyTextEditorView::discardText()
{
    loadText();
}

// Geometry

const mw_Site* mw_BodyTextEditorView::overlaidSite() const
{
    return mSite.get();
}

void mw_BodyTextEditorView::placeOverlay()
{
    placeTextItem();
}

void mw_BodyTextEditorView::setFrameRotation(double degrees)
{
    mFrameRotation = degrees;
    const QRectF rotated = computeRotatedFrame(degrees, mSite.get());
    mFrame = QRectF(rotated.topLeft(), QSizeF(rotated.width(), textHeight()));
    if (mSite && mSite->placement())
        document()->setTextWidth(mSite->placement()->bounds().width() / kUnitsPerPoint);
    placeTextItem();
    emit frameChanged();
}

double mw_BodyTextEditorView::textHeight() const
{
    return document()->documentLayout()->documentSize().height() * kUnitsPerPoint;
}

void mw_BodyTextEditorView::placeTextItem()
{
    // Text points to panel units, turned about the frame's corner, then to the parent widget.
    const QTransform textToPanel = QTransform()
                                       .translate(mFrame.x(), mFrame.y())
                                       .rotate(mFrameRotation)
                                       .scale(kUnitsPerPoint, kUnitsPerPoint);
    const QTransform textToParent = textToPanel * mPanelToParent;
    const QRectF textRect(QPointF(0, 0), QSizeF(document()->textWidth(), textHeight() / kUnitsPerPoint));
    const QRect area = textToParent.mapRect(textRect).toAlignedRect().adjusted(-kMarginPixels, -kMarginPixels,
                                                                               kMarginPixels, kMarginPixels);
    // Scene coordinates are the parent's, so the item's transform is the whole mapping.
    mTextItem->setTransform(textToParent);
    mScene->setSceneRect(area);
    setGeometry(area);
    setSceneRect(area);
    centerOn(area.center());
    viewport()->update();
}

// Focus

void mw_BodyTextEditorView::focusText()
{
    setFocus(Qt::OtherFocusReason);
    mScene->setFocusItem(mTextItem, Qt::OtherFocusReason);
}

void mw_BodyTextEditorView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    mScene->setFocusItem(mTextItem, event->reason());
    emit didBecomeFirstResponder();
}

void mw_BodyTextEditorView::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    // A pop-up list (the format panel's font or size) takes the focus for its items after it opened.
    if (focusLossEndsEditing(*event) && !QApplication::activePopupWidget())
        emit focusLost();
}

void mw_BodyTextEditorView::mousePressEvent(QMouseEvent* event)
{
    // A press beside the text (the corners of a turned text) belongs to the page under it.
    if (!mTextItem->contains(mTextItem->mapFromScene(mapToScene(event->position().toPoint()))) &&
        parentWidget()) {
        forwardPressToPage(*this, *event, mapToParent(event->position().toPoint()));
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

bool mw_BodyTextEditorView::allowsReplacing(const QString& replacement)
{
    if (!mChangeFilter)
        return true;
    const QList<mw_TextRange> ranges = selectedRanges();
    return mChangeFilter(ranges.first(), &replacement);
}

void mw_BodyTextEditorView::keyPressEvent(QKeyEvent* event)
{
    const bool edits = !event->text().isEmpty() || event->key() == Qt::Key_Backspace ||
                       event->key() == Qt::Key_Delete || event == QKeySequence::Cut ||
                       event == QKeySequence::Paste;
    if (edits && !allowsReplacing(event->text())) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void mw_BodyTextEditorView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!allowsReplacing(event->commitString())) {
        event->accept();
        return;
    }
    QGraphicsView::inputMethodEvent(event);
}

// Selection and typing attributes

void mw_BodyTextEditorView::noteCursorChange()
{
    const QTextCursor cursor = mTextItem->textCursor();
    if (mSelectionFilter) {
        const mw_TextRange proposed{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
        const mw_TextRange wanted = mSelectionFilter(proposed);
        if (!(wanted == proposed)) {
            setSelectedRange(wanted);
            return;
        }
    }
    if (cursor.position() == mLastPosition && cursor.anchor() == mLastAnchor)
        return;
    mLastPosition = cursor.position();
    mLastAnchor = cursor.anchor();
    emit selectionChanged();
    emit typingAttributesChanged();
}

QList<mw_TextRange> mw_BodyTextEditorView::selectedRanges() const
{
    const QTextCursor cursor = mTextItem->textCursor();
    return {{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()}};
}

void mw_BodyTextEditorView::setSelectedRange(const mw_TextRange& proposed)
{
    const mw_TextRange range = mSelectionFilter ? mSelectionFilter(proposed) : proposed;
    const int last = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(int(std::clamp<qsizetype>(range.location, 0, last)));
    cursor.setPosition(int(std::clamp<qsizetype>(range.end(), 0, last)), QTextCursor::KeepAnchor);
    mTextItem->setTextCursor(cursor);
    mLastPosition = -1;
    const SelectionFilter filter = std::exchange(mSelectionFilter, {});
    noteCursorChange();
    mSelectionFilter = filter;
}

bool mw_BodyTextEditorView::shouldChangeTextInRanges(const QList<mw_TextRange>& ranges,
                                                     const QStringList* replacements)
{
    if (!mChangeFilter)
        return true;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const QString* replacement = replacements && i < replacements->size() ? &(*replacements)[i] : nullptr;
        if (!mChangeFilter(ranges[i], replacement))
            return false;
    }
    return true;
}

QTextCharFormat mw_BodyTextEditorView::typingAttributes() const
{
    return mTextItem->textCursor().charFormat();
}

void mw_BodyTextEditorView::setTypingAttributes(const QTextCharFormat& attributes)
{
    QTextCursor cursor = mTextItem->textCursor();
    // With a selection the change has gone over the selected text, whose format the cursor reads.
    if (!cursor.hasSelection()) {
        cursor.setCharFormat(attributes);
        mTextItem->setTextCursor(cursor);
    }
    emit typingAttributesChanged();
}

// Colour

QColor mw_BodyTextEditorView::textColor() const
{
    const QBrush foreground = typingAttributes().foreground();
    return foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color();
}

void mw_BodyTextEditorView::changeColor(const QColor& color)
{
    const auto fill = [&] {
        QTextCharFormat format;
        format.setForeground(color);
        QTextCursor cursor = mTextItem->textCursor();
        cursor.mergeCharFormat(format);
        mTextItem->setTextCursor(cursor);
        emit typingAttributesChanged();
    };
    switch (mColorSelectionMode) {
    case kFillColorMode:
        if (!ns_TextViewExt::isFilled(*this)) {
            mColorSelectionMode = kStrokeColorMode;
            ns_TextViewExt::setStrokeColor(*this, color);
        } else {
            fill();
        }
        return;
    case kStrokeColorMode:
        if (ns_TextViewExt::isStroked(*this)) {
            ns_TextViewExt::setStrokeColor(*this, color);
        } else {
            mColorSelectionMode = kFillColorMode;
            fill();
        }
        return;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        fill();
    }
}

QColor mw_BodyTextEditorView::colorForColorPanel()
{
    if (ns_TextViewExt::isStroked(*this)) {
        mColorSelectionMode = kStrokeColorMode;
        const QColor stroke = ns_TextViewExt::strokeColor(*this);
        return stroke.isValid() ? stroke : textColor();
    }
    mColorSelectionMode = kFillColorMode;
    return textColor();
}

// Commands while the text has the focus

template <class Change> void mw_BodyTextEditorView::editWithCursor(Change&& change)
{
    QTextCursor cursor = mTextItem->textCursor();
    change(cursor);
    mTextItem->setTextCursor(cursor);
    noteCursorChange();
}

bool mw_BodyTextEditorView::hasSelectedText() const
{
    return mTextItem->textCursor().hasSelection();
}

QString mw_BodyTextEditorView::selectedText() const
{
    return mTextItem->textCursor().selection().toPlainText();
}

void mw_BodyTextEditorView::selectAllText()
{
    editWithCursor([](QTextCursor& cursor) { cursor.select(QTextCursor::Document); });
}

void mw_BodyTextEditorView::copySelectedText() const
{
    QApplication::clipboard()->setText(mTextItem->textCursor().selection().toPlainText());
}

void mw_BodyTextEditorView::cutSelectedText()
{
    editWithCursor([this](QTextCursor& cursor) {
        if (!allowsReplacing(QString()))
            return;
        QApplication::clipboard()->setText(cursor.selection().toPlainText());
        cursor.removeSelectedText();
    });
}

void mw_BodyTextEditorView::pasteText()
{
    editWithCursor([this](QTextCursor& cursor) {
        const QString text = QApplication::clipboard()->text();
        if (!text.isEmpty() && allowsReplacing(text))
            cursor.insertText(text);
    });
}

void mw_BodyTextEditorView::deleteSelectedText()
{
    editWithCursor([this](QTextCursor& cursor) {
        if (allowsReplacing(QString()))
            cursor.removeSelectedText();
    });
}
