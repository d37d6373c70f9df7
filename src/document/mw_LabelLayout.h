#pragma once

#include <cstdint>

#include <QMetaType>
#include <QSizeF>
#include <QVariantMap>

#include "model/LabelSpecFormat.h"

// The label-sheet geometry of a panel as the setup dialog and the document settings see it: a copy
// of the panel's LabelSpecFormat record. A value type.
class mw_LabelLayout
{
public:
    mw_LabelLayout() = default;
    explicit mw_LabelLayout(const LabelSpecFormat& record) : mRecord(record) {}
    // The eight geometry keys of the document settings; the other fields 0.
    [[nodiscard]] static mw_LabelLayout fromDocumentSettings(const QVariantMap& settings);
    // "verticalPitch", "horizontalPitch", "topMargin", "bottomMargin", "leftMargin", "rightMargin",
    // "numberAcross", "numberDown".
    [[nodiscard]] QVariantMap dictionaryForDocumentSettings() const;

    [[nodiscard]] const LabelSpecFormat& record() const { return mRecord; }
    [[nodiscard]] uint16_t numberAcross() const { return mRecord.numberAcross; }
    [[nodiscard]] uint16_t numberDown() const { return mRecord.numberDown; }
    [[nodiscard]] uint16_t topMargin() const { return mRecord.topMargin; }
    [[nodiscard]] uint16_t bottomMargin() const { return mRecord.bottomMargin; }
    [[nodiscard]] uint16_t leftMargin() const { return mRecord.leftMargin; }
    [[nodiscard]] uint16_t rightMargin() const { return mRecord.rightMargin; }
    [[nodiscard]] uint16_t verticalPitch() const { return mRecord.vertPitch; }
    [[nodiscard]] uint16_t horizontalPitch() const { return mRecord.horizPitch; }

    // The sheet that holds the labels of this size: margins, labels and the pitches between them.
    [[nodiscard]] QSizeF pageSize(const QSizeF& labelSize) const;

    friend bool operator==(const mw_LabelLayout& a, const mw_LabelLayout& b);

private:
    LabelSpecFormat mRecord;
};

Q_DECLARE_METATYPE(mw_LabelLayout)
