#pragma once

#include "document/mw_SiteStipplex.h"

// A fill (site type 3): an area the engine paints wholly from the effect; nothing of its own but its type.
class mw_SiteFill : public mw_SiteStipplex
{
    Q_OBJECT

public:
    static constexpr int kFillContent = 4;

    using mw_SiteStipplex::mw_SiteStipplex;
    ~mw_SiteFill() override;

    // Empty (reported) for parameters of another type.
    [[nodiscard]] static HORef<SSite> createSSiteWithParameters(const mw_SiteParameters& parameters);

    [[nodiscard]] int contentType() const override { return kFillContent; }
    [[nodiscard]] QString siteTypeDescription() const override;
    [[nodiscard]] QString siteValueDescription() const override { return siteTypeDescription(); }
};
