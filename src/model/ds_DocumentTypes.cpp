/*
 * Supplies the document-type lookups through a replaceable service whose initial value is the
 * shared model registry.
 */
#include "model/ds_DocumentTypes.h"

#include "model/dm_MWModelRegistry.h"

ds_DocumentTypes::Installation::Type ds_DocumentTypes::Installation::initial()
{
    return &dm_MWModelRegistry::TheRegistry();
}

const ds_DocumentTypes* ds_DocumentTypes::Installed()
{
    return pf::service<Installation>();
}
