#pragma once

#include "model/SSite.h"

// A group: the sites after it in the panel's list that carry the member-of-group flag move and scale
// with it. Its member count says how many of the following sites belong to it (a nested group counts
// with its own members). It has no mark of its own and never follows a layout change itself.
class SSiteGroup : public SSite
{
public:
    static constexpr char kGroupCountKey[] = "groupCount";

    // No count is stored; a decoder stores it.
    SSiteGroup();
    // Count 0.
    SSiteGroup(uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth);
    SSiteGroup(const SSiteGroup& source) = default;
    ~SSiteGroup() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
    void DrawEmpty(const Mapping&) override {}
    void Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values) override;

    // The base's entries and the member count.
    void EncodeProperties(QVariantMap& encoding) const override;
    [[nodiscard]] bool DecodeProperties(const QVariantMap& encoding) override;

    // The stored count; a missing count is reported and reads as 0.
    [[nodiscard]] virtual uint16_t GroupCount() const;
    virtual void SetGroupCount(uint16_t count);
};
