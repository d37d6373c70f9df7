#pragma once

#include <memory>

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace pf {

// Placeholders a bound control shows instead of a value; transformers pass them through.
enum class SelectionMarker
{
    NoSelection,
    NotApplicable,
    MultipleValues
};

[[nodiscard]] QVariant markerValue(SelectionMarker marker);
[[nodiscard]] bool isSelectionMarker(const QVariant& value);

// Converts a model value to the value a control shows (forward) and back (reverse). Transformers
// used by name are registered once at start-up and shared. Main thread only.
class ValueTransformer
{
public:
    virtual ~ValueTransformer() = default;

    // The type of the forward result.
    [[nodiscard]] virtual QMetaType transformedValueType() const = 0;
    [[nodiscard]] virtual bool allowsReverseTransformation() const { return true; }
    [[nodiscard]] virtual QVariant transformedValue(const QVariant& value) const = 0;
    // An invalid value for a transformer without a reverse.
    [[nodiscard]] virtual QVariant reverseTransformedValue(const QVariant& value) const;

    // Replaces any transformer registered under the name; null removes it.
    static void setValueTransformer(std::shared_ptr<const ValueTransformer> transformer, const QString& name);
    // Null when nothing is registered under the name.
    [[nodiscard]] static std::shared_ptr<const ValueTransformer> valueTransformerForName(const QString& name);
};

} // namespace pf
