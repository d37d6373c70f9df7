#include "editors/cal_TextStyleBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include "foundation/ns_ColorExt.h"
#include "model/mw_CalendarStyle.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

cal_TextStyleBox::cal_TextStyleBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    using namespace mw_CalendarStyle;
    mFont = new QFontComboBox(this);
    mSize = new QDoubleSpinBox(this);
    mSize->setRange(1, 288);
    mSize->setDecimals(1);
    mSize->setSuffix(tr(" pt"));
    // In the order of the stored codes: 0 left, 1 right, 2 centre, 3 justified, 4 natural.
    mAlignment = new QComboBox(this);
    mAlignment->addItems({tr("Left"), tr("Right"), tr("Center"), tr("Justified"), tr("Natural")});
    mColor = new QToolButton(this);
    mColor->setToolTip(tr("Text Color"));
    mBorderVisible = new QCheckBox(tr("Border"), this);
    mBorderWidth = new QDoubleSpinBox(this);
    mBorderWidth->setRange(0, 36);
    mBorderWidth->setDecimals(2);
    mBorderWidth->setSuffix(tr(" pt"));

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(mSize);
    sizeRow->addWidget(mColor);
    sizeRow->addStretch();
    auto* borderRow = new QHBoxLayout;
    borderRow->addWidget(mBorderVisible);
    borderRow->addWidget(mBorderWidth);
    borderRow->addStretch();
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Font:"), mFont);
    layout->addRow(tr("Size:"), sizeRow);
    layout->addRow(tr("Alignment:"), mAlignment);
    layout->addRow(QString(), borderRow);

    connect(mFont, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& font) { setValue(kFontNameKey, font.family()); });
    connect(mSize, &QDoubleSpinBox::valueChanged, this,
            [this](double size) { setValue(kFontSizeKey, size); });
    connect(mAlignment, &QComboBox::currentIndexChanged, this,
            [this](int code) { setValue(kParagraphStyleAlignmentKey, code); });
    connect(mColor, &QToolButton::clicked, this, &cal_TextStyleBox::chooseColor);
    connect(mBorderVisible, &QCheckBox::toggled, this, [this](bool on) {
        setBorderValue(kBorderVisibleKey, on);
        mBorderWidth->setEnabled(on);
    });
    connect(mBorderWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double width) { setBorderValue(kBorderWidthKey, width); });
    reflectStyle();
}

void cal_TextStyleBox::setStyle(const QVariantMap& style)
{
    mStyle = style;
    reflectStyle();
}

void cal_TextStyleBox::setTextColor(const QColor& color)
{
    if (!color.isValid())
        return;
    setValue(mw_CalendarStyle::kTextForegroundColorKey, ns_ColorExt::propertyListFromColor(color));
    reflectStyle();
}

void cal_TextStyleBox::chooseColor()
{
    const QColor current =
        ns_ColorExt::readColor(mStyle.value(key(mw_CalendarStyle::kTextForegroundColorKey)), false);
    setTextColor(QColorDialog::getColor(current.isValid() ? current : QColor(Qt::black), this,
                                        tr("Text Color"), QColorDialog::ShowAlphaChannel));
}

void cal_TextStyleBox::setValue(const char* name, const QVariant& value)
{
    if (mStyle.value(key(name)) == value)
        return;
    mStyle.insert(key(name), value);
    emit styleEdited();
}

void cal_TextStyleBox::setBorderValue(const char* name, const QVariant& value)
{
    const QString borderKey = key(mw_CalendarStyle::kBorderStyleKey);
    QVariantMap border = mStyle.value(borderKey).toMap();
    if (border.value(key(name)) == value)
        return;
    border.insert(key(name), value);
    mStyle.insert(borderKey, border);
    emit styleEdited();
}

void cal_TextStyleBox::reflectStyle()
{
    using namespace mw_CalendarStyle;
    const QSignalBlocker fontBlocker(mFont);
    const QSignalBlocker sizeBlocker(mSize);
    const QSignalBlocker alignmentBlocker(mAlignment);
    const QSignalBlocker visibleBlocker(mBorderVisible);
    const QSignalBlocker widthBlocker(mBorderWidth);

    setEnabled(!mStyle.isEmpty());
    mFont->setCurrentFont(QFont(mStyle.value(key(kFontNameKey)).toString()));
    mSize->setValue(mStyle.value(key(kFontSizeKey), 12.0).toDouble());
    mAlignment->setCurrentIndex(std::clamp(mStyle.value(key(kParagraphStyleAlignmentKey)).toInt(), 0, 4));

    const QColor color = ns_ColorExt::readColor(mStyle.value(key(kTextForegroundColorKey)), false);
    QPixmap swatch(16, 16);
    swatch.fill(color.isValid() ? color : QColor(Qt::black));
    mColor->setIcon(swatch);

    const bool hasBorder = mStyle.contains(key(kBorderStyleKey));
    const QVariantMap border = mStyle.value(key(kBorderStyleKey)).toMap();
    mBorderVisible->setVisible(hasBorder);
    mBorderWidth->setVisible(hasBorder);
    mBorderVisible->setChecked(border.value(key(kBorderVisibleKey)).toBool());
    mBorderWidth->setValue(border.value(key(kBorderWidthKey)).toDouble());
    mBorderWidth->setEnabled(mBorderVisible->isChecked());
}
