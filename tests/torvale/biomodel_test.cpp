// Directory-block records, the age-grid sort and the f1 of the intake record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/stop.h"
#include "tests/common/scratch.h"
#include "tests/torvale/solver_fixture.h"
#include "torvale/biomodel.h"
#include "torvale/decay_access.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

// The list is sorted from index 1, so the leading 0 is padding and the count of 6 leaves it out.
// The second 365 must survive: dropping repeated ages is not part of the sort.
TEST(Biomodel, IsortSortsAscendingAndKeepsDuplicates) {
  int list[] = {0, 7300, 0, 365, 100, 365, 1825};
  ISORT(list, 6);
  EXPECT_EQ(std::vector<int>(list + 1, list + 7), (std::vector<int>{0, 100, 365, 365, 1825, 7300}));
}

// The records are fixed-column text with a closing mark in column 74, so widths matter as much as
// values. The intake record grows with the route: injection stops after the half-life, ingestion
// adds f1, and inhalation adds f1, a second number and the class letter. An unknown route gives an
// empty record.
TEST(Biomodel, DirectoryTailRecords) {
  const std::string counts = counts_record(3, 45, 2, 82, 100, 'h');
  EXPECT_EQ(counts, "  3 45  2   82    100 h    ntitle, ncomp, nspec, numtim, expage(d), inmod.");
  std::array<int, kMaxAges + 1> ages{0, 100, 365, 7300};
  // Numbers take five columns: first the count, then ages[1] to ages[3]. The element at index 0 is
  // not written.
  const std::string a = ages_record(3, ages);
  EXPECT_EQ(a.size(), 74u);
  EXPECT_EQ(a.substr(0, 20), "    3  100  365 7300");
  EXPECT_EQ(a[73], '.');

  Chain chain;
  chain.nspec = 1;
  chain.name[1] = "Sr-90  ";
  chain.parent_halflife = "28.79   ";
  chain.parent_unit = "y ";
  EXPECT_EQ(intake_record(chain, 'j', 0.3f, 0, ' ').substr(0, 20), "Sr-90   28.79    y  ");
  EXPECT_EQ(intake_record(chain, 'g', 0.3f, 0, ' ').substr(0, 27), "Sr-90   28.79    y  3.0E-01");
  EXPECT_EQ(intake_record(chain, 'h', 0.1f, 1.0f, 'F').substr(0, 35), "Sr-90   28.79    y  1.0E-01  1.00 F");
  EXPECT_EQ(intake_record(chain, 'h', 0.1f, 1.0f, 'F')[73], '.');
  EXPECT_EQ(intake_record(chain, 'x', 0.1f, 1.0f, 'F'), "");

  // Ten characters of title and 63 blanks put the closing dot in column 74.
  EXPECT_EQ(title_record("Case title"), "Case title" + std::string(63, ' ') + ".");
  const std::string full(74, 'x');
  EXPECT_EQ(title_record(full + "yz"), full);  // a character in column 74 stays
}

// Between grid ages f1 is linear: 1095 days is 730 of the 1460 days from 365 to 1825, so the
// result is halfway between 0.4 and 0.3. Outside the grid the nearest end value holds.
TEST(Biomodel, F1AtTheAgeOfIntake) {
  ModelBuilder b({100, 365, 1825});
  b.model.f1age[1][1] = 0.6f;
  b.model.f1age[2][1] = 0.4f;
  b.model.f1age[3][1] = 0.3f;
  EXPECT_EQ(f1_at_age(b.model, 0), 0.6f);
  EXPECT_EQ(f1_at_age(b.model, 365), 0.4f);
  EXPECT_FLOAT_EQ(f1_at_age(b.model, 1095), 0.35f);
  EXPECT_EQ(f1_at_age(b.model, 9000), 0.3f);
}

// BIOMODEL on the small model files of the model-reader tests: file choice, the kinetics
// dispatch by member and the tail of the directory block.

using namespace qiro::torvale;
namespace stdfs = std::filesystem;

// A work folder holding the model files (without the choice lists), entered for the test.
class Assembly : public ::testing::Test {
 protected:
  // The folder is entered before the writers are opened, because the log, the directory block and
  // the two model directories are all given relative to the current folder. Batch mode is set, so
  // the console gets no input.
  void SetUp() override {
    old_ = stdfs::current_path();
    scratch_ = std::make_unique<qiro::testing::ScratchDir>("qiro_biomodel_");
    dir_ = scratch_->path();
    for (const auto& e : stdfs::directory_iterator(stdfs::path(QIRO_SOURCE_DIR) / "tests/torvale/data/model"))
      if (e.path().filename().string()[0] != '$') stdfs::copy_file(e.path(), dir_ / e.path().filename());
    stdfs::current_path(dir_);
    console_ = std::make_unique<qiro::Console>(in_, out_);
    log_.open("case.log", qiro::TextWriter::Mode::create);
    dir_block_.open("dirblock.tmp", qiro::TextWriter::Mode::create);
    ctx_.console = console_.get();
    ctx_.log = &log_;
    ctx_.dirblock = &dir_block_;
    ctx_.batch = true;
    ctx_.BioDir = ".\\";
    ctx_.F1Dir = ".\\";
    model_ = std::make_unique<ModelState>();
    STDNAM(ctx_, *model_);
    a_.numtim = 82;
    a_.nexp = 1;
    a_.ages[1] = 100;
    a_.InMode = 'j';
    a_.RouteFile = "icrp30.git  ";
  }
  // The writers are closed and the old folder is restored before the scratch folder goes, since
  // Windows refuses to delete a folder that is current or holds open files.
  void TearDown() override {
    log_.close();
    dir_block_.close();
    stdfs::current_path(old_);
    scratch_.reset();
  }
  // Member numbers start at 1 and names are blank-padded to seven characters, so a name given here
  // must not be longer: the unsigned difference would wrap around. The half-life text is the same
  // whatever the parent is.
  void members(const std::vector<std::pair<std::string, double>>& m) {
    chain_ = Chain{};
    chain_.nspec = static_cast<int>(m.size());
    for (std::size_t k = 0; k < m.size(); ++k) {
      chain_.name[k + 1] = m[k].first + std::string(7 - m[k].first.size(), ' ');
      chain_.lambda[k + 1] = m[k].second;
    }
    chain_.parent_halflife = "28.79   ";
    chain_.parent_unit = "y ";
  }
  // The writers are still open when a test looks at their files, so both are flushed first. Binary
  // mode keeps the carriage returns, which the expected tail contains.
  std::string text(const char* file) {
    log_.flush();
    dir_block_.flush();
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  int comp(const std::string& n) const {
    for (int c = 1; c <= model_->ncomp; ++c)
      if (model_->compnam[c] == n) return c;
    return 0;
  }
  // This looks at the first grid age. A result of -1 means that the pair has no transfer, which
  // differs from 0, a transfer that exists but carries nothing for this member.
  float rate(const std::string& from, const std::string& to, int m) const {
    const int t = model_->irmatrix[comp(from)][comp(to)];
    return t == 0 ? -1.0f : model_->trate[t][1][m];
  }

  std::unique_ptr<qiro::testing::ScratchDir> scratch_;
  stdfs::path old_, dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<qiro::Console> console_;
  qiro::TextWriter log_, dir_block_;
  // The context holds plain pointers to the console and the writers. They are declared above it
  // and so are destroyed after it.
  RunContext ctx_;
  std::unique_ptr<ModelState> model_;
  Chain chain_;
  BiomodelArgs a_;
};

// The second age goes in as 3650 and comes back as 7300 because default ages are on. Without that
// flag the typed age would be the one to expect in the ages record.
TEST_F(Assembly, OneMemberInjectionWritesTheDirectoryTail) {
  members({{"Sr-90", 6.6e-5}});
  a_.DefAges = true;
  a_.nexp = 2;
  a_.ages[2] = 3650;
  BIOMODEL(ctx_, *model_, chain_, a_);
  EXPECT_EQ(rtrim(a_.DefFile), "Sr.def");
  ASSERT_GT(model_->ncomp, 0);
  EXPECT_GT(comp("lli_cont"), 0);  // "uli_cont" of the systemic model brings in the GI tract
  EXPECT_EQ(model_->compnam[model_->ncomp], "urine");
  EXPECT_EQ(a_.ages[2], 7300);  // the default ages end at the last grid age
  const std::string block = text("dirblock.tmp");
  const std::string tail = "END DIRECTORY INFO ON TORVALE INPUT FILES" + std::string(32, ' ') + ".\r\n" +
                           counts_record(0, model_->ncomp, 1, 82, 100, 'j') + "\r\n" + ages_record(2, a_.ages) +
                           "\r\n" + intake_record(chain_, 'j', 0, 0, ' ') + "\r\n";
  // This must hold before the next line: with a shorter block the unsigned subtraction would wrap
  // and substr would throw instead of reporting a difference.
  ASSERT_GE(block.size(), tail.size());
  EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
  EXPECT_NE(text("case.log").find("Nuclide: Sr-90   Age(d)-->"), std::string::npos);
  EXPECT_EQ(model_->flows.ntransfers, model_->ntran);
}

// With shared kinetics a daughter normally copies the parent's rates. Under strontium, xenon and
// krypton instead leave the blood for excreta at 1000 per day. Their rate to the liver is then 0
// and not -1, since the parent's transfer still exists. Radon follows the copy rule here because
// the parent is not radium.
TEST_F(Assembly, SharedKineticsByMember) {
  struct C {
    std::vector<std::pair<std::string, double>> chain;
    int member;
    float blood_to_excreta;  // -1: no such transfer
    float blood_to_liver;
  };
  const C cases[] = {
      {{{"Sr-90", 6.6e-5}, {"Y-90", 0.26}}, 2, 0.01f, 4.0f},      // copy of the parent
      {{{"Sr-90", 6.6e-5}, {"Xe-133", 0.13}}, 2, 1000.0f, 0.0f},  // prompt loss only
      {{{"Sr-90", 6.6e-5}, {"Kr-85", 1e-4}}, 2, 1000.0f, 0.0f},
      {{{"Sr-90", 6.6e-5}, {"Rn-222", 0.18}}, 2, 0.01f, 4.0f},    // radon counts only under radium
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.chain[1].first);
    // A fresh model keeps compartments and rates of the previous chain out of this case, and it
    // needs its standard names again.
    model_ = std::make_unique<ModelState>();
    STDNAM(ctx_, *model_);
    members(k.chain);
    // BIOMODEL writes the chosen file name back into DefFile. Left in place, it would count as a
    // file asked for by name in the next round.
    a_.DefFile.clear();
    a_.KinOpt = 0;
    BIOMODEL(ctx_, *model_, chain_, a_);
    EXPECT_EQ(rate("blood", "excreta", k.member), k.blood_to_excreta);
    EXPECT_EQ(rate("blood", "liver_1", k.member), k.blood_to_liver);
    EXPECT_EQ(rate("blood", "liver_1", 1), 4.0f);  // the file's last line for the pair holds
  }
}

TEST_F(Assembly, SharedKineticsWithIodineReadsTheIodineFile) {
  // Two iodine members are needed to see both rules: member 2 reads the iodine file, and member 3
  // must match it on each transfer.
  members({{"Te-132", 0.2166}, {"I-132", 7.23}, {"I-131", 0.0862}});
  BIOMODEL(ctx_, *model_, chain_, a_);
  EXPECT_EQ(rtrim(a_.DefFile), "Te.def");
  // The first iodine member has compartments of its own; the second copies its rates.
  bool own = false;
  for (int c = 1; c <= model_->ncomp; ++c) {
    const std::string& n = model_->compnam[c];
    if (n.size() > 2 && n.substr(n.size() - 2) == "_i") own = true;
  }
  EXPECT_TRUE(own);
  for (int c = 1; c <= model_->ncomp; ++c) {
    for (int d = 1; d <= model_->ncomp; ++d) {
      const int t = model_->irmatrix[c][d];
      if (t != 0) {
        EXPECT_EQ(model_->trate[t][1][3], model_->trate[t][1][2]);
      }
    }
  }
}

// The three cases fail at different points: a named file that does not exist although Sr.def does,
// a parent without a file, and a daughter without files under independent kinetics.
TEST_F(Assembly, MissingFilesEndTheRunWithTheirMessages) {
  // A file asked for by name is never replaced by another.
  members({{"Sr-90", 6.6e-5}});
  a_.DefFile = "Sr_spec.def ";
  EXPECT_THROW(BIOMODEL(ctx_, *model_, chain_, a_), qiro::Stop);
  EXPECT_NE(out_.str().find("**** FATAL ERROR in subr. BIOMODEL: the biokinetic file chosen for Sr-90 does not exist:\n"
                            "     .\\Sr_spec.def ****"),
            std::string::npos);
  // No file for the parent at all.
  members({{"Cs-137", 6.3e-5}});
  a_.DefFile.clear();
  // The console text is emptied so that the comparison below can cover the complete output of this
  // case and not just a part of it.
  out_.str("");
  EXPECT_THROW(BIOMODEL(ctx_, *model_, chain_, a_), qiro::Stop);
  EXPECT_EQ(out_.str(),
            "No biokinetic data are present for Cs-137  in the selected subdirectory.\n"
            " The biokinetic file .\\Cs_vol.def was not found.\n"
            "Check that the proper subdirectory was assigned at the QIRO main menu.\n"
            "Use the PELTRA utility to create the biokinetic file.\n"
            "TORVALE is terminated.\n");
  // Independent kinetics: every member's file is checked first.
  members({{"Sr-90", 6.6e-5}, {"Y-90", 0.26}});
  a_.DefFile.clear();
  // With independent kinetics the daughter needs files of its own. Strontium has its files, so the
  // report names Y-90 alone, and the file looked for joins both symbols, Y-Sr.def.
  a_.KinOpt = 1;
  out_.str("");
  EXPECT_THROW(BIOMODEL(ctx_, *model_, chain_, a_), qiro::Stop);
  EXPECT_EQ(out_.str(),
            " f1 data file not found for Y-90\n"
            " File not found for Y-90 File = .\\Y-Sr.def\n"
            "The missing biokinetic data must be supplied. This TORVALE run is aborted.\n"
            "Use the PELTRA utility to create the necessary files.\n");
}

}  // namespace
}  // namespace qiro::torvale::test
