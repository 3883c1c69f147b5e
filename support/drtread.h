// Reader of the dose-rate file (.DRT absorbed dose, .HRT equivalent dose): the time grid, the
// dose-rate tables per target organ and LET component with their committed doses, the
// respiratory-tract regions, the effective dose and the remainder of one age at intake, as the
// dose-rate program writes it.
//
// Layout (one text line a record):
//   head   "This is GUNDRA dose rate file ...", the run banner, directory lines, the copied
//          activity-file head: its directory lines up to the line beginning "END DIRE", the
//          counts record (3I3,I5,I7,1X,A1: nTitle, nSOrg, nNuc, NumTim, ExpAge, InMode), the
//          ages record (11I5), the intake record (A7,1X,A8,1X,A2, then by route f1, AMAD and
//          the lung and exposure letters), nTitle title lines, then SEE-file provenance;
//   body   "END HEADER RECORDS ---...", the exposure-age line (days first), the time count
//          (I3), a label line, the times (eight a line), the source count with the source
//          names (eight a line), the target count (I2), the kind line ("LOW LET", "HIGH LET",
//          "BOTH LET", "EQUIVALENT DOSE"), the unit line, then blocks: a heading (organ name
//          before the first comma, then ", <letter> = ..."), ceil(T/8) lines of values
//          (1PE10.3, or " 0.0" for zero) and a "Committed Dose ... =" line. Target blocks
//          come first (nTgt x nLet, low LET before high LET), then the pseudo-organs
//          "ET_Reg" and "Lung_66" when present, the effective dose ("Effective Dose Rate ...")
//          and the remainder ("Remaindr ...").
//
// Usage:
//   try {
//     const qiro::drtfile::File f = qiro::drtfile::read("sr90ga01.drt");
//     f.head.counts.ExpAge, f.head.intake.nuclide, f.body.times, f.body.kind
//     for (int t = 0; t < f.body.nTgt; ++t) f.target(t, 0).values ...  // component 0 (low LET)
//     const drtfile::Block* e = f.effective();  e->committed
//   } catch (const qiro::drtfile::DrtError& e) {
//     ... e.kind, e.line, e.read ...                          // each program its own message
//   }
// read_head() stops after the head, for programs that only need the case facts.
//
// The reader only parses; it prints nothing. A failure is thrown as DrtError.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qiro::drtfile {

struct Counts {
  int nTitle = 0, nSOrg = 0, nNuc = 0, NumTim = 0;
  float ExpAge = 0.0f;  // days (columns 15-21)
  char InMode = ' ';    // column 23: "g", "h" or "j"
};

struct Intake {
  std::string nuclide;    // columns 1-7
  std::string halfText;   // columns 9-19: half-life (8), a blank, unit code (2)
  float f1 = 0.0f;        // columns 20-27 (routes "g" and "h"); 0 for "j"
  float amad = 0.0f;      // columns 28-35 (route "h")
  std::string classExp;   // columns 37-39 (route "h"): lung letter, blank, exposure letter
};

struct Head {
  std::vector<std::string> lines;     // every line before the counts record
  std::string countsLine;
  Counts counts;
  std::string agesLine;
  std::vector<int> ages;              // ages at intake of the case (days), from the ages record
  std::string intakeLine;
  Intake intake;
  std::vector<std::string> titles;    // nTitle lines
};

struct Block {
  std::string heading;    // the whole heading line
  std::string name;       // text before the first comma, 8 columns (blank-padded)
  char letter = ' ';      // component letter after ", " ("l", "h", "t"); blank when none
  std::vector<float> values;
  std::string doseLine;   // the "Committed Dose ..." line
  float committed = 0.0f;
  bool hasGenetic = false;
  float genetic = 0.0f;
};

struct Body {
  float expAgeDays = 0.0f;            // first value of the exposure-age line
  int nTimes = 0;
  std::vector<float> times;           // days
  int nSrc = 0;
  std::vector<std::string> srcNames;  // 8 columns each
  int nTgt = 0;
  std::string kind;                   // the kind line, 15 columns
  int nLet = 1;                       // 2 for "BOTH LET", else 1
  std::string unitLine;
  std::vector<Block> blocks;          // every block in file order
};

struct File {
  Head head;
  Body body;
  // Target block t (0-based) of component c (0 low LET or the only one, 1 high LET).
  const Block& target(int t, int c) const { return body.blocks[static_cast<std::size_t>(t * body.nLet + c)]; }
  // The first block after the target blocks whose name starts with prefix (case as written):
  // "ET_Reg", "Lung_66", "Effective", "Remaindr"; nullptr when absent.
  const Block* find(std::string_view prefix) const;
  const Block* effective() const { return find("Effective"); }
  const Block* remainder() const { return find("Remaindr"); }
};

// A failure of the readers below, thrown at the first problem.
struct DrtError : std::runtime_error {
  enum class Kind {
    cannot_open,
    no_dir_end,       // no line beginning "END DIRE"
    bad_counts,       // the counts record cannot be read
    bad_intake_mode,  // intake letter other than g, h, j (read.head.counts.InMode holds it)
    bad_intake,       // the intake record cannot be read
    no_header_end,    // no line beginning "END HEAD"
    ended_early,      // the file ends inside the body
    bad_body,         // a count, time or value of the body that cannot be read
  };
  Kind kind;
  std::string file;  // empty for parse()
  long line = 0;     // line number (1-based) where the failure was found; 0 when unknown
  File read;         // what was read before the failure (head fields, whole blocks)
  DrtError(Kind k, std::string file_, long line_, File read_ = {});
};

// The whole file; throws DrtError.
File read(std::string_view path);
// The head only (up to the title lines); body stays empty. Throws DrtError.
File read_head(std::string_view path);
// From lines already read (the line ends removed); throws DrtError.
File parse(const std::vector<std::string>& lines, bool head_only = false);

// Kind of the body: "EQUIVALE" (equivalent dose) when the first 8 columns say so.
inline bool is_equivalent(const Body& b) { return b.kind.compare(0, 8, "EQUIVALE") == 0; }

}  // namespace qiro::drtfile
