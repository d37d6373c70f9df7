#include "model/SSiteGraphic.h"

SSiteGraphic::SSiteGraphic(uint16_t kind) : SSite(kind) {}

SSiteGraphic::~SSiteGraphic() = default;

HORef<SSite> SSiteGraphic::Clone() const
{
    return HORef<SSite>(new SSiteGraphic(*this));
}

bool SSiteGraphic::SupportsGradient() const
{
    return Kind() == kFillKind || Kind() == kBasicShapeKind;
}
