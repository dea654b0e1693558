// One module run through the helper's runner and probe, against the least the
// same work costs: the floors' plain run (posix_spawn, a pipe, reading to the
// end, waitpid) and its first line.
// The scaling cases show what a module that goes on printing costs: its output
// is read and dropped until it exits, in flat memory, and a first line that
// never ends costs the whole time budget.
#include "bench/floor_run.h"
#include "one_run.h"
#include "temp_install.h"
#include "modules/version_probe.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

namespace
{
namespace fs = std::filesystem;

RunClock::time_point Deadline()
{
    return RunClock::now() + kModuleProbeBudget;
}

// A module folder per case: the stand-in and what it is told to print.
std::string PrepareModule(const std::string& name, const std::string& output, const std::string& config)
{
    const fs::path folder = fs::temp_directory_path() / ("quillmark-bench-" + name);
    fs::create_directories(folder);
    const std::string module = (folder / "Quillmark.exe").string();
    TempInstall::AddModuleAt(module, output, config);
    return module;
}

std::string PlainFirstLine(const std::string& program)
{
    const std::string output = RunModuleOnce(program);
    return output.substr(0, output.find('\n'));
}

void BM_PlainSpawn(benchmark::State& state)
{
    const std::string module = PrepareModule("plain", "Quillmark 14.2.0.1187 (x64)\n", "");
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainFirstLine(module));
}
BENCHMARK(BM_PlainSpawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HelperProbe(benchmark::State& state)
{
    const std::string module = PrepareModule("plain", "Quillmark 14.2.0.1187 (x64)\n", "");
    for (auto _ : state)
        benchmark::DoNotOptimize(ProbeModuleVersion(wxString::FromUTF8(module), Deadline()));
}
BENCHMARK(BM_HelperProbe)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Bytes printed after the version line; -1: a first line that never ends.
void BM_HelperProbeScaling(benchmark::State& state)
{
    const long long bytes = state.range(0);
    std::string output;
    std::string config;
    if (bytes < 0)
    {
        output = "x";
        config = "forever=1\n";
    }
    else
    {
        output = "Quillmark 14.2.0.1187 (x64)\n" + std::string(1023, 'y') + "\n";
        config = "repeat=" + std::to_string(std::max<long long>(1, bytes / 1024)) + "\n";
    }
    const std::string module = PrepareModule("scaling" + std::to_string(bytes), output, config);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProbeModuleVersion(wxString::FromUTF8(module), Deadline()));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HelperProbeScaling)
    ->Arg(1 << 10)->Arg(1 << 20)->Arg(1LL << 30)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
// Each run of this one lasts the whole budget.
BENCHMARK(BM_HelperProbeScaling)->Arg(-1)->Unit(benchmark::kMillisecond)->Iterations(2);
}
