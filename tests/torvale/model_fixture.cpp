/*
 * Gives each test its own scratch folder, made the current directory and filled with copies of the
 * model data, and a run context tied to the fixture's streams and writers. SetUp must finish
 * before a test uses ctx_ or model(). Log text is read back from the files on disk, so the writers
 * are flushed first. The current directory belongs to the whole process, so tests cannot share one
 * in parallel threads.
 */
#include "tests/torvale/model_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/stop.h"

namespace qiro::torvale::test {

void ModelFixture::SetUp() {
  old_dir_ = std::filesystem::current_path();
  scratch_ = std::make_unique<qiro::testing::ScratchDir>("qiro_model_");
  dir_ = scratch_->path();
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QIRO_SOURCE_DIR) /
                                                           "tests/torvale/data/model"))
    std::filesystem::copy_file(e.path(), dir_ / e.path().filename());
  std::filesystem::current_path(dir_);
  out_.str("");
  in_.str("");
  in_.clear();
  console_ = std::make_unique<Console>(in_, out_);
  ASSERT_TRUE(log_.open("case.log", TextWriter::Mode::create));
  ASSERT_TRUE(dirblock_.open("dirblock.tmp", TextWriter::Mode::create));
  ctx_.console = console_.get();
  ctx_.log = &log_;
  ctx_.dirblock = &dirblock_;
  ctx_.batch = true;
  ctx_.BioDir = ".\\";
  ctx_.F1Dir = ".\\";
  model_ = std::make_unique<ModelState>();
  set_chain({"Sr-90"});
}

void ModelFixture::TearDown() {
  // Windows will not delete a folder that is current or holds open files, so both are dealt with
  // before scratch_ is released.
  log_.close();
  dirblock_.close();
  std::filesystem::current_path(old_dir_);
  scratch_.reset();
}

void ModelFixture::write_file(const std::string& name, const std::vector<std::string>& lines) {
  qiro::testing::write_file(dir_ / name, lines);
}

void ModelFixture::set_chain(const std::vector<std::string>& names) {
  chain_ = Chain{};
  chain_.nspec = static_cast<int>(names.size());
  for (size_t m = 0; m < names.size(); ++m) {
    std::string n = names[m];
    // Pads or cuts to seven characters: "Sr-90" gets two blanks. Members are stored from index 1.
    n.resize(7, ' ');
    chain_.name[m + 1] = n;
  }
}

static std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Carriage returns are dropped so that tests can compare with plain newlines.
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

std::string ModelFixture::log_text() {
  log_.flush();
  return slurp(dir_ / "case.log");
}

std::string ModelFixture::dirblock_text() {
  dirblock_.flush();
  return slurp(dir_ / "dirblock.tmp");
}

std::string ModelFixture::expect_stop(const std::function<void()>& body) {
  bool stopped = false;
  try {
    body();
  } catch (const Stop& s) {
    stopped = true;
    EXPECT_EQ(s.status, 1);
  }
  EXPECT_TRUE(stopped) << "the run was expected to stop";
  return console_text() + "\n--- log ---\n" + log_text();
}

int ModelFixture::comp(const std::string& name) const {
  for (int i = 1; i <= model_->ncomp; ++i)
    if (model_->compnam[i] == name) return i;
  return 0;
}

void ModelFixture::sort_grid() {
  // Entry 0 is not part of the grid and stays in place.
  std::sort(model_->agegrid.begin() + 1, model_->agegrid.begin() + 1 + model_->nagegrid);
}

}  // namespace qiro::torvale::test
