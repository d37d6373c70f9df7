#pragma once

#include <cstdlib>

// The test build runs every benchmark once, with PW_BENCH_ONCE in the environment, so that none rots
// unseen. Then every count of iterations or repetitions is one and no minimum time holds; otherwise the
// counts stand as written.
namespace benchrun {

[[nodiscard]] inline bool once()
{
    static const bool value = std::getenv("PW_BENCH_ONCE") != nullptr;
    return value;
}

[[nodiscard]] inline int count(int n)
{
    return once() ? 1 : n;
}

[[nodiscard]] inline double seconds(double minimum)
{
    return once() ? 1e-9 : minimum;
}

// Runs the benchmarks the arguments select, as a benchmark program's main does. Run once, a benchmark
// without counts of its own stops after its first iteration too.
int runBenchmarks(int argc, char** argv);

} // namespace benchrun
