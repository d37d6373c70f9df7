#include "model/ds_DocumentTypes.h"

#include <atomic>

namespace {

std::atomic<const ds_DocumentTypes*> sInstalled{nullptr};

} // namespace

const ds_DocumentTypes* ds_DocumentTypes::Installed()
{
    return sInstalled.load();
}

void ds_DocumentTypes::Install(const ds_DocumentTypes* types)
{
    sInstalled.store(types);
}
