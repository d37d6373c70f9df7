#include "app/mw_ProgramMain.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // Buffers of pictures and window contents up to 4 MB come from the heap and are reused there once
    // freed, as glibc itself would do after the first large buffer is freed: mapped afresh each time,
    // the launch paid the page faults of the splash's memory again for the Welcome window.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    return RunPlumewick(argc, argv);
}
