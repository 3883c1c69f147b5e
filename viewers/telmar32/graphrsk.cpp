// GraphRsk: the risk file, one plot per cancer site and one of their total.
#include <array>

#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"
#include "viewers/telmar32/readers.h"

namespace qiro::telmar {

namespace {

constexpr int kAges = 121;   // ages at intake 0 to 120
constexpr int kValues = 9;   // mortality, morbidity, life lost; male, female, both

// Each word with its first letter upper case and the rest lower case.
std::string mixed_case(std::string_view text) {
  std::string out(text);
  // Only a blank starts a new word, so "COLON/RECTUM" gives "Colon/rectum". The step of 32 is the
  // distance between the two cases in ASCII; digits and signs stay as they are.
  bool first = true;
  for (char& c : out) {
    if (c == ' ') {
      first = true;
      continue;
    }
    c = first ? (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) : (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    first = false;
  }
  return out;
}

struct Site {
  std::string name;
  std::vector<std::array<double, kValues>> rows;  // per age
};

// Accepts a line only when it is exactly ten numbers: word 0 goes to age and word k to v[k - 1].
// On false, age and v may be partly filled, so the caller must drop them.
bool read_row(const std::string& line, double& age, std::array<double, kValues>& v) {
  const std::vector<std::string> w = Words(line);
  if (w.size() != 1 + kValues) return false;
  for (int k = 0; k <= kValues; ++k) {
    if (!read_number(w[k], k == 0 ? age : v[static_cast<std::size_t>(k - 1)])) return false;
  }
  return true;
}

}  // namespace

ReadResult GraphRsk(const std::string& path) {
  ReadResult r;
  PlotSet& s = r.set;
  s.kind = FileKind::RSK;
  s.name = fs::base_name(path);
  s.printed.push_back(" RSK file " + s.name);
  const auto lines = read_all_lines(path);
  // Each failure leaves through here. The result keeps the lines printed so far, which GraphMain
  // shows before the message, and the file name follows the reason directly.
  auto again = [&](const std::string& why) {
    r.outcome = ReadResult::Outcome::choose_again;
    r.message = {" Telmar32 Error: " + why + s.name};
    return r;
  };
  if (!lines) return again("can not open file: ");
  const std::vector<std::string>& L = *lines;
  // The intake line stands before the first " intake at age" line (after the title lines).
  std::size_t intake = 3;
  // The search starts at index 4, so a match gives intake 3 or more. Without a match the fourth
  // line is taken, and the check below then fails only when the file has fewer than four lines.
  for (std::size_t i = 4; i < L.size(); ++i)
    if (L[i].find(" intake at age") != std::string::npos) {
      intake = i - 1;
      break;
    }
  if (intake >= L.size()) return again("no intake line in file: ");
  s.printed.push_back(rtrim(L[intake]));
  const std::vector<std::string> w = Words(L[intake]);
  const std::string intake_text = w.empty() ? "" : w[0];
  std::string route = w.size() > 1 ? w[1] : "";
  // "INHALATION." loses its point, becomes "Inhalation" and then "Inhaled", so the axis reads
  // "Cancer Risk (/Bq-Inhaled)". A route outside the three keeps its own word.
  if (!route.empty() && route.back() == '.') route.pop_back();
  route = mixed_case(route);
  if (route == "Inhalation") route = "Inhaled";
  if (route == "Ingestion") route = "Ingested";
  if (route == "Injection") route = "Injected";

  // Every site block: "Cancer site:", two heading lines, 121 rows.
  std::vector<Site> sites;
  std::vector<double> ages;
  for (std::size_t i = intake + 1; i < L.size(); ++i) {
    if (L[i].compare(0, 12, "Cancer site:") != 0) continue;
    Site site;
    site.name = mixed_case(rtrim(cols(L[i], 13, L[i].size())));
    // For an empty or blank name find_first_not_of gives npos; min turns this into the name's
    // length, since substr throws on a start beyond the end.
    site.name = site.name.substr(std::min(site.name.size(), site.name.find_first_not_of(' ')));
    std::vector<double> a;
    std::size_t k = i + 3;
    for (; k < L.size() && static_cast<int>(site.rows.size()) < kAges; ++k) {
      double age = 0;
      std::array<double, kValues> v{};
      if (!read_row(L[k], age, v)) break;
      a.push_back(age);
      site.rows.push_back(v);
    }
    // One short block rejects the whole file. The sum below relies on this, as it indexes kAges
    // rows in each site without a check.
    if (static_cast<int>(site.rows.size()) != kAges) return again("incomplete cancer site block " + site.name + " in file: ");
    ages = a;
    sites.push_back(std::move(site));
    // k is one past the last row and the loop adds one to i, so the search resumes on the line
    // right after the block.
    i = k - 1;
  }
  if (sites.empty()) return again("no cancer site in file: ");
  // The rows start at zero, and the total joins the sites only after the sum, so it does not count
  // itself.
  Site total{"Total", std::vector<std::array<double, kValues>>(kAges)};
  for (const Site& site : sites)
    for (int a = 0; a < kAges; ++a)
      for (int v = 0; v < kValues; ++v) total.rows[a][v] += site.rows[a][v];
  sites.push_back(std::move(total));
  s.printed.push_back(" Total");

  s.prompt = "Select Cancer Site...";
  s.list_title = s.name;
  for (const Site& site : sites) {
    s.series.push_back(site.name);
    plot::Plot p;
    p.kind = plot::Kind::risk;
    p.title = intake_text + " Cancer Risk: " + s.name + ": " + site.name;
    p.x_label = "Age (y)";
    p.y_label = "Cancer Risk (/Bq-" + route + ")";
    // Copies column v of the site's rows. Only columns 0 to 2 are drawn, though all nine are read
    // and summed.
    auto curve = [&](int v, const char* legend, int line_type, int symbol) {
      std::vector<double> y;
      for (const auto& row : site.rows) y.push_back(row[v]);
      p.curves.push_back({ages, y, legend, line_type, symbol});
    };
    if (site.name == "Breast" || site.name == "Ovary") {
      curve(1, "Female", 1, 1);
      curve(2, "Both", 2, 1);
    } else {
      curve(0, "Male", 2, 0);
      curve(1, "Female", 4, 0);
      curve(2, "Both", 1, 1);
    }
    s.plots.push_back(std::move(p));
    s.commands.push_back(CommandText(FileKind::RSK, site.name));
  }
  return r;
}

}  // namespace qiro::telmar
