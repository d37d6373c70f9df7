// Shared main of the benchmark programs: an offscreen QGuiApplication, so drawing and fonts work
// without a display.
#include <malloc.h>

#include <QGuiApplication>

#include "RunCounts.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Freed memory stays with the process, as in an application that has been running a while: otherwise
    // glibc hands large blocks and the top of the heap back after each iteration, and taking those pages
    // again (costly in a virtual machine) dominates a run or makes runs swing between two speeds.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    QGuiApplication application(argc, argv);
    return benchrun::runBenchmarks(argc, argv);
}
