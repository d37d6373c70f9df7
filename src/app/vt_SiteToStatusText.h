#pragma once

#include "platform/ValueTransformer.h"

// The selected site (a QObject pointer to an mw_Site) to the status text "<kind>: <value>"; no value
// and the selection markers pass through. Forward only.
class vt_SiteToStatusText : public pf::ValueTransformer
{
public:
    [[nodiscard]] QMetaType transformedValueType() const override { return QMetaType::fromType<QString>(); }
    [[nodiscard]] bool allowsReverseTransformation() const override { return false; }
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};
