/*
 * Forwards the colour-set name lookup to the shared colorsetRegistry, giving a null string without
 * one.
 */
#include "engine/catalogues/colorsetRegistryCPP.h"

#include "engine/catalogues/colorsetRegistry.h"

QString colorsetRegistryCPP::GetColorsetName(uint16_t colorsetID)
{
    const colorsetRegistry* registry = colorsetRegistry::sharedInstance();
    return registry ? registry->nameForColorSetID(colorsetID) : QString();
}
