// The banner, decoded the helper's way and the toolkit's way.
#include "gui/banner.h"
#include "gui/xpm_image.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_BannerHelperDecoder(benchmark::State& state)
{
    // The decode runs whole inside the timed loop, and DoNotOptimize keeps the compiler from
    // dropping an image that nothing reads; the toolkit's case below is measured alike.
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeXpm(BannerXpm()));
}
BENCHMARK(BM_BannerHelperDecoder)->Unit(benchmark::kMillisecond);

void BM_BannerToolkitDecoder(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(wxImage(BannerXpm()));
}
BENCHMARK(BM_BannerToolkitDecoder)->Unit(benchmark::kMillisecond);
}
