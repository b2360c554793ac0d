#pragma once
// Realistic herds for the benchmarks: the English cow template with a given number of animals, their
// lactations (calvings, heats, breedings, pregnancy checks, dry-offs, treatments and reminders),
// monthly test days, a week of parlour sessions and growth measurements, all written in one
// transaction with prepared statements.
#include "platform/core/DateTime.h"

#include <string>

namespace vtbench {

struct HerdCounts {
    long long animals = 0, events = 0, eventArgs = 0, tests = 0, testDays = 0, sessions = 0, growth = 0;
};

// The date every benchmark evaluates the herd as of, and up to which the generated history runs.
platform::DateTime BenchAsOfDate();

// Writes the herd file (replacing one of that name). The same size and seed give the same herd.
HerdCounts GenerateHerd(const std::string& path, int animals, unsigned seed = 12);

// The herd of `animals` animals in `folder`, generated when it is not there yet.
std::string CachedHerd(const std::string& folder, int animals);

} // namespace vtbench
