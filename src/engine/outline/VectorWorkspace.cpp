#include "engine/outline/VectorWorkspace.h"

#include <memory>

VectorWorkspace& TheVectorWorkspace()
{
    // On the heap: the workspaces are too large for static storage to be worth zero-initialising twice.
    static const std::unique_ptr<VectorWorkspace> workspace = std::make_unique<VectorWorkspace>();
    return *workspace;
}
