// GraphEud: the bioassay table, one plot per medium of the first member's block.
#include <cstdlib>

#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"
#include "viewers/telmar32/readers.h"

namespace qiro::telmar {

namespace {

// A number filling the field (blanks around it allowed); false for a blank or other text.
bool number(const std::string& field, double& v) {
  const std::string t = trim(field);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

// The time of a data row in days: columns 1-8 in days, or "N h" in hours; false when the
// line is not a data row.
bool row_time(const std::string& line, double& t) {
  const std::string field = cols(line, 0, 8);
  if (field.find('h') != std::string::npos) {
    const std::vector<std::string> w = Words(field);
    if (w.size() != 2 || w[1] != "h" || !number(w[0], t)) return false;
    t /= 24.0;
    return true;
  }
  return number(field, t);
}

}  // namespace

ReadResult GraphEud(const std::string& path) {
  ReadResult r;
  PlotSet& s = r.set;
  s.kind = FileKind::EUD;
  s.name = fs::base_name(path);
  s.printed.push_back("Reading dose rate file: " + s.name);
  TextReader in;
  if (!in.open(path)) {
    r.outcome = ReadResult::Outcome::choose_again;
    r.message = {" Telmar32 Error: can not open file: " + s.name};
    return r;
  }
  std::string heading;
  bool found = false;
  while (in.read_line(heading))
    if (heading.find("T(d)") != std::string::npos) {
      found = true;
      break;
    }
  if (!found) {
    r.outcome = ReadResult::Outcome::choose_again;
    r.message = {" Telmar32 Error: no bioassay table in file: " + s.name};
    return r;
  }
  s.series = {"24-hr Feces", "Cumm Feces", "24-hr Urine", "Cumm Urine"};
  // Medium m (from 5 on) exists while the heading holds a name in columns 10m to 10m + 9.
  for (std::size_t m = 5; 10 * m <= heading.size(); ++m) {
    const std::string name = trim(cols(heading, 10 * m - 1, 10));
    if (name.empty()) break;
    s.series.push_back(name);
  }
  const std::size_t media = s.series.size();
  // Data rows: a time field of 8 columns, then 10-column value fields from column 9 (value m
  // in columns 10m - 1 to 10m + 8). The block ends at the first line that is not a row.
  std::vector<double> times;
  std::vector<std::vector<double>> values(media);
  std::string line;
  while (in.read_line(line)) {
    double t = 0;
    if (!row_time(line, t)) break;
    std::vector<double> row(media);
    bool ok = true;
    for (std::size_t m = 1; m <= media && ok; ++m) ok = number(cols(line, 10 * m - 2, 10), row[m - 1]);
    if (!ok) break;
    times.push_back(t);
    for (std::size_t m = 0; m < media; ++m) values[m].push_back(row[m]);
  }
  s.prompt = "Select Bioassay Media...";
  s.list_title = s.name;
  // The first row (time 0) is left out.
  const std::vector<double> x(times.size() > 1 ? times.begin() + 1 : times.end(), times.end());
  for (std::size_t m = 0; m < media; ++m) {
    plot::Plot p;
    p.kind = plot::Kind::over_time;
    p.title = s.name + ": " + s.series[m];
    p.x_label = "Time (d)";
    p.y_label = "Bioassay (Fraction of Intake)";
    const std::vector<double> y(values[m].size() > 1 ? values[m].begin() + 1 : values[m].end(), values[m].end());
    p.curves.push_back({x, y, "", 1, 1});
    s.plots.push_back(std::move(p));
    s.commands.push_back(CommandText(FileKind::EUD, s.series[m]));
  }
  return r;
}

}  // namespace qiro::telmar
