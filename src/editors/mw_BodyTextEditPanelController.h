#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTextCharFormat>

class QAbstractButton;
class QComboBox;
class QFontComboBox;
class QToolButton;
class mw_BodyTextEditorView;
class mw_EditPanelPresenter;

// The small floating panel that sits centred above a text while it is edited in place: font family,
// size, bold, italic, underline, the four alignments, fill, outline or both, the outline width and the
// colours. Every change goes through the text view to its selected text and typing attributes, so it
// enters the text's own undo history and reaches the site only when the editor commits the text.
//
// A frameless overlay inside the document window whose controls never take the keyboard focus, so the
// text keeps the insertion point while the person clicks in the panel. It fades in when shown and
// fades out (then deletes itself) when hidden.
class mw_BodyTextEditPanelController : public QFrame
{
    Q_OBJECT

public:
    // The fill-and-stroke states of the text.
    enum StrokeState
    {
        kFilled = 0,
        kStroked = 1,
        kStrokedAndFilled = 2
    };
    // The widths set by the stroke buttons (a percentage of the font size).
    static constexpr double kStrokeWidth = 3.0;

    // `window`: the document window the panel floats in.
    mw_BodyTextEditPanelController(mw_BodyTextEditorView* view, QWidget* window);
    ~mw_BodyTextEditPanelController() override;

    // The user font at 12 points, no stroke, left aligned.
    [[nodiscard]] static QTextCharFormat defaultTypingAttributes();
    // From the interface configuration ("defaultFontSizes", "defaultFontStrokeWidths"); empty without.
    [[nodiscard]] static QList<double> defaultFontSizes();
    [[nodiscard]] static QList<double> defaultStrokeWidths();
    // The bundle images of the edit panels' frame, in the order of a nine-part view.
    [[nodiscard]] static QStringList themeImageNames();

    void showTextEditTools();
    // Fades out, then closes and deletes the panel.
    void hideTextEditTools();
    void updatePanelPlacement();
    // Centred over the text with its bottom edge on the text's top edge, kept inside the window.
    [[nodiscard]] QPoint computePanelOriginForView() const;

    // What the controls show and change.
    [[nodiscard]] QTextCharFormat typingAttributes() const { return mTypingAttributes; }
    void setTypingAttributes(const QTextCharFormat& attributes);
    [[nodiscard]] QFont font() const;
    [[nodiscard]] QString fontFamilyName() const;
    void setFontFamilyName(const QString& family);
    [[nodiscard]] double fontSize() const;
    void setFontSize(double size);
    [[nodiscard]] bool fontBold() const;
    [[nodiscard]] bool fontItalic() const;
    [[nodiscard]] bool textUnderline() const;
    [[nodiscard]] bool fontSupportsBold() const;
    [[nodiscard]] bool fontSupportsItalic() const;
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    void setTextUnderline(bool underline);
    // 0 left, 1 right, 2 centre, 3 justified.
    [[nodiscard]] int textAlignment() const;
    void setTextAlignment(int alignment);
    [[nodiscard]] double textStrokeWidth() const;
    void setTextStrokeWidth(double width);
    [[nodiscard]] double absTextStrokeWidth() const;
    // Keeps the sign of the current width (0 counts as positive).
    void setAbsTextStrokeWidth(double width);
    [[nodiscard]] QColor textStrokeColor() const;
    void setTextStrokeColor(const QColor& color);
    [[nodiscard]] bool textIsFilled() const;
    [[nodiscard]] bool textIsStroked() const;
    [[nodiscard]] bool textIsStrokedAndFilled() const;
    [[nodiscard]] int selectedTextStrokeState() const;
    // By state: 0 fill only, 1 outline only, 2 both; another state is reported and ignored.
    void modifyStroke(int state);

    // Seen by tests and the screenshot.
    [[nodiscard]] QFontComboBox* fontBox() const { return mFontBox; }
    [[nodiscard]] QComboBox* sizeBox() const { return mSizeBox; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void refreshControls();
    void applyCharacterChange(int property, const QVariant& value);
    void chooseColor();
    void chooseStrokeColor();

    QPointer<mw_BodyTextEditorView> mView;
    QTextCharFormat mTypingAttributes;
    QList<double> mDefaultFontSizes;
    QList<double> mDefaultStrokeWidths;
    QList<QPixmap> mTheme;
    mw_EditPanelPresenter* mPresenter = nullptr;

    QFontComboBox* mFontBox = nullptr;
    QComboBox* mSizeBox = nullptr;
    QToolButton* mBold = nullptr;
    QToolButton* mItalic = nullptr;
    QToolButton* mUnderline = nullptr;
    QList<QToolButton*> mAlignments;
    QList<QToolButton*> mStrokeStates;
    QComboBox* mStrokeWidthBox = nullptr;
    QToolButton* mColor = nullptr;
    QToolButton* mStrokeColor = nullptr;
};
