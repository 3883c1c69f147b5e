// Formatted output and input of the wide numeric rows the dose-rate and activity files are made of.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/fortran_format.h"

namespace ff = qiro::ff;

static void WriteDoseRateRow(benchmark::State& state) {
  // The row takes 10 columns for the first value and 11 for the other 27, so 28 items fill one
  // line of 10 + 27 × 11 = 307 characters.
  const ff::Format format("(1P,E10.3,27E11.4)");
  std::vector<ff::Item> items;
  for (int k = 0; k < 28; ++k) items.emplace_back(1.2345e-9 * (k + 1));
  for (auto _ : state) benchmark::DoNotOptimize(ff::write_records(format, items));
  state.SetItemsProcessed(state.iterations() * 28);
}
BENCHMARK(WriteDoseRateRow);

static void ReadActivityRow(benchmark::State& state) {
  const ff::Format format("(E10.0,27E11.0)");
  // The row is written with the same field widths that the input format reads, 10 then 27 of 11,
  // so the columns line up.
  const std::string row = ff::write_records(ff::Format("(1P,E10.3,27E11.4)"),
                                            std::vector<ff::Item>(28, ff::Item(3.25e-7)))[0];
  std::vector<double> values(28);
  std::vector<ff::Target> targets;
  // The targets keep the addresses of the elements, so values has its full size beforehand and
  // must not grow afterwards.
  for (auto& v : values) targets.emplace_back(&v);
  for (auto _ : state) {
    ff::read_record(format, row, targets);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 28);
}
BENCHMARK(ReadActivityRow);
