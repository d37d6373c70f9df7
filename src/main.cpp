#include <cstdlib>

#include "app/mw_ProgramMain.h"

namespace {

// glibc serves buffers above its mapping threshold (128 KB at first) from fresh mappings, and raises the
// threshold to the size of such a buffer once one is freed, after which freed buffers stay in the heap for
// reuse. Freeing a 4 MB one at once puts the threshold where the splash's and the Welcome window's pictures
// and window buffers reuse each other's memory instead of faulting in new pages, and leaves the adjustment
// to glibc for larger buffers. Nothing is touched, so this costs no page.
void RaiseTheAllocatorsMappingThreshold()
{
    void* volatile block = std::malloc(std::size_t(4) << 20);
    std::free(block);
}

} // namespace

int main(int argc, char* argv[])
{
    RaiseTheAllocatorsMappingThreshold();
    return RunPlumewick(argc, argv);
}
