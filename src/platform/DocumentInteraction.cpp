#include "platform/DocumentInteraction.h"

namespace pf {

namespace {

DocumentInteraction* sInstalled = nullptr;

} // namespace

DocumentInteraction* DocumentInteraction::installed()
{
    return sInstalled;
}

void DocumentInteraction::install(DocumentInteraction* interaction)
{
    sInstalled = interaction;
}

} // namespace pf
