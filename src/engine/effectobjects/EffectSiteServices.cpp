/*
 * Fetches the installed site services from the Installation service holding them.
 */
#include "engine/effectobjects/EffectSiteServices.h"

const EffectSiteServices* EffectSiteServices::Installed()
{
    return pf::service<Installation>();
}
