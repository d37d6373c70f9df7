#include "engine/effectobjects/EffectSiteServices.h"

namespace {

const EffectSiteServices* sInstalled = nullptr;

} // namespace

const EffectSiteServices* EffectSiteServices::Installed()
{
    return sInstalled;
}

void EffectSiteServices::Install(const EffectSiteServices* services)
{
    sInstalled = services;
}
