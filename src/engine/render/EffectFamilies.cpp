#include "engine/render/PlainFamily.h"
#include "engine/type/EffectFamily.h"

const EffectFamily& FamilyOf(uint8_t)
{
    static const PlainFamily plain;
    return plain;
}
