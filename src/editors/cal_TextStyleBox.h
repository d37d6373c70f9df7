#pragma once

#include <QColor>
#include <QGroupBox>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QToolButton;

// Edits one calendar text style: font, size, alignment and colour, and the visibility and width of
// its border when the style has one. Keys it has no field for are kept as they are. Main thread only.
class cal_TextStyleBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit cal_TextStyleBox(const QString& title, QWidget* parent = nullptr);

    [[nodiscard]] QVariantMap style() const { return mStyle; }
    void setStyle(const QVariantMap& style);

    // Sets the text colour as the colour button does.
    void setTextColor(const QColor& color);

signals:
    void styleEdited();

private:
    void reflectStyle();
    void setValue(const char* key, const QVariant& value);
    void setBorderValue(const char* key, const QVariant& value);
    void chooseColor();

    QVariantMap mStyle;
    QFontComboBox* mFont = nullptr;
    QDoubleSpinBox* mSize = nullptr;
    QComboBox* mAlignment = nullptr;
    QToolButton* mColor = nullptr;
    QCheckBox* mBorderVisible = nullptr;
    QDoubleSpinBox* mBorderWidth = nullptr;
};
