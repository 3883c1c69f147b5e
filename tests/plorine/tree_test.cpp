// PLORINE as installed: the demo nuclides through all seven geometries, read back as the
// external risk mode reads the grids; typed lists, appending, and a run outside a tree.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/fortran_format.h"
#include "tests/integration/tree_suite.h"

namespace {

namespace sfs = std::filesystem;

// One run of the program: answers are the console lines sent after the nuclide list is chosen,
// grid is the file in dat/ext that run must produce. For "s\nv\n5" the input is f, EXTDEMO, s, v,
// 5 and the records are read from dfful5.grd.
struct Geometry {
  const char* answers;
  const char* grid;
};
const std::vector<Geometry> kGeometries = {{"a", "dfful.sub"},          {"w", "dfful.imm"},
                                           {"s\ns", "dffulsur.grd"},    {"s\nv\n1", "dfful1.grd"},
                                           {"s\nv\n5", "dfful5.grd"},   {"s\nv\n15", "dfful15.grd"},
                                           {"s\nv\nI", "dffulinf.grd"}};

// The vector is sized here because read_grid hands out the address of each element; its length
// must match the 27E9.0 of the format.
struct GridRecord {
  std::string name;
  std::vector<double> v = std::vector<double>(27);
};

// The data records as the risk mode reads them, (1X,A7,1P,27E9.0).
std::vector<GridRecord> read_grid(const sfs::path& p, std::vector<std::string>& lines) {
  bool crlf = false;
  lines = road::crlf_lines(p, crlf);
  // An EXPECT, since the ASSERT forms cannot be used in a function that returns a value.
  EXPECT_TRUE(crlf) << p;
  std::vector<GridRecord> out;
  const qiro::ff::Format f("(1X,A7,1P,27E9.0)");
  // The first three lines are the heading, so records start at index 3.
  for (std::size_t k = 3; k < lines.size(); ++k) {
    GridRecord r;
    r.name = std::string(7, ' ');
    std::vector<qiro::ff::Target> t{&r.name};
    // The targets point into r, so r.v must not be resized before read_record has filled it.
    for (double& x : r.v) t.emplace_back(&x);
    qiro::ff::read_record(f, lines[k], t);
    out.push_back(r);
  }
  return out;
}

class PlorineTreeTest : public road::TreeSuite {};

TEST_F(PlorineTreeTest, DemoNuclidesThroughEveryGeometry) {
  ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  const auto ext = tree_->root() / "dat" / "ext";
  const auto work = tree_->work_folder("ext");
  sfs::copy_file(ext / "EXTDEMO.INP", work / "EXTDEMO.INP");
  bool crlf = false;
  const auto names = road::crlf_lines(ext / "EXTDEMO.INP", crlf);
  // The 24 names fix the later line counts: 3 heading lines + 24 records = 27.
  ASSERT_EQ(names.size(), 24u);

  for (const Geometry& g : kGeometries) {
    const auto r = tree_->run_console(work, "plorine", std::string("f\nEXTDEMO\n") + g.answers + "\n");
    ASSERT_EQ(r.status, 0) << g.grid << "\n" << r.console;
    std::vector<std::string> lines;
    const auto recs = read_grid(ext / g.grid, lines);
    ASSERT_EQ(lines.size(), 27u) << g.grid;
    // The format gives the width: 1 blank + 7 for the name + 27 fields of 9 = 251.
    for (const auto& l : lines) EXPECT_EQ(l.size(), 251u) << g.grid;
    for (std::size_t k = 0; k < recs.size(); ++k) {
      EXPECT_EQ(road::rtrim(recs[k].name), names[k]) << g.grid;
      // These two nuclides must have zeros in all 27 columns.
      const bool none = names[k] == "H-3" || names[k] == "Po-218";
      for (double x : recs[k].v) {
        EXPECT_TRUE(std::isfinite(x) && x >= 0.0) << g.grid << " " << names[k];
        if (none) {
          EXPECT_EQ(x, 0.0) << g.grid << " " << names[k];
        }
      }
      if (std::string(g.grid) == "dfful.imm") {
        // Immersion: the same photon dose to every organ; only the skin gets electrons.
        for (int i = 0; i < 25; ++i) {
          // Index 16 is the skin, the one organ allowed to differ.
          if (i != 16) {
            EXPECT_EQ(recs[k].v[i], recs[k].v[0]) << names[k] << " organ " << i;
          }
        }
      }
    }
    if (std::string(g.grid) == "dfful.sub") {
      // Co-60 in a semi-infinite cloud: published effective dose rate coefficients are about
      // 1.2E-13 Sv/s per Bq/m^3.
      const double E = recs[7].v[26];
      ASSERT_EQ(road::rtrim(recs[7].name), "Co-60");
      EXPECT_GT(E, 1.2e-13 / 3);
      EXPECT_LT(E, 1.2e-13 * 3);
    }
  }

  // The same list typed gives the same records; a run that appends keeps one heading.
  std::vector<std::string> before;
  // The file still holds the run with answer "a", as the other geometries write to other grids.
  read_grid(ext / "dfful.sub", before);
  std::string typed = "i\n";
  for (const auto& n : names) typed += n + "\n";
  // The grid exists by now, so more answers follow the geometry: n declines the appending that y
  // accepts in the run further down.
  auto r = tree_->run_console(work, "plorine", typed + "end\na\nn\ny\n");
  ASSERT_EQ(r.status, 0) << r.console;
  std::vector<std::string> after;
  read_grid(ext / "dfful.sub", after);
  EXPECT_EQ(after, before);
  r = tree_->run_console(work, "plorine", "f\nEXTDEMO\na\ny\n");
  ASSERT_EQ(r.status, 0) << r.console;
  std::vector<std::string> twice;
  read_grid(ext / "dfful.sub", twice);
  ASSERT_EQ(twice.size(), 51u);
  for (std::size_t k = 3; k < 27; ++k) EXPECT_EQ(twice[k + 24], before[k]);
}

TEST_F(PlorineTreeTest, OutsideATreeTheProgramFileIsNotFound) {
  ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  // Two levels above this folder is lone, which has no bin, so the relative path in the message
  // leads nowhere even though the program itself is started by its full path.
  const auto lone = tree_->root() / "lone" / "a" / "b";
  sfs::create_directories(lone);
  const auto r = road::shell("cd '" + lone.string() + "' && printf 'f\\n' | '" +
                             (tree_->root() / "bin" / "plorine").string() + "'");
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_NE(r.console.find(" **** FATAL ERROR in subr. GetDir: program was attempting to get directory\n"
                           "      information on file \"..\\..\\bin\\plorine.exe\"\n"),
            std::string::npos)
      << r.console;
}

}  // namespace
