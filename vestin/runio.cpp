/*
 * Adapts the shared support routines to VESTIN by supplying its program name, console, log and
 * column widths from State. At start-up menu_run and then batch_log settle who drives the run and
 * attach the log to st.msg, so they must run in that order before routines that write to it. Data
 * files are looked for in the work folder first and through the INI file next. The PCHIP wrappers
 * take vectors and give zeros for tables of fewer than two points.
 */
#include "vestin/runio.h"

#include <array>
#include <cstdint>

#include "platform/paths.h"
#include "platform/stop.h"
#include "support/ini.h"
#include "support/menurun.h"
#include "support/pchip.h"
#include "support/prompts.h"
#include "vestin/text.h"

namespace qiro::vestin {

// Flag 1 from MenuRun means a menu run. The log is attached here if MenuRun opened it; otherwise
// batch_log does so. The program name is lower case for this call and upper case from batch_log
// on.
void menu_run(State& st) {
  int flag = 0;
  std::string input;
  st.program = "vestin";
  qiro::MenuRun(st.program, *st.msg.con, st.log_file, st.banner, flag, st.stem, st.log_name, input);
  st.menu = flag == 1;
  if (st.log_file.is_open()) st.msg.log = &st.log_file;
}

void batch_log(State& st) {
  st.program = upper(st.program);
  const char* marker = "$KAPRUN.dir";
  if (qiro::fs::file_exists(marker)) {
    st.kaprun = true;
    {
      // The inner block closes the marker before it is removed, since some platforms refuse to
      // delete an open file.
      qiro::TextReader in(qiro::fs::resolve(marker));
      st.stem = rtrim(pad(in.next().value_or(""), 8));
    }
    // The marker serves one run: left behind, it would turn the next stand-alone run into a KAPRUN
    // run.
    qiro::fs::remove_file(qiro::fs::resolve(marker));
    st.log_name = st.stem + ".log";
    st.log_file.close();
    // The log must already exist, as this mode is for adding to it. It is closed at this point, so
    // a failure is reported on the screen.
    if (!st.log_file.open(qiro::fs::resolve(st.log_name), qiro::TextWriter::Mode::append_existing))
      st.msg.fatal({"", " **** FATAL ERROR in program " + pad(st.program, 8) + ": File " + pad(st.log_name, 12) +
                                   " does not exist --",
                           "      it is required for a KAPRUN run of this program ****", ""}, qiro::Sink::screen);
    st.log_file.write_line(std::string(79, '-'));
    st.log_file.write_line("This is " + pad(st.program, 8) + " log file " + pad(st.log_name, 12));
    st.log_file.write_line(st.banner);
    st.log_file.write_line("");
  }
  if (!st.log_file.is_open()) st.log_file.open(qiro::fs::create_path("FOR050"), qiro::TextWriter::Mode::create);
  st.msg.log = &st.log_file;
}

void close_log(State& st) {
  if (st.log_file.is_open()) st.log_file.close();
}

std::string ini_value(State& st, std::string_view key, int* integer) {
  int ival = 0;
  std::string value;
  qiro::FileIni(key, qiro::channel_to(st.log_file), *st.msg.con, "vestin", ival, value);
  if (integer) *integer = ival;
  return value;
}

std::string data_path(State& st, std::string_view key, int* integer) {
  if (qiro::fs::file_exists(key)) {
    if (integer) *integer = 0;
    return std::string(key);
  }
  return rtrim(ini_value(st, key, integer));
}

void dir_line(State& st, qiro::TextWriter& out, bool show, std::string_view label, std::string_view path) {
  std::string p(path);
  // Either slash counts as a folder. With a folder, GetDir gets an empty name and the kind "path";
  // a bare name goes into both arguments with the kind "dumy".
  bool has_folder = p.find('\\') != std::string::npos || p.find('/') != std::string::npos;
  std::string name = has_folder ? std::string() : p;
  std::string program = "VESTIN";
  int ival = 0;
  qiro::GetDir(name, p, qiro::channel_to(st.log_file), show ? 1 : 0, qiro::channel_to(out), *st.msg.con,
               pad(label, 34), has_folder ? "path" : "dumy", program, ival);
}

void exe_dir_line(State& st, qiro::TextWriter& out, bool show, std::string_view label, std::string_view program) {
  std::uint64_t size = 0;
  std::array<int, 6> stamp{};
  int error = 0;
  qiro::filinf(qiro::fs::executable_path(program), size, stamp, error);
  // Label 34, blank 1 and name 12 put the size and date from column 48 on. The file gets the line
  // filled to 79 columns plus a period, 80 in total; the log gets it without either.
  std::string line = pad(label, 34) + " " + pad(upper(qiro::fs::base_name(program)), 12) + qiro::SizeDateText(size, stamp);
  if (show) st.msg.to_log(line);
  out.write_line(pad(line, 79) + ".");
}

std::string ask_open(State& st, std::string_view prompt, std::string_view ext) {
  std::string name, stem;
  qiro::AskOpen(
      *st.msg.con, [](const std::string& file) { return qiro::fs::file_exists(file); }, pad(prompt, 60), name, stem,
      ext);
  return rtrim(name);
}

char ask_choice(State& st, std::string_view question, char a, char b, char c, char def) {
  return qiro::AskChoice(*st.msg.con, question, a, b, c, def);
}

void pause_enter(State& st, std::string_view prompt) {
  // Flushed so that the prompt is visible before the read blocks. End of input is not taken as
  // Enter.
  st.msg.con->write_record(prompt);
  st.msg.con->flush();
  if (!st.msg.con->read_line())
    st.msg.fatal({"", " **** FATAL ERROR: end of console input while VESTIN waited for <Enter> ****", ""});
}

void clr_scr(State& st) { qiro::ClrScr(*st.msg.con); }
void cur_pos(State& st, int row, int col) { qiro::CurPos(*st.msg.con, row, col); }
void erase_lines(State& st, int first, int count) { qiro::EraseLines(*st.msg.con, first, count); }

// Sizes d to match x. With fewer than two points PCHIM is not called and the slopes stay zero; f
// must be at least as long as x.
void pchim(const std::vector<double>& x, const std::vector<double>& f, std::vector<double>& d) {
  const int n = static_cast<int>(x.size());
  d.assign(n, 0.0);
  int ierr = 0;
  if (n >= 2) qiro::PCHIM(n, x.data(), f.data(), d.data(), 1, ierr);
}

void pchfe(const std::vector<double>& x, const std::vector<double>& f, const std::vector<double>& d,
           const std::vector<double>& xe, std::vector<double>& fe) {
  fe.assign(xe.size(), 0.0);
  if (xe.empty() || x.size() < 2) return;
  // Tells the routine to leave out its argument checks, so x must already be strictly increasing,
  // and f and d as long as x.
  bool skip = true;
  int ierr = 0;
  qiro::DPCHFE(static_cast<int>(x.size()), x.data(), f.data(), d.data(), 1, skip, static_cast<int>(xe.size()),
               xe.data(), fe.data(), ierr);
}

double pchid(const std::vector<double>& x, const std::vector<double>& f, const std::vector<double>& d) {
  const int n = static_cast<int>(x.size());
  if (n < 2) return 0.0;
  bool skip = true;
  int ierr = 0;
  // 1 and n are the limits as one-based point numbers, so the integral spans the full table.
  return qiro::PCHID(n, x.data(), f.data(), d.data(), 1, skip, 1, n, ierr);
}

}  // namespace qiro::vestin
