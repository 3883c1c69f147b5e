/*
 * Runs one calculation from the command line to the finished output files, with State carrying the
 * data between the steps. Any argument selects a batch run, and a marker file turns a batch run
 * into an external one. The log, the defaults and the data files come next, and then one road is
 * taken: internal for a case, external for a list of nuclides. The result files held in st.Out are
 * published after the road has finished and discarded if an exception reaches RiskMain.
 */
#include "halbern/riskmain.h"

#include "halbern/drtin.h"
#include "halbern/extrisk.h"
#include "halbern/intrisk.h"
#include "halbern/riskdata.h"
#include "halbern/riskdef.h"
#include "halbern/textsub.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/recordfile.h"
#include "platform/stop.h"
#include "support/banner.h"
#include "support/decaydata.h"
#include "support/ini.h"
#include "support/prompts.h"

namespace qiro::halbern {
namespace {

// fatal has to end the run here, because the dereference below relies on lines holding a value.
// The file argument is used for the message alone.
std::vector<std::string> lines_of(State& st, const std::string& path, const char* file) {
  auto lines = read_all_lines(path);
  if (!lines)
    fatal(st, std::string(" **** FATAL ERROR in program HALBERN: the file ") + file + " could not be opened:\n" +
                  "      \"" + path + "\" ****");
  return *lines;
}

// 1 to 3: run mode and banner.
void RunMode(State& st, const std::vector<std::string>& args) {
  // The arguments are not looked at beyond their presence; the job name comes from the first line
  // of $batch.dir, cut to 8 characters. An empty file gives an empty name.
  if (!args.empty()) {
    TextReader batch;
    if (!fs::file_exists("$batch.dir") || !batch.open("$batch.dir")) {
      screen(st, "     $BATCH.DIR does not exist");
      screen(st, "     Check work subdirectory for the file.");
      screen(st, "     Calculations are terminated.");
      stop_with_code("1");
    }
    auto first = batch.next();
    st.JobName = rtrim(pad(first ? *first : std::string(), 8));
    st.BatchRun = true;
    // Set inside the batch branch, so here ExtRun implies BatchRun.
    st.ExtRun = fs::file_exists("$externl.dir");
  }
  st.Banner = RunBanner(kTitle, st.clock);
}

// 5 and 6: the run log and the start screen.
void RunLogHeader(State& st) {
  // A batch run leaves the log used so far and adds to the job's .out file. That file has to exist
  // unless the run is external, where plain append mode is used.
  if (st.BatchRun) {
    st.RunLog.close();
    const std::string out = st.JobName + ".out";
    if (!st.RunLog.open(out, st.ExtRun ? TextWriter::Mode::append : TextWriter::Mode::append_existing)) {
      screen(st, "");
      screen(st, " **** FATAL ERROR in program HALBERN : File " + pad(out, 12) + " does not exist --");
      screen(st, "      it is required for a batch run of this program ****");
      stop_with_code("1");
    }
    if (st.ExtRun) {
      ClrScr(*st.con);
      BoxBan(st);
    }
    to_log(st, std::string(12, ' ') + "HALBERN: " + RunDate(st.clock()));
    return;
  }
  to_log(st, std::string(79, '-'));
  to_log(st, "This is HALBERN log file HALBERN.EXE");
  to_log(st, st.Banner);
  to_log(st, "");
  ClrScr(*st.con);
  screen(st, " HALBERN: radiation risk calculations");
  // Drops the first nine characters of kTitle; a title shorter than that would make substr throw.
  screen(st, std::string(10, ' ') + std::string(kTitle).substr(9));
  screen(st, " Cancer risk per unit intake by cancer site and sex:");
  screen(st, " mortality, morbidity and years of life lost, from the");
  screen(st, " absorbed dose rates of a case and the risk and life-table data.");
  screen(st, "");
}

// 8 to 10: the data files.
void DataFiles(State& st) {
  LineChannel msg = [&](const std::string& l) { to_log(st, l); };
  // These lines are held back because the .rsk file is not open yet; RiskMain writes them near the
  // end of an interactive run.
  LineChannel scratch = [&](const std::string& l) { st.DirScratch.push_back(l); };
  const int show = st.BatchRun ? 0 : 1;
  std::string program = "HALBERN ";
  int ival = 0;
  std::string name = "HALBERN.EXE", path = "..\\..\\BIN\\HALBERN.EXE";
  GetDir(name, path, msg, show, scratch, *st.con, "HALBERN exe file was:", "path", program, ival);
  if (fs::file_exists("halbern.ini")) {
    name = "halbern.ini";
    path.clear();
    GetDir(name, path, msg, show, scratch, *st.con, "Local HALBBERN ini file was:", "path", program, ival);
  } else {
    path = "..\\..\\ini\\HALBERN.INI";
    GetDir(name, path, msg, show, scratch, *st.con, "Global HALBERN ini file was:", "path", program, ival);
  }
  struct Row {
    const char* file;
    const char* label;
    std::string* where;
  } rows[] = {{"RISK.DAT", "risk Coeff file:", &st.RiskPath},
              {"GROUPS.DAT", "GROUP definition file:", &st.GroupPath},
              {"HALBERN.DAT", "RISK definition file:", &st.DefPath},
              {"USAGE.DAT", "USAGE definition file:", &st.UsagePath},
              {"SURVIVAL.DAT", "SURVIVAL data file:", &st.SurvPath},
              {"RN222.DAT", "Rn-222 data file:", &st.RnPath}};
  for (const Row& r : rows) {
    name = r.file;
    path.clear();
    const std::string prefix = fs::file_exists(r.file) ? "Local " : "Global ";
    GetDir(name, path, msg, show, scratch, *st.con, prefix + r.label, "ini", program, ival);
    *r.where = rtrim(path);
    if (std::string(r.file) == "GROUPS.DAT") RdGroup(st, lines_of(st, path, "GROUPS.DAT"));
    // The definitions are kept as lines and decoded by RdDef after the loop, when all six files
    // have been looked up.
    if (std::string(r.file) == "HALBERN.DAT") st.DefLines = lines_of(st, path, "HALBERN.DAT");
  }
  UsageHead(st, lines_of(st, st.UsagePath, "USAGE.DAT"));
  st.TagFile = name;
  st.TagProg = "HALBERN ";
  RdDef(st, st.DefLines);
}

void ExternalRoad(State& st) {
  RdUsage(st, 'e');
  // READRSK builds GrpUse from the usage rates, so RdUsage has to come first. Mode e sets these
  // rates to 1.0.
  READRSK(st, 'e');
  std::string path;
  int recl = 0;
  FileIni("extdfs.idx", [&](const std::string& l) { to_log(st, l); }, *st.con, "halbern ", recl, path);
  decay::DecayIndex index;
  try {
    index.open(path);
  } catch (const std::exception&) {
    fatal(st, " **** FATAL ERROR in program HALBERN: the grid index extdfs.idx could not be opened:\n      \"" + path +
                  "\" ****");
  }
  const std::string inp = st.JobName + ".inp";
  auto lines = read_all_lines(inp);
  if (!lines) fatal(st, " **** FATAL ERROR in program HALBERN: the batch input file " + inp + " does not exist. ****");
  std::size_t pos = 0;
  while (pos < lines->size() && col((*lines)[pos], 1, 6) != "CASE I") ++pos;
  if (pos >= lines->size())
    fatal(st, " **** FATAL ERROR in program HALBERN: the batch input file " + inp + "\n      has no line \"CASE I\". ****");
  ++pos;
  {
    int c = 30;
    CurPos(*st.con, 11, c);
    st.con->write("\x1b[mNuclide:");
    st.con->flush();
  }
  // pos stands on the line after "CASE I". Lines are read as nuclide names until "END CAS", the
  // first seven characters of the closing line; reaching the end of the file first is fatal.
  for (;; ++pos) {
    if (pos >= lines->size())
      fatal(st, " **** FATAL ERROR in program HALBERN: the batch input file " + inp +
                    "\n      has no line \"END CAS\" after its case lines. ****");
    const std::string name = col((*lines)[pos], 1, 7);
    if (name == "END CAS") break;
    int irec = 0;
    try {
      // A throw and a 0 both count as not found. Such a nuclide is skipped with a warning and a
      // blank line without one, so one unknown name does not end the batch.
      irec = NucFind(index, name);
    } catch (const std::exception&) {
      irec = 0;
    }
    if (irec == 0) {
      if (!rtrim(name).empty())
        to_log(st, " **** WARNING in program HALBERN: nuclide " + rtrim(name) + " is not in extdfs.idx; skipped. ****");
      continue;
    }
    int GrdPtr = 0;
    {
      RecordFile idx;
      std::optional<std::string> rec;
      if (idx.open(path, RecordFile::Mode::read)) rec = idx.read(irec);
      try {
        // A failed open and a missing record join the unreadable number in one catch, so there is
        // a single message for all three.
        if (!rec) throw std::runtime_error("no record");
        GrdPtr = static_cast<int>(ff::read_int_field(col(*rec, 20, 4)));
      } catch (const std::exception&) {
        fatal(st, " **** FATAL ERROR in program HALBERN: the grid pointer of " + rtrim(name) +
                      " in extdfs.idx cannot be read. ****");
      }
    }
    {
      // "Nuclide:" fills columns 30 to 37 of row 11, so the name goes to column 39 with one blank
      // between; the next name is written over it.
      int c = 39;
      CurPos(*st.con, 11, c);
      st.con->write("\x1b[m" + name);
      st.con->flush();
    }
    for (int geometry = 1; geometry <= 3; ++geometry) {
      // Rates are cleared for each geometry so that nothing from the last grid or nuclide gets
      // into the next risk calculation.
      for (auto& t : st.SiteRate)
        for (auto& k : t)
          for (auto& f : k) f.fill(0.0f);
      RdGrid(st, name, GrdPtr, geometry);
      ExtRisk(st, name, geometry);
    }
  }
  index.close();
}

void InternalRoad(State& st) {
  for (auto& t : st.SiteRate)
    for (auto& k : t)
      for (auto& f : k) f.fill(0.0f);
  RdDrt(st);
  RdUsage(st, st.InMode);
  READRSK(st, st.InMode);
  iscreen(st, " Input data files were successfully read.");
  IntRisk(st);
}

}  // namespace

void BoxBan(State& st) {
  const std::string lines[5] = {std::string(44, '-'), "*" + std::string(42, ' ') + "*",
                                "*  HALBERN BATCH EXTERNAL DOSE/RISK        *", "*" + std::string(42, ' ') + "*",
                                std::string(44, '-')};
  for (int r = 0; r < 5; ++r) {
    int c = 18;
    CurPos(*st.con, 4 + r, c);
    st.con->write(lines[r]);
  }
  st.con->write("\n");
  st.con->flush();
}

int RiskMain(State& st, const std::vector<std::string>& args) {
  try {
    RunMode(st, args);
    GetDrt(st);
    RunLogHeader(st);
    // The defaults have to come before DataFiles, where RdDef overwrites them; the other way round
    // the definitions read would be lost.
    DefUse(st);
    DataFiles(st);
    if (st.ExtRun) st.Stem[1] = st.JobName;
    // Temporaries of a run of this case or job that was killed.
    PendingOutputs::remove_leftovers(rtrim(st.Stem[1]) + ".*");
    if (st.BatchRun) {
      PendingOutputs::remove_leftovers(st.JobName + ".*");
      PendingOutputs::remove_leftovers("RSKRSK.RSK");
    }
    if (!st.BatchRun) {
      st.RskName = rtrim(st.Stem[1]) + ".rsk";
      st.SumName = rtrim(st.Stem[1]) + ".rbs";
      st.RskFile = &st.Out.create(st.RskName);
      st.SumFile = &st.Out.create(st.SumName);
      st.RskFile->write_line(std::string(79, '-'));
      st.RskFile->write_line("This is HALBERN file " + pad(st.RskName, 12));
      st.RskFile->write_line(st.Banner);
    }
    if (st.ExtRun)
      ExternalRoad(st);
    else
      InternalRoad(st);

    if (!st.BatchRun) {
      // At most 30 of the held lines are written, each as 79 characters, and this has to come
      // before publish.
      for (std::size_t k = 0; k < st.DirScratch.size() && k < 30; ++k) st.RskFile->write_line(pad(st.DirScratch[k], 79));
    }
    st.Out.publish();
    int c = 1;
    CurPos(*st.con, 15, c);
    if (!st.BatchRun) {
      screen(st, " File: " + pad(st.SumName, 12) + " written successfully");
      screen(st, " HALBERN terminated normally");
    } else {
      st.con->write("\x1b[44;37;1m");
      st.con->flush();
    }
  } catch (...) {
    // The two pointers refer to writers held by st.Out, so they are cleared before discard takes
    // the writers away.
    st.RskFile = st.SumFile = nullptr;
    st.Out.discard();
    throw;
  }
  st.RunLog.close();
  return 0;
}

}  // namespace qiro::halbern
