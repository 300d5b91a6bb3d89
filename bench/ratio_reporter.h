// The console reporter of benchmark programs that print ratios between their runs: it keeps each run's time
// per iteration and rate, and the program's main runs the benchmarks through it and then prints.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

class cRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // Seconds of real time per iteration of a run, none when it failed or did not run.
  std::optional<double> Seconds(const std::string& name) const;
  // Items per second of a run that counts items.
  std::optional<double> Rate(const std::string& name) const;
  // first's time or rate over second's, none unless both ran.
  std::optional<double> TimeRatio(const std::string& first, const std::string& second) const;
  std::optional<double> RateRatio(const std::string& first, const std::string& second) const;

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, double> rate_;
};

// The main of such a program: the benchmarks the command line selects, then print with what they measured.
int RunWithRatios(int argc, char** argv, void (*print)(const cRatioReporter& reporter));

}  // namespace bench_support
