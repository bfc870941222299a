/*
 * Gathers a median time for each benchmark case and prints three Markdown tables, with variants as
 * rows and sizes as columns. Cases must be announced through expect first, because record ignores
 * names it does not know. TableReporter passes medians to record as results arrive, and print is
 * of use once they are in. Rows and columns keep the order in which expect first met them.
 */
#include "bench/bench_table.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bench {

void Table::expect(const std::string& name, const std::string& variant, const std::string& size,
                   std::size_t pixels) {
  // Announcing a name again replaces its case and drops a time already recorded.
  cases_[name] = Case{variant, size, pixels};
  if (std::find(variants_.begin(), variants_.end(), variant) == variants_.end()) variants_.push_back(variant);
  if (std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) sizes_.push_back(size);
}

void Table::record(const std::string& name, double seconds_per_iteration) {
  auto it = cases_.find(name);
  // For example, 0.002 s over 1,000,000 pixels is 2 ns per pixel.
  if (it != cases_.end()) it->second.ns_per_pixel = seconds_per_iteration * 1e9 / it->second.pixels;
}

// NaN where the case did not run, so that whatever is computed from it is too.
double Table::ns(const std::string& variant, const std::string& size) const {
  // The test for > 0 passes over cases still at their initial -1.
  for (const auto& [name, c] : cases_)
    if (c.variant == variant && c.size == size && c.ns_per_pixel > 0) return c.ns_per_pixel;
  return std::nan("");
}

void Table::print(std::FILE* out, const std::string& baseline, const std::string& floor) const {
  const struct {
    std::string title;
    // Takes the times of the row's variant, the baseline and the floor, in that order.
    std::function<double(double t, double b, double c)> value;
    const char* format;
  } tables[] = {
      {"Median ns per pixel", [](double t, double, double) { return t; }, "%.3f"},
      {"Speed-up over " + baseline + " (its time / this time)", [](double t, double b, double) { return b / t; },
       "%.2f"},
      {"Time relative to " + floor + " (this time / its time)", [](double t, double, double c) { return t / c; },
       "%.2f"},
  };
  for (const auto& table : tables) {
    std::fprintf(out, "\n%s\n\n| %-30s |", table.title.c_str(), "");
    for (const auto& s : sizes_) std::fprintf(out, " %9s |", s.c_str());
    std::fprintf(out, "\n|%s|", std::string(32, '-').c_str());
    for (std::size_t i = 0; i < sizes_.size(); ++i) std::fprintf(out, "%s:|", std::string(10, '-').c_str());
    std::fprintf(out, "\n");
    for (const auto& v : variants_) {
      // A comparison with NaN is false, so a variant without any time gets no row.
      if (std::none_of(sizes_.begin(), sizes_.end(), [&](const std::string& s) { return ns(v, s) > 0; }))
        continue;  // not run (a benchmark filter)
      std::fprintf(out, "| %-30s |", v.c_str());
      for (const auto& s : sizes_) {
        const double x = table.value(ns(v, s), ns(baseline, s), ns(floor, s));
        char cell[32] = "-";
        // A NaN from any of the times used leaves the "-" in the cell.
        if (std::isfinite(x)) std::snprintf(cell, sizeof cell, table.format, x);
        std::fprintf(out, " %9s |", cell);
      }
      std::fprintf(out, "\n");
    }
  }
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  std::vector<Run> medians;
  // Medians exist only when benchmarks are repeated; without them nothing is recorded and the
  // console shows the plain runs.
  for (const Run& r : runs)
    if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") medians.push_back(r);
  // The adjusted time is in the run's own unit, and the multiplier turns it into seconds: 3 ms /
  // 1000 = 0.003.
  for (const Run& r : medians)
    if (!r.error_occurred)
      table_.record(r.run_name.function_name, r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit));
  // One line per case on the console: the median is all the table uses.
  ConsoleReporter::ReportRuns(medians.empty() ? runs : medians);
}

}  // namespace bench
