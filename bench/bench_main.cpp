#include <benchmark/benchmark.h>

#include <wx/init.h>

// The benchmarks use the toolkit's strings and images, so its base library
// is initialised first.
int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
