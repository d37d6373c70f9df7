#include "model/SSiteBodyText.h"

SSiteBodyText::SSiteBodyText() : SSite(kBodyTextKind) {}

SSiteBodyText::~SSiteBodyText() = default;

HORef<SSite> SSiteBodyText::Clone() const
{
    return HORef<SSite>(new SSiteBodyText(*this));
}
