// A console reporter that also keeps each benchmark's counters, for a summary after the table.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace platform::bench {

class CounterCollector : public benchmark::ConsoleReporter {
 public:
  CounterCollector() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, benchmark::UserCounters> counters;  // by benchmark name
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) counters[run.run_name.function_name] = run.counters;
    }
  }
};

}  // namespace platform::bench
