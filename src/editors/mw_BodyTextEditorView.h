#pragma once

#include <memory>

#include <QGraphicsView>
#include <QMetaObject>
#include <QTransform>

#include "editors/mw_SiteOverlay.h"
#include "editors/mw_TextView.h"
#include "platform/Responder.h"

class QGraphicsTextItem;
class QTextDocument;
class mw_Site;
class mw_SiteBodyText;

// The text view an in-place text editor lays over a body-text site: it shows and edits the site's
// formatted text, keeps itself exactly over the site (following its placement, at the size the site
// draws its text), and turns about the site's rotated corner so that the editor can animate it
// between the site's angle and upright.
//
// Built as a transparent graphics view over the page (a child of the page viewport) holding one text
// item, because only an item can be scaled and rotated while it is edited. Text is laid out in points
// on the 72-dpi basis the site draws with, shown at 256/72 panel units per point.
//
// Focus: losing the keyboard focus to another view of the application (a click elsewhere, Tab) is the
// end of editing, reported by focusLost(); focus that leaves with the window or to a pop-up is not.
// While it has the focus the view is the first responder: the window's undo, redo, cut, copy, paste,
// delete and select-all commands act on the text.
class mw_BodyTextEditorView : public QGraphicsView,
                              public mw_SiteOverlay,
                              public mw_TextView,
                              public pf::Responder
{
    Q_OBJECT
    Q_PROPERTY(double frameRotation READ frameRotation WRITE setFrameRotation)

public:
    // Panel units per point.
    static constexpr double kUnitsPerPoint = 256.0 / 72.0;
    // Which part of the letters a chosen colour goes to.
    enum ColorSelectionMode
    {
        kFillColorMode = 0,
        kStrokeColorMode = 1
    };

    explicit mw_BodyTextEditorView(QWidget* parent = nullptr);
    ~mw_BodyTextEditorView() override;

    // The edited site: its text is loaded (with an empty local history) and its placement followed.
    [[nodiscard]] const std::shared_ptr<mw_SiteBodyText>& site() const { return mSite; }
    void setSite(const std::shared_ptr<mw_SiteBodyText>& site);

    [[nodiscard]] QGraphicsTextItem* textItem() const;
    // The local undo history is the text's own.
    [[nodiscard]] QTextDocument* document() const;

    // The frame is the site's width and the text's height.
    void setFrameRotation(double degrees) override;
    // The height of the laid-out text in panel units.
    [[nodiscard]] double textHeight() const;

    // Writes the text into the site when it differs from the site's (one "Edit Text" step there).
    void commitText();
    // Loads the site's text again.
    void discardText();

    // Focus and editing.
    void focusText();

    // The commands while the text has the focus (TextEditorCommands.h). Cut, paste and delete keep to
    // what the change filter allows; the clipboard takes plain text.
    [[nodiscard]] bool hasSelectedText() const;
    [[nodiscard]] QString selectedText() const;
    void selectAllText();
    void copySelectedText() const;
    void cutSelectedText();
    void pasteText();
    void deleteSelectedText();

    // Colour chosen in the colour dialog: the fill or the outline of the selected letters, as the mode
    // and the text's fill-and-stroke state say.
    [[nodiscard]] int colorSelectionMode() const { return mColorSelectionMode; }
    void setColorSelectionMode(int mode) { mColorSelectionMode = mode; }
    void changeColor(const QColor& color);
    // The colour the dialog opens on and the mode it sets: the outline's when the text is stroked,
    // else the fill's.
    [[nodiscard]] QColor colorForColorPanel();
    [[nodiscard]] QColor textColor() const;

    // mw_TextView
    [[nodiscard]] QTextDocument* textStorage() const override { return document(); }
    [[nodiscard]] QList<mw_TextRange> selectedRanges() const override;
    [[nodiscard]] bool shouldChangeTextInRanges(const QList<mw_TextRange>& ranges,
                                                const QStringList* replacements) override;
    [[nodiscard]] QTextCharFormat typingAttributes() const override;
    void setTypingAttributes(const QTextCharFormat& attributes) override;
    // The range as the selection filter lets it be.
    void setSelectedRange(const mw_TextRange& range);

    // Overridden by views that restrict editing (the calendar style view): the selection a proposed one
    // becomes, and whether a change of the range is allowed (`replacement` null: attributes only).
    using SelectionFilter = std::function<mw_TextRange(const mw_TextRange& proposed)>;
    using ChangeFilter = std::function<bool(const mw_TextRange& range, const QString* replacement)>;
    void setSelectionFilter(SelectionFilter filter) { mSelectionFilter = std::move(filter); }
    void setChangeFilter(ChangeFilter filter) { mChangeFilter = std::move(filter); }

signals:
    // The frame (position, size or angle) changed.
    void frameChanged();
    // The text's height changed (it grew or shrank while typing).
    void textHeightChanged();
    void typingAttributesChanged();
    void selectionChanged();
    void didBecomeFirstResponder();
    // The person moved the focus elsewhere: editing ends.
    void focusLost();

protected:
    [[nodiscard]] const mw_Site* overlaidSite() const override;
    void placeOverlay() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    class TextItem;
    friend class TextItem;

    void loadText();
    void placeTextItem();
    // Applies the change to the text cursor and notes where the cursor went.
    template <class Change> void editWithCursor(Change&& change);
    void noteCursorChange();
    [[nodiscard]] bool allowsReplacing(const QString& replacement);

    QGraphicsScene* mScene = nullptr;
    TextItem* mTextItem = nullptr;
    std::shared_ptr<mw_SiteBodyText> mSite;
    QMetaObject::Connection mSiteConnection;
    double mTextHeight = 0;
    int mColorSelectionMode = kFillColorMode;
    int mLastPosition = -1;
    int mLastAnchor = -1;
    SelectionFilter mSelectionFilter;
    ChangeFilter mChangeFilter;
};
