#pragma once

#include "model/SSite.h"

// A block of body text. Its text and layout come with their own operations; it has no colour sets.
class SSiteBodyText : public SSite
{
public:
    SSiteBodyText();
    SSiteBodyText(const SSiteBodyText& source) = default;
    ~SSiteBodyText() override;

    [[nodiscard]] HORef<SSite> Clone() const override;
};
