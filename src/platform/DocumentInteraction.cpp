/*
 * Finds the installed interaction through the service that holds it.
 */
#include "platform/DocumentInteraction.h"

namespace pf {

DocumentInteraction* DocumentInteraction::installed()
{
    return service<Installation>();
}

} // namespace pf
