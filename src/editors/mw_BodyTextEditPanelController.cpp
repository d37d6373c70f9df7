/*
 * Shows the character and paragraph style of the text being edited and applies what is picked to
 * that text. Fonts, sizes and traits go through applyCharacterChange, which changes the selection
 * and the typing attributes alike; alignment is merged into whole paragraphs, and stroke and
 * colour go to the text view. In the other direction the view's typingAttributesChanged signal
 * reaches setTypingAttributes, and refreshControls sets the controls from the new values. The sign
 * of the stroke width carries the fill mode, so width and mode are read from one number. The
 * constructor must build the controls before anything refreshes them.
 */
#include "editors/mw_BodyTextEditPanelController.h"

#include <cmath>

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "editors/mw_BodyTextEditorView.h"
#include "editors/mw_ColorSwatch.h"
#include "editors/mw_EditPanelPresenter.h"
#include "editors/mw_TextAttributeApplier.h"
#include "editors/ns_TextViewExt.h"
#include "editors/ui_BundleImage.h"
#include "editors/ui_NinePartTexturedView.h"
#include "foundation/CReportError.h"
#include "model/mw_CalendarStyle.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/StringTable.h"
#include "platform/TextAttributes.h"

namespace {

constexpr char kDefaultFontSizesKey[] = "defaultFontSizes";
constexpr char kDefaultStrokeWidthsKey[] = "defaultFontStrokeWidths";
constexpr int kIconSize = mw_ColorSwatch::kIconSize;
constexpr double kCornerRadius = 7;

QString uiText(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

// Reads a list of numbers from the interface configuration, in the order of the file. A missing
// file, a root that is no dictionary or a missing key gives an empty list, and entries that are
// not finite numbers are skipped: 9, "abc", 12 gives 9 and 12.
QList<double> configuredNumbers(const char* key)
{
    const QString file = pf::Bundle::main().pathForResource(QStringLiteral("UserInterfaceConfiguration"),
                                                            QStringLiteral("plist"));
    const std::optional<QVariant> configuration =
        file.isEmpty() ? std::nullopt : pf::PropertyList::readFile(file);
    QList<double> numbers;
    if (!configuration || configuration->typeId() != QMetaType::QVariantMap)
        return numbers;
    for (const QVariant& value : configuration->toMap().value(QLatin1StringView(key)).toList()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok && std::isfinite(number))
            numbers.append(number);
    }
    return numbers;
}

// Four lines, aligned as the button says.
QIcon alignmentIcon(int alignment)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(40, 40, 40), 1.6));
    const int widths[] = {14, 9, 14, 11};
    for (int i = 0; i < 4; ++i) {
        // The codes are 0 left, 1 right, 2 centred and 3 justified, where each line takes the full
        // 14 pixels. The 9 pixel line starts at 2 when left and at 16 - 9 = 7 when right.
        const int width = alignment == 3 ? 14 : widths[i];
        int x = 2;
        if (alignment == 1)
            x = 16 - width;
        else if (alignment == 2)
            x = (kIconSize - width) / 2;
        const double y = 3.5 + i * 3.7;
        painter.drawLine(QPointF(x, y), QPointF(x + width, y));
    }
    return QIcon(pixmap);
}

// The letter "A" filled, outlined, or both.
QIcon strokeIcon(int state)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(15);
    font.setBold(true);
    QPainterPath letter;
    letter.addText(3, 15, font, QStringLiteral("A"));
    // State 0 has a fill and no pen, state 1 a pen and no fill. State 2 has both, with an amber
    // fill that sets it apart from the dark outline.
    painter.setBrush(state == 1 ? QBrush(Qt::NoBrush)
                                : QBrush(state == 2 ? QColor(230, 160, 40) : QColor(40, 40, 40)));
    painter.setPen(state == 0 ? QPen(Qt::NoPen) : QPen(QColor(40, 40, 40), 1.1));
    painter.drawPath(letter);
    return QIcon(pixmap);
}

QToolButton* toolButton(QWidget* parent, const QString& tip, bool checkable)
{
    auto* button = new QToolButton(parent);
    // A click must leave the keyboard focus in the text, so that typing goes on after a style is
    // picked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSize, kIconSize));
    return button;
}

// Whether the family has a face on the other side of `has(style)` from the current one.
template <class Has> bool familyHasOther(const QString& family, bool current, Has has)
{
    // Tells whether a trait can be switched at all. With a bold face current, this looks for one
    // that is not bold; a family with bold faces only gives false, and refreshControls then
    // disables the button.
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.cbegin(), styles.cend(),
                       [&](const QString& style) { return has(family, style) != current; });
}

} // namespace

mw_BodyTextEditPanelController::mw_BodyTextEditPanelController(mw_BodyTextEditorView* view, QWidget* window)
    : QFrame(window), mView(view)
{
    setObjectName(QStringLiteral("mw_BodyTextEditPanel"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // Both lists must be read before buildControls, which fills the pop-ups from them.
    mDefaultFontSizes = defaultFontSizes();
    mDefaultStrokeWidths = defaultStrokeWidths();
    for (const QString& name : themeImageNames()) {
        const QPixmap tile = ui_BundleImage::named(name);
        // The first picture that cannot be loaded ends the loop, and paintEvent draws a plain
        // frame when the list stays shorter than it needs.
        if (tile.isNull())
            break;
        mTheme.append(tile);
    }
    QTextCharFormat typing = defaultTypingAttributes();
    if (mView) {
        // The view's own attributes win over the defaults, which only fill in what the view leaves
        // open.
        typing.merge(mView->typingAttributes());
        // Written back before the signal is connected: the handler refreshes controls that do not
        // exist yet at this point.
        mView->setTypingAttributes(typing);
        connect(mView, &mw_BodyTextEditorView::typingAttributesChanged, this,
                [this] { setTypingAttributes(mView->typingAttributes()); });
        connect(mView, &mw_BodyTextEditorView::frameChanged, this,
                &mw_BodyTextEditPanelController::updatePanelPlacement);
    }
    mTypingAttributes = typing;
    buildControls();
    refreshControls();
    mPresenter = new mw_EditPanelPresenter(
        this,
        [this] {
            hide();
            // Deletion waits for the event loop, so the code that made this call can still finish.
            deleteLater();
        },
        this);
    hide();
}

mw_BodyTextEditPanelController::~mw_BodyTextEditPanelController() = default;

QTextCharFormat mw_BodyTextEditPanelController::defaultTypingAttributes()
{
    QTextCharFormat format;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    // Only the properties set on the font itself enter the format; the others stay open instead of
    // becoming explicit values.
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    return format;
}

QList<double> mw_BodyTextEditPanelController::defaultFontSizes()
{
    return configuredNumbers(kDefaultFontSizesKey);
}

QList<double> mw_BodyTextEditPanelController::defaultStrokeWidths()
{
    return configuredNumbers(kDefaultStrokeWidthsKey);
}

QStringList mw_BodyTextEditPanelController::themeImageNames()
{
    // The order matters: the loaded pictures are passed on as a bare list, so their position alone
    // tells them apart.
    return {QStringLiteral("tlBodyTextEditPanelTheme"), QStringLiteral("teBodyTextEditPanelTheme"),
            QStringLiteral("trBodyTextEditPanelTheme"), QStringLiteral("reBodyTextEditPanelTheme"),
            QStringLiteral("brBodyTextEditPanelTheme"), QStringLiteral("beBodyTextEditPanelTheme"),
            QStringLiteral("blBodyTextEditPanelTheme"), QStringLiteral("leBodyTextEditPanelTheme"),
            QStringLiteral("fillBodyTextEditPanelTheme")};
}

// Controls

void mw_BodyTextEditPanelController::buildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(3);

    mFontBox = new QFontComboBox(this);
    mFontBox->setEditable(false);
    mFontBox->setFocusPolicy(Qt::NoFocus);
    mFontBox->setMaximumWidth(170);
    mFontBox->setToolTip(uiText("Font"));
    connect(mFontBox, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& font) { setFontFamilyName(font.family()); });
    row->addWidget(mFontBox);

    mSizeBox = new QComboBox(this);
    mSizeBox->setFocusPolicy(Qt::NoFocus);
    mSizeBox->setToolTip(uiText("Size"));
    // The text follows the locale while the item data keeps the number. Both the handler below and
    // the lookup in refreshControls use the data, never the text.
    for (const double size : mDefaultFontSizes)
        mSizeBox->addItem(QLocale().toString(size), size);
    // activated comes from a choice by the person and not from setCurrentIndex, so showing a value
    // does not apply it again.
    connect(mSizeBox, &QComboBox::activated, this,
            [this](int index) { setFontSize(mSizeBox->itemData(index).toDouble()); });
    row->addWidget(mSizeBox);
    row->addSpacing(6);

    const auto trait = [this, row](const QString& letter, const char* tip, auto set) {
        QToolButton* button = toolButton(this, uiText(tip), true);
        QFont font = button->font();
        font.setBold(letter == QLatin1String("B"));
        font.setItalic(letter == QLatin1String("I"));
        font.setUnderline(letter == QLatin1String("U"));
        button->setFont(font);
        button->setText(letter);
        // clicked is not sent by setChecked, so refreshControls can set the button without
        // changing the text.
        connect(button, &QToolButton::clicked, this, [this, set](bool on) { (this->*set)(on); });
        row->addWidget(button);
        return button;
    };
    mBold = trait(QStringLiteral("B"), "Bold", &mw_BodyTextEditPanelController::setFontBold);
    mItalic = trait(QStringLiteral("I"), "Italic", &mw_BodyTextEditPanelController::setFontItalic);
    mUnderline = trait(QStringLiteral("U"), "Underline", &mw_BodyTextEditPanelController::setTextUnderline);
    row->addSpacing(6);

    const char* alignTips[] = {"Align Left", "Align Right", "Center", "Justify"};
    // The buttons stand as left, centre, right, justify, which is not the order of the codes. Each
    // button therefore carries its code as a property, and refreshControls compares that instead
    // of the position.
    for (const int alignment : {0, 2, 1, 3}) {
        QToolButton* button = toolButton(this, uiText(alignTips[alignment]), true);
        button->setIcon(alignmentIcon(alignment));
        button->setProperty("alignment", alignment);
        connect(button, &QToolButton::clicked, this, [this, alignment] { setTextAlignment(alignment); });
        mAlignments.append(button);
        row->addWidget(button);
    }
    row->addSpacing(6);

    const char* strokeTips[] = {"Fill", "Outline", "Outline and Fill"};
    // Here the position in mStrokeStates is the state itself, and refreshControls relies on it; a
    // button put between these would shift the states.
    for (int state = 0; state < 3; ++state) {
        QToolButton* button = toolButton(this, uiText(strokeTips[state]), true);
        button->setIcon(strokeIcon(state));
        connect(button, &QToolButton::clicked, this, [this, state] { modifyStroke(state); });
        mStrokeStates.append(button);
        row->addWidget(button);
    }
    mStrokeWidthBox = new QComboBox(this);
    mStrokeWidthBox->setFocusPolicy(Qt::NoFocus);
    mStrokeWidthBox->setToolTip(uiText("Outline Width"));
    for (const double width : mDefaultStrokeWidths)
        mStrokeWidthBox->addItem(QLocale().toString(width), width);
    connect(mStrokeWidthBox, &QComboBox::activated, this,
            [this](int index) { setAbsTextStrokeWidth(mStrokeWidthBox->itemData(index).toDouble()); });
    row->addWidget(mStrokeWidthBox);
    row->addSpacing(6);

    mColor = toolButton(this, uiText("Color"), false);
    connect(mColor, &QToolButton::clicked, this, &mw_BodyTextEditPanelController::chooseColor);
    row->addWidget(mColor);
    mStrokeColor = toolButton(this, uiText("Outline Color"), false);
    connect(mStrokeColor, &QToolButton::clicked, this, &mw_BodyTextEditPanelController::chooseStrokeColor);
    row->addWidget(mStrokeColor);
    adjustSize();
}

void mw_BodyTextEditPanelController::refreshControls()
{
    // currentFontChanged also fires when code sets the font. Without the blocker, merely showing
    // the current family would write it back into the text through setFontFamilyName.
    const QSignalBlocker fontBlocker(mFontBox);
    mFontBox->setCurrentFont(QFont(fontFamilyName()));
    const QSignalBlocker sizeBlocker(mSizeBox);
    const int sizeIndex = mSizeBox->findData(fontSize());
    if (sizeIndex < 0 && fontSize() > 0) {
        // A size the list does not offer is shown as it is.
        mSizeBox->setPlaceholderText(QLocale().toString(fontSize()));
    }
    // Index -1 clears the choice, and the combo box then shows its placeholder: 13.5 points, when
    // not in the list, appears as text without being added as an item.
    mSizeBox->setCurrentIndex(sizeIndex);
    mBold->setChecked(fontBold());
    mBold->setEnabled(fontSupportsBold());
    mItalic->setChecked(fontItalic());
    mItalic->setEnabled(fontSupportsItalic());
    mUnderline->setChecked(textUnderline());
    for (QToolButton* button : mAlignments)
        button->setChecked(button->property("alignment").toInt() == textAlignment());
    for (int state = 0; state < mStrokeStates.size(); ++state)
        mStrokeStates[state]->setChecked(state == selectedTextStrokeState());
    const QSignalBlocker widthBlocker(mStrokeWidthBox);
    // The list holds plain widths, so the lookup uses the absolute value; a negative width would
    // find no item.
    mStrokeWidthBox->setCurrentIndex(mStrokeWidthBox->findData(absTextStrokeWidth()));
    mStrokeWidthBox->setEnabled(textIsStroked() || textIsStrokedAndFilled());
    const QBrush foreground = mTypingAttributes.foreground();
    // A format with no foreground has no colour to show, so the swatch is black.
    mColor->setIcon(mw_ColorSwatch::icon(
        foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color(), false));
    const QColor stroke = textStrokeColor();
    mStrokeColor->setIcon(mw_ColorSwatch::icon(stroke.isValid() ? stroke : QColor(Qt::black), true));
    mStrokeColor->setEnabled(!textIsFilled());
}

void mw_BodyTextEditPanelController::paintEvent(QPaintEvent*)
{
    // The edit panels' frame; without all of its pictures a rounded frame of the same look.
    QPainter painter(this);
    if (mTheme.size() >= ui_NinePartTexturedView::kElementCount) {
        ui_NinePartTexturedView::drawNinePartImage(painter, QRectF(rect()), mTheme);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the one pixel pen on pixel centres and inside the widget: 100
    // pixels wide, the frame runs from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(0, 0, 0, 110), 1));
    painter.setBrush(QColor(246, 246, 246, 245));
    painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
}

// Showing and hiding

void mw_BodyTextEditPanelController::showTextEditTools()
{
    // The position is set first, so the panel does not appear at an old place and then jump.
    updatePanelPlacement();
    mPresenter->show(true);
}

void mw_BodyTextEditPanelController::hideTextEditTools()
{
    mPresenter->hide(true);
}

QPoint mw_BodyTextEditPanelController::computePanelOriginForView() const
{
    return mPresenter ? mPresenter->originAbove(mView) : pos();
}

void mw_BodyTextEditPanelController::updatePanelPlacement()
{
    if (mView)
        move(computePanelOriginForView());
}

// Values

void mw_BodyTextEditPanelController::setTypingAttributes(const QTextCharFormat& attributes)
{
    // This only shows the values. Nothing is written to the view, so its signal cannot come back
    // here in a loop.
    mTypingAttributes = attributes;
    refreshControls();
}

QFont mw_BodyTextEditPanelController::font() const
{
    return mTypingAttributes.font();
}

QString mw_BodyTextEditPanelController::fontFamilyName() const
{
    // The first family of the list counts, matching setFontFamilyName, which writes a list of one.
    // Without a list the family of the resolved font is taken.
    const QStringList families = mTypingAttributes.fontFamilies().toStringList();
    return families.isEmpty() ? font().family() : families.first();
}

double mw_BodyTextEditPanelController::fontSize() const
{
    // The format reports 0 when no point size is set, and the default size stands in for it.
    const double size = mTypingAttributes.fontPointSize();
    return size > 0 ? size : pf::TextAttributes::kDefaultPointSize;
}

bool mw_BodyTextEditPanelController::fontBold() const
{
    // Heavier weights count as bold too: Black (900) does, DemiBold (600) does not. Switching bold
    // off sets Normal, whatever the weight was.
    return mTypingAttributes.fontWeight() >= QFont::Bold;
}

bool mw_BodyTextEditPanelController::fontItalic() const
{
    return mTypingAttributes.fontItalic();
}

bool mw_BodyTextEditPanelController::textUnderline() const
{
    // Any underline style lights the button, wavy or dotted ones included, though setTextUnderline
    // itself sets only a single line.
    return mTypingAttributes.underlineStyle() != QTextCharFormat::NoUnderline;
}

bool mw_BodyTextEditPanelController::fontSupportsBold() const
{
    return familyHasOther(fontFamilyName(), fontBold(), [](const QString& family, const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::Bold;
    });
}

bool mw_BodyTextEditPanelController::fontSupportsItalic() const
{
    return familyHasOther(fontFamilyName(), fontItalic(), [](const QString& family, const QString& style) {
        // Oblique faces count as italic.
        return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
    });
}

void mw_BodyTextEditPanelController::applyCharacterChange(int property, const QVariant& value)
{
    if (!mView)
        return;
    // The applier holds just the one property, so a change of size, say, does not carry the family
    // or weight along with it.
    const mw_TextAttributeApplier applier = mw_TextAttributeApplier::withAttributes({{property, value}});
    const QList<mw_TextRange> selection = mView->selectedRanges();
    // The view is asked before anything is touched; if it refuses, both the text and the typing
    // attributes stay as they were.
    if (!mView->shouldChangeTextInRanges(selection, nullptr))
        return;
    applier.applyToTextView(mView, selection);
    // The typing attributes take the same change, so that characters typed next match the ones
    // just altered.
    mView->setTypingAttributes(applier.convertAttributes(mView->typingAttributes()));
}

void mw_BodyTextEditPanelController::setFontFamilyName(const QString& family)
{
    applyCharacterChange(QTextFormat::FontFamilies, QStringList{family});
}

void mw_BodyTextEditPanelController::setFontSize(double size)
{
    // Zero, negative, infinite and NaN sizes end here. That covers a pop-up index without data
    // too, which reads as 0.
    if (size > 0 && std::isfinite(size))
        applyCharacterChange(QTextFormat::FontPointSize, size);
}

void mw_BodyTextEditPanelController::setFontBold(bool bold)
{
    applyCharacterChange(QTextFormat::FontWeight, bold ? int(QFont::Bold) : int(QFont::Normal));
}

void mw_BodyTextEditPanelController::setFontItalic(bool italic)
{
    applyCharacterChange(QTextFormat::FontItalic, italic);
}

void mw_BodyTextEditPanelController::setTextUnderline(bool underline)
{
    applyCharacterChange(QTextFormat::TextUnderlineStyle,
                         int(underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline));
}

int mw_BodyTextEditPanelController::textAlignment() const
{
    if (!mView)
        return 0;
    // Only the paragraph holding the cursor is asked. With several paragraphs selected, the
    // buttons show the alignment of that one, even if the others differ.
    const Qt::Alignment alignment = mView->textItem()->textCursor().blockFormat().alignment();
    if (alignment & Qt::AlignJustify)
        return 3;
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignRight)
        return 1;
    return 0;
}

void mw_BodyTextEditPanelController::setTextAlignment(int alignment)
{
    if (!mView)
        return;
    const QList<mw_TextRange> selection = mView->selectedRanges();
    if (!mView->shouldChangeTextInRanges(selection, nullptr))
        return;
    QTextDocument* text = mView->document();
    QTextCursor cursor(text);
    // The edit block joins the changes of all ranges into one undo step of the document.
    cursor.beginEditBlock();
    QTextBlockFormat format;
    format.setAlignment(mw_CalendarStyle::AlignmentOfCode(alignment));
    // The count includes the final paragraph separator, so the last position a cursor can take is
    // one less: "abc" counts 4 characters and ends at position 3. Range ends are clamped to it.
    const int last = text->characterCount() - 1;
    for (const mw_TextRange& range : selection) {
        if (range.isNotFound())
            continue;
        // Whole paragraphs: an insertion point aligns its paragraph.
        cursor.setPosition(int(std::clamp<qsizetype>(range.location, 0, last)));
        cursor.setPosition(int(std::clamp<qsizetype>(range.end(), 0, last)), QTextCursor::KeepAnchor);
        // Merging changes the alignment alone; margins, indents and other paragraph settings stay.
        cursor.mergeBlockFormat(format);
    }
    cursor.endEditBlock();
    // Alignment belongs to the paragraph and not to the typing attributes, so the buttons are
    // refreshed here directly.
    refreshControls();
}

// The sign tells how the text is drawn: 0 is filled only, above 0 outlined only, below 0 outlined
// and filled. Without a view the width is 0, which reads as filled.
double mw_BodyTextEditPanelController::textStrokeWidth() const
{
    return mView ? ns_TextViewExt::strokeWidth(*mView) : 0;
}

void mw_BodyTextEditPanelController::setTextStrokeWidth(double width)
{
    if (mView)
        ns_TextViewExt::setStrokeWidth(*mView, width);
}

double mw_BodyTextEditPanelController::absTextStrokeWidth() const
{
    return std::abs(textStrokeWidth());
}

void mw_BodyTextEditPanelController::setAbsTextStrokeWidth(double width)
{
    // The new width takes the sign of the old one, so that picking a width does not change the
    // fill mode: at -3, picking 5 gives -5. From 0 it becomes positive, which means outlined only.
    setTextStrokeWidth(std::copysign(std::abs(width), textStrokeWidth() < 0 ? -1.0 : 1.0));
}

QColor mw_BodyTextEditPanelController::textStrokeColor() const
{
    return mView ? ns_TextViewExt::strokeColor(*mView) : QColor();
}

void mw_BodyTextEditPanelController::setTextStrokeColor(const QColor& color)
{
    if (mView)
        ns_TextViewExt::setStrokeColor(*mView, color);
}

bool mw_BodyTextEditPanelController::textIsFilled() const
{
    return textStrokeWidth() == 0;
}

bool mw_BodyTextEditPanelController::textIsStroked() const
{
    return textStrokeWidth() > 0;
}

bool mw_BodyTextEditPanelController::textIsStrokedAndFilled() const
{
    return textStrokeWidth() < 0;
}

int mw_BodyTextEditPanelController::selectedTextStrokeState() const
{
    if (textIsStrokedAndFilled())
        return kStrokedAndFilled;
    return textIsStroked() ? kStroked : kFilled;
}

void mw_BodyTextEditPanelController::modifyStroke(int state)
{
    // Picking a state sets the standard width with the state's sign, so a width chosen earlier is
    // not kept: going from outlined to filled and back ends at kStrokeWidth. An unknown state
    // changes nothing and is reported.
    switch (state) {
    case kFilled:
        setTextStrokeWidth(0);
        return;
    case kStroked:
        setTextStrokeWidth(kStrokeWidth);
        return;
    case kStrokedAndFilled:
        setTextStrokeWidth(-kStrokeWidth);
        return;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
    }
}

void mw_BodyTextEditPanelController::chooseColor()
{
    if (!mView)
        return;
    const QColor chosen = QColorDialog::getColor(mView->colorForColorPanel(), window(), uiText("Colors"),
                                                 QColorDialog::ShowAlphaChannel);
    // An invalid colour means the dialog was cancelled, and the text keeps its colour.
    if (chosen.isValid() && mView)
        mView->changeColor(chosen);
    // The dialog took the keyboard focus, so it goes back to the text after a cancelled choice as
    // well.
    if (mView)
        mView->focusText();
}

void mw_BodyTextEditPanelController::chooseStrokeColor()
{
    if (!mView)
        return;
    // Text without a stroke colour of its own starts the dialog at the text colour.
    const QColor current = textStrokeColor().isValid() ? textStrokeColor() : mView->textColor();
    const QColor chosen =
        QColorDialog::getColor(current, window(), uiText("Outline Color"), QColorDialog::ShowAlphaChannel);
    if (chosen.isValid())
        setTextStrokeColor(chosen);
    if (mView)
        mView->focusText();
}
