#include "RunCounts.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace benchrun {

int runBenchmarks(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    // Before the program's own arguments, so that a minimum time given there still wins.
    char onceMinimumTime[] = "--benchmark_min_time=0.000000001";
    if (once())
        arguments.insert(arguments.begin() + 1, onceMinimumTime);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchrun
