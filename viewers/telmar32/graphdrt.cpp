// GraphHrt and GraphDrt: the dose-rate files (support/drtread), one plot per block.
#include <utility>

#include "platform/paths.h"
#include "support/drtread.h"
#include "support/text.h"
#include "viewers/telmar32/readers.h"

namespace qiro::telmar {

namespace {

// The block name of a heading: columns 1-8 and a blank, "e" as 9th character for a name
// beginning "Eff" ("Effective").
std::string BlockName(const std::string& heading) {
  std::string name = cols(heading, 0, 8) + (heading.compare(0, 3, "Eff") == 0 ? "e" : " ");
  return rtrim(name);
}

// Reads the dose-rate file of the path for r's set of that kind: false, with the message in r,
// when it cannot be read (a file that ends inside its tables gives the blocks before the end).
bool read_rates(const std::string& path, FileKind kind, drtfile::File& f, ReadResult& r) {
  PlotSet& s = r.set;
  s.kind = kind;
  s.name = fs::base_name(path);
  s.printed.push_back("Reading dose rate file: " + s.name);
  try {
    f = drtfile::read(fs::resolve(path));
  } catch (drtfile::DrtError& e) {
    if (e.kind == drtfile::DrtError::Kind::ended_early && !e.read.body.blocks.empty()) {
      f = std::move(e.read);
    } else {
      r.outcome = ReadResult::Outcome::choose_again;
      r.message = {" Telmar32 Error: can not read dose rate file: " + s.name + " (line " + std::to_string(e.line) + ")"};
      return false;
    }
  }
  s.prompt = "Select Target Region...";
  s.list_title = s.name;
  return true;
}

// The plot of the set's last series over time.
plot::Plot rate_plot(const PlotSet& s, const std::string& y_label) {
  plot::Plot p;
  p.kind = plot::Kind::over_time;
  p.title = s.name + ": " + s.series.back();
  p.x_label = "Time (d)";
  p.y_label = y_label;
  return p;
}

std::vector<double> from(const std::vector<float>& v, std::size_t first) {
  return std::vector<double>(v.size() > first ? v.begin() + static_cast<long>(first) : v.end(), v.end());
}

}  // namespace

ReadResult GraphHrt(const std::string& path) {
  ReadResult r;
  PlotSet& s = r.set;
  drtfile::File f;
  if (!read_rates(path, FileKind::HRT, f, r)) return r;
  // The first time point is left out.
  const std::vector<double> x = from(f.body.times, 1);
  for (const drtfile::Block& b : f.body.blocks) {
    s.series.push_back(BlockName(b.heading));
    plot::Plot p = rate_plot(s, "Equivalent Dose Rate (Sv/d)");
    p.curves.push_back({x, from(b.values, 1), "", 1, 1});
    s.plots.push_back(std::move(p));
    s.commands.push_back(CommandText(FileKind::HRT, s.series.back()));
  }
  return r;
}

ReadResult GraphDrt(const std::string& path) {
  ReadResult r;
  PlotSet& s = r.set;
  drtfile::File f;
  if (!read_rates(path, FileKind::DRT, f, r)) return r;
  // The LET parts from the dose kind.
  const std::string kind = upper(f.body.kind);
  std::vector<std::string> legends;
  if (kind.compare(0, 8, "BOTH LET") == 0)
    legends = {"Low LET ", "High LET"};
  else if (kind.compare(0, 7, "LOW LET") == 0)
    legends = {"Low LET "};
  else if (kind.compare(0, 8, "HIGH LET") == 0)
    legends = {"High LET"};
  else
    legends = {""};
  const std::size_t parts = legends.size();
  const std::vector<double> x = from(f.body.times, 0);
  const std::vector<drtfile::Block>& blocks = f.body.blocks;
  // Blocks until the effective dose: one per LET part, the "Eff" and "Rem" blocks one part.
  for (std::size_t k = 0; k < blocks.size();) {
    const std::string& h = blocks[k].heading;
    if (h.compare(0, 6, "Effect") == 0) break;
    const std::size_t n = h.compare(0, 3, "Eff") == 0 || h.compare(0, 3, "Rem") == 0 ? 1 : parts;
    if (k + n > blocks.size()) break;
    s.series.push_back(BlockName(h));
    plot::Plot p = rate_plot(s, "Absorbed Dose Rate (Gy/d)");
    for (std::size_t c = 0; c < n; ++c)
      p.curves.push_back({x, from(blocks[k + c].values, 0), n == 1 && parts > 1 ? "" : legends[c],
                          static_cast<int>(c) + 1, static_cast<int>(c) + 1});
    s.plots.push_back(std::move(p));
    s.commands.push_back(CommandText(FileKind::DRT, s.series.back()));
    k += n;
  }
  return r;
}

}  // namespace qiro::telmar
