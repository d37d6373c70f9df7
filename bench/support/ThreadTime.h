#pragma once

#include <ctime>

// Processor time of this thread: ratios stay meaningful on a machine busy with other work.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Thread processor time taken by one call of work.
template <class Work> double secondsOf(Work&& work)
{
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}
