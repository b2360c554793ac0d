#pragma once
// How the benchmark programs file a finished run for the ratio tables they print at the end: by its
// family ("Floor" for BM_Floor/50000) and its herd size (50000).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace vtbench {

using BenchmarkRun = benchmark::BenchmarkReporter::Run;

// A run that measured something: an iteration run that ended without an error.
inline bool IsMeasured(const BenchmarkRun& run) {
    return run.run_type == BenchmarkRun::RT_Iteration && !run.error_occurred;
}

inline std::string RunFamily(const BenchmarkRun& run) {
    const std::string& name = run.run_name.function_name;
    return name.rfind("BM_", 0) == 0 ? name.substr(3) : name;
}

inline int RunSize(const BenchmarkRun& run) {
    return std::atoi(run.run_name.args.c_str());
}

} // namespace vtbench
