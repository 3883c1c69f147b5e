// PLORINE's nuclide loop on the demo data, air submersion: time and bremsstrahlung integrand
// calls per nuclide for lists of 24, 240 and 1,992 names (the demo set repeated), and the
// slowest nuclide. Run: <build>/bench/plorine_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plorine/beta.h"
#include "plorine/extmain.h"
#include "plorine/respfile.h"
#include "plorine/state.h"

namespace {

namespace sfs = std::filesystem;
using namespace qiro::plorine;

// The demo data of the source tree, copied into a scratch folder that becomes the current
// folder, so that every file is found there.
struct DemoRun {
  sfs::path home = sfs::current_path();
  sfs::path dir;
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con{in, out};
  State st{con, qiro::system_clock_source()};
  std::vector<std::string> names;
  qiro::TextWriter grid;

  DemoRun() {
    char tmpl[] = "/tmp/plorine_bench_XXXXXX";
    dir = ::mkdtemp(tmpl);
    const sfs::path data = sfs::path(QIRO_SOURCE_DIR) / "data" / "dat";
    for (const auto& e : sfs::directory_iterator(data / "ext")) sfs::copy_file(e.path(), dir / e.path().filename());
    sfs::current_path(dir);
    st.index.open((data / "nuc" / "demo.ndx").string());
    st.rad.open((data / "nuc" / "demo.rad").string());
    st.bet.open((data / "nuc" / "demo.bet").string());
    RedRsp(st, "subresp.dat");
    RedBrm(st, "bremair.dat");
    EGrid(st);
    RedSkn(st, "subskin.dat");
    std::ifstream list(dir / "EXTDEMO.INP");
    for (std::string l; std::getline(list, l);) names.push_back(l.substr(0, l.find('\r')));
    grid.open((dir / "grid.txt").string(), qiro::TextWriter::Mode::create);
  }
  ~DemoRun() {
    grid.close();
    std::error_code ec;
    sfs::current_path(home, ec);
    sfs::remove_all(dir, ec);
  }
  void one(const std::string& name) {
    st.NucNam = NUCCASE(name);
    st.rec = st.index.record(NucFind(st, st.NucNam), qiro::decay::RecordPart::radiation);
    DoNuclide(st, grid);
  }
};

DemoRun& demo() {
  static DemoRun run;
  return run;
}

void BM_AirSubmersion(benchmark::State& state) {
  DemoRun& d = demo();
  const auto n = static_cast<std::size_t>(state.range(0));
  long long calls = 0, done = 0;
  for (auto _ : state) {
    d.st.BrmCalls = 0;
    for (std::size_t k = 0; k < n; ++k) d.one(d.names[k % d.names.size()]);
    calls += d.st.BrmCalls;
    done += static_cast<long long>(n);
    d.out.str("");
  }
  state.counters["s_per_nuclide"] =
      benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["calls_per_nuclide"] = static_cast<double>(calls) / static_cast<double>(done);
}
BENCHMARK(BM_AirSubmersion)->Arg(24)->Arg(240)->Arg(1992)->Unit(benchmark::kMillisecond);

// Each demo nuclide alone; the slowest is reported with its time and calls.
void BM_SlowestNuclide(benchmark::State& state) {
  DemoRun& d = demo();
  double worst = 0.0;
  long long worst_calls = 0;
  std::string worst_name;
  for (auto _ : state) {
    for (const auto& name : d.names) {
      d.st.BrmCalls = 0;
      const auto t0 = std::chrono::steady_clock::now();
      d.one(name);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (s > worst) worst = s, worst_name = name, worst_calls = d.st.BrmCalls;
    }
    d.out.str("");
  }
  state.counters["slowest_us"] = worst * 1e6;
  state.counters["slowest_calls"] = static_cast<double>(worst_calls);
  state.SetLabel("slowest " + worst_name);
}
BENCHMARK(BM_SlowestNuclide)->Unit(benchmark::kMillisecond);

}  // namespace
