// Collects the benchmark medians and prints them as tables of variants by
// buffer size: nanoseconds per pixel, speed-up over a baseline, and time
// relative to the memory floor.
#ifndef QIRO_BENCH_BENCH_TABLE_H
#define QIRO_BENCH_BENCH_TABLE_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class Table {
 public:
  void expect(const std::string& name, const std::string& variant, const std::string& size, std::size_t pixels);
  void record(const std::string& name, double seconds_per_iteration);
  // Baseline/variant ("x times faster than") and variant/floor.
  void print(std::FILE* out, const std::string& baseline, const std::string& floor) const;

 private:
  struct Case {
    std::string variant, size;
    std::size_t pixels;
    double ns_per_pixel = -1;
  };
  std::map<std::string, Case> cases_;
  std::vector<std::string> variants_, sizes_;
  double ns(const std::string& variant, const std::string& size) const;
};

// The console output (medians only), and every median into the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  explicit TableReporter(Table& table) : benchmark::ConsoleReporter(OO_Tabular), table_(table) {}
  void ReportRuns(const std::vector<Run>& runs) override;

 private:
  Table& table_;
};

}  // namespace bench

#endif
