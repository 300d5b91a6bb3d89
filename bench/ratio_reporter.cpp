// The reporter that keeps runs for ratios, and the main that prints them.
#include "ratio_reporter.h"

namespace bench_support {

namespace {

// Returns nullopt when no run of that name was stored.
std::optional<double> Find(const std::map<std::string, double>& values, const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// Nullopt when either value is missing or the divisor is zero; otherwise, e.g. 2.0 and 0.5 give 4.
std::optional<double> Ratio(std::optional<double> first, std::optional<double> second) {
  if (!first || !second || *second == 0) return std::nullopt;
  return *first / *second;
}

}  // namespace

void cRatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // Runs are printed to the console first, then kept.
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Failed and zero-iteration runs are not stored, which also keeps the division below from
    // dividing by zero; a later run with the same name overwrites the earlier one.
    if (run.error_occurred || run.iterations == 0) continue;
    // For example 0.5 s of real time over 100 iterations stores 0.005.
    seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    const auto rate = run.counters.find("items_per_second");
    // Only runs that report an items_per_second counter get a rate.
    if (rate != run.counters.end()) rate_[run.benchmark_name()] = rate->second.value;
  }
}

std::optional<double> cRatioReporter::Seconds(const std::string& name) const {
  return Find(seconds_, name);
}

std::optional<double> cRatioReporter::Rate(const std::string& name) const {
  return Find(rate_, name);
}

std::optional<double> cRatioReporter::TimeRatio(const std::string& first, const std::string& second) const {
  return Ratio(Seconds(first), Seconds(second));
}

std::optional<double> cRatioReporter::RateRatio(const std::string& first, const std::string& second) const {
  return Ratio(Rate(first), Rate(second));
}

// Returns 1 without running anything on unrecognized arguments; print is called after all selected
// benchmarks have run and before Shutdown.
int RunWithRatios(int argc, char** argv, void (*print)(const cRatioReporter& reporter)) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  cRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
