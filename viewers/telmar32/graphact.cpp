// GraphAct: the activity file, one plot per source region with a curve per nuclide.
#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/recordfile.h"
#include "support/actread.h"
#include "support/text.h"
#include "viewers/telmar32/readers.h"

namespace qiro::telmar {

namespace {

// A number with no picture: a blank (or the sign) before it and a blank after it.
std::string plain(long v) { return number_text(static_cast<long long>(v)); }

// Used where the file is missing or ends early: the outcome asks for the program to end after the
// message.
ReadResult end_with(std::vector<std::string> message) {
  ReadResult r;
  r.outcome = ReadResult::Outcome::end_program;
  r.message = std::move(message);
  return r;
}

// Used where the file was found but its contents can not be plotted: the outcome asks for another
// choice.
ReadResult again_with(std::vector<std::string> message) {
  ReadResult r;
  r.outcome = ReadResult::Outcome::choose_again;
  r.message = std::move(message);
  return r;
}

}  // namespace

// The head is read first and its faults are sorted out, then the activities are read row by row
// through a second opening of the file, and last they are regrouped into one plot per region. An
// ActError is caught here and comes back as an outcome with its message.
ReadResult GraphAct(const std::string& path) {
  const std::string name = fs::base_name(path);
  if (!fs::file_exists(path)) return end_with({"Error! file does not exist"});
  ReadResult r;
  PlotSet& s = r.set;
  s.kind = FileKind::ACT;
  s.name = name;
  s.printed.push_back("Activity file " + name);
  // A faulty head is judged on the fields read before its fault.
  using Kind = actfile::ActError::Kind;
  actfile::Head h;
  std::optional<Kind> fault;
  try {
    h = actfile::read_head(path, 1000000);
  } catch (const actfile::ActError& e) {
    if (e.kind == Kind::cannot_open) return end_with({"Error! file does not exist"});
    // The head carried by the exception replaces h, so the checks below can still use the counts
    // when the fault came after them.
    h = e.head;
    fault = e.kind;
  }
  const std::vector<std::string> eof = {" Telmar32 Error: Encountered EOF in file: " + name, " Press any key to exit. "};
  // Without a counts record there is nothing to check, so an early end is reported at once; with
  // one, zero dimensions are named first.
  if (fault == Kind::no_delimiter || (fault == Kind::ended_early && h.countsLine.empty()))
    return end_with(eof);
  if (fault == Kind::bad_counts)
    return again_with({" Telmar32 Error: can not read the counts record of file: " + name});
  // One region more than nSOrg: nSOrg = 3 gives 4 regions.
  const int Nsors = h.counts.nSOrg + 1, Nuke = h.counts.nNuc, Ntime = h.counts.NumTim;
  if (static_cast<long>(Nsors) * Nuke * Ntime == 0)
    return again_with({" Telmar32 Error: One of the following dimensions are zero:", "   Nsors = " + plain(Nsors),
                       "   Nuke = " + plain(Nuke), "   Ntime = " + plain(Ntime)});
  if (fault == Kind::ended_early) return end_with(eof);
  // Whatever kind of fault is left stops here, so the code below works on a head read without one.
  if (fault) return again_with({" Telmar32 Error: can not read the head of file: " + name});

  s.printed.push_back(rtrim(cols(h.intakeLine, 0, 80)));
  s.printed.push_back(" Age at intake: " + plain(h.counts.ExpAge));
  s.printed.push_back(" Number of times = " + plain(Ntime));
  s.printed.push_back(" Number of nuclides = " + plain(Nuke));
  s.printed.push_back(" Number of source regions = " + plain(Nsors));
  for (int j = 1; j <= Nsors; ++j) {
    // Names are 8 wide and 11 apart: region 1 is taken at 20, region 2 at 31.
    std::string n = cols(h.headingRow, 11 * j + 9, 8);
    // The last name can end in a '$', which becomes a blank for rtrim to remove.
    if (j == Nsors && n[7] == '$') n[7] = ' ';
    s.series.push_back(rtrim(n));
  }

  RecordFile file;
  if (!file.open(fs::resolve(path), RecordFile::Mode::read)) return end_with({"Error! file does not exist"});
  std::vector<double> times(Ntime);
  std::vector<std::string> nuclides(Nuke);
  // value[k][j][i]: nuclide k, region j, time i
  std::vector<std::vector<std::vector<double>>> value(Nuke, std::vector<std::vector<double>>(Nsors, std::vector<double>(Ntime)));
  for (int i = 1; i <= Ntime; ++i)
    for (int k = 1; k <= Nuke; ++k) {
      actfile::Row row;
      try {
        actfile::read_row(file, actfile::row_record(h.hdrCount, Nuke, i, k), Nsors, row);
      } catch (const actfile::ActError& e) {
        if (e.kind == Kind::row_missing) return end_with(eof);
        return again_with({" Telmar32 Error: can not read the activities of file: " + name});
      }
      // Names come from the rows of the first time, and each time from the row of its first
      // nuclide; the repeats in other rows are ignored.
      if (i == 1) nuclides[k - 1] = rtrim(row.nuclide);
      if (k == 1) times[i - 1] = row.time;
      for (int j = 0; j < Nsors; ++j) value[k - 1][j][i - 1] = row.values[j];
    }
  file.close();

  s.prompt = "Select Source Region...";
  s.list_title = "File: " + name;
  // series, plots and commands are filled in the same region order, so one index fits all three.
  for (int j = 0; j < Nsors; ++j) {
    plot::Plot p;
    p.kind = plot::Kind::over_time;
    p.title = name + ": " + s.series[j];
    p.x_label = "Time (d)";
    p.y_label = "Activity (Bq)";
    for (int k = 0; k < Nuke; ++k) p.curves.push_back({times, value[k][j], nuclides[k], k + 1, k + 1});
    s.plots.push_back(std::move(p));
    s.commands.push_back(CommandText(FileKind::ACT, s.series[j]));
  }
  return r;
}

ReadResult ReadFile(const std::string& path) {
  switch (KindOf(fs::base_name(path))) {
    case FileKind::ACT: return GraphAct(path);
    case FileKind::HRT: return GraphHrt(path);
    case FileKind::DRT: return GraphDrt(path);
    case FileKind::EUD: return GraphEud(path);
    case FileKind::RSK: return GraphRsk(path);
    case FileKind::none: break;
  }
  // A kind with no reader asks for another choice and sets no message.
  ReadResult r;
  r.outcome = ReadResult::Outcome::choose_again;
  return r;
}

}  // namespace qiro::telmar
