#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QFont>

// The look of the captions under thumbnails. One instance at a time is the shared one; the browse
// windows install a default instance while they live. Main thread only.
class brw_DescriptiveTextAttributes
{
public:
    struct Attributes
    {
        QFont font;
        QColor foreground;
        QColor background;
    };

    // The system's small font, its text colour on its text background, looked up when first asked for
    // (the first look-up of a system font sets up the font configuration).
    brw_DescriptiveTextAttributes() = default;
    explicit brw_DescriptiveTextAttributes(Attributes attributes);

    // The shared instance, or null when none is set.
    [[nodiscard]] static std::shared_ptr<const brw_DescriptiveTextAttributes> getInstance();
    // Replaces the shared instance; null clears it.
    static void setInstance(std::shared_ptr<const brw_DescriptiveTextAttributes> instance);

    [[nodiscard]] const Attributes& getAttributes() const;

private:
    mutable std::optional<Attributes> mAttributes;
};
