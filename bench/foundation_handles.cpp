// Copying a counted handle beside copying a std::shared_ptr (whose count is atomic).
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/HORef.h"

namespace {

struct Payload
{
    int value = 0;
};

void BM_HORefCopy(benchmark::State& state)
{
    HORef<Payload> handle(new Payload);
    for (auto _ : state) {
        HORef<Payload> copy(handle);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_HORefCopy);

void BM_SharedPtrCopy(benchmark::State& state)
{
    auto pointer = std::make_shared<Payload>();
    for (auto _ : state) {
        std::shared_ptr<Payload> copy(pointer);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_SharedPtrCopy);

} // namespace

