#pragma once

#include "model/SSite.h"

// A group: the sites after it in the panel's list that carry the member-of-group flag move and scale
// with it. It has no mark of its own and never follows a layout change itself.
class SSiteGroup : public SSite
{
public:
    SSiteGroup();
    SSiteGroup(uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth);
    SSiteGroup(const SSiteGroup& source) = default;
    ~SSiteGroup() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
    void DrawEmpty(const Mapping&) override {}
};
