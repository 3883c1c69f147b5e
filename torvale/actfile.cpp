/*
 * Writes the activity table of one age, and its compartment table when wanted, first line by line
 * and then by record number. ActFiles::create opens the files as pending outputs; DIRCOPY then
 * copies the directory and header records into them, and the heading and row methods append the
 * table. ACTHDR must come last: it closes the streams, reopens the temporary files with fixed
 * record lengths and overwrites the counts and intake records in place. That works only while the
 * lines of the .act are exactly L columns long, so the line builders pad to it. Failures met here
 * end the run through fatal or stop.
 */
#include "torvale/actfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "platform/paths.h"
#include "platform/recordfile.h"
#include "support/messages.h"
#include "torvale/decay_access.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

std::string one(const ff::Format& f, double v) { return ff::write_records(f, {ff::Item(v)}).at(0); }

}  // namespace

// The 17 is a 7-column member name and a 10-column time, as act_row lays them out, and each value
// takes 11. With nSOrg = 4 the sum is 72, so the minimum of 74 holds; with nSOrg = 5 it is 83.
int act_record_length(int nSOrg) { return std::max(74, 17 + 11 * (nSOrg + 1)); }

std::string directory_line_format(int L) { return "(a74, T" + ff::fmt("(I4)", L) + ", a1)"; }

std::string act_record(const std::string& text74, int L) {
  std::string rec = pad(text74, 74);
  rec.resize(static_cast<size_t>(std::max(L, 74)), ' ');
  // L counts columns from 1 and must be at least 1. For L = 83 the text is followed by 8 blanks in
  // columns 75 to 82 and "$" at index 82.
  rec[static_cast<size_t>(L - 1)] = '$';
  return rec;
}

// ---------------------------------------------------------------- ActFiles

void ActFiles::create(RunContext& ctx, PendingOutputs& run_outputs, const std::string& stem_, int L_, bool cpt_,
                      int age_) {
  ctx_ = &ctx;
  out_ = &run_outputs;
  // close, discard and the temporary names all build their keys from this trimmed stem, so it must
  // not change while the files are open.
  stem = rtrim(stem_);
  L = L_;
  with_cpt = cpt_;
  age = age_;
  try {
    if (with_cpt) {
      cpt = &out_->create(stem + ".cpt");
      cpt_temp = out_->temp_path(stem + ".cpt");
    }
    act = &out_->create(stem + ".act");
    act_temp = out_->temp_path(stem + ".act");
  } catch (const WriteError& e) {
    fatal(ctx, {" **** FATAL ERROR in program TORVALE: cannot create the file " + e.file + ":",
                "      " + e.reason + " ****"});
  }
}

void ActFiles::create(RunContext& ctx, const std::string& stem_, int L_, bool cpt_, int age_) {
  create(ctx, own_, stem_, L_, cpt_, age_);
}

void ActFiles::check_finite(const std::string& member, double t, const std::vector<double>& values,
                            const std::vector<std::string>& names, const std::string& file) const {
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (std::isfinite(values[k])) continue;
    const std::string column = k < names.size() ? rtrim(names[k]) : std::to_string(k + 1);
    const std::vector<std::string> lines = {
        " **** FATAL ERROR in program TORVALE: the activity of " + rtrim(member) + " in " + column + " at" +
            ff::fmt("(1PE10.3)", t) + " d",
        "      after an intake at age" + ff::fmt("(I6)", age) + " d is not a finite number (file " + file + ");",
        "      check the rates and yields of the model files ****"};
    if (ctx_) fatal(*ctx_, lines);
    stop();
  }
}

void ActFiles::write_wide(const std::string& lead, const std::vector<std::string>& fields) {
  std::string line = lead;
  for (size_t k = 0; k < fields.size(); ++k) {
    // The line is broken before a field, not after one: 130 fields give lines of 60, 60 and 10,
    // and exactly 60 give one line with no empty one after it. Continuation lines have no lead.
    if (k > 0 && k % kCptFieldsPerLine == 0) {
      cpt->write_line(line);
      line.clear();
    }
    line += fields[k];
  }
  cpt->write_line(line);
}

void ActFiles::cpt_heading(const std::vector<std::string>& compartments) {
  if (!with_cpt) return;
  std::vector<std::string> fields;
  // Kept for the messages of check_finite, so the headings must be written before the rows for a
  // column to be named.
  cpt_columns_ = compartments;
  cpt_columns_.push_back("Error %");
  for (const auto& c : compartments) fields.push_back(" " + pad(c, 10));
  fields.push_back(" Error %   ");
  write_wide("Nuclide  time      ", fields);
}

void ActFiles::act_heading(const std::vector<std::string>& columns) {
  act_columns_ = columns;
  std::string row = "Nuclide  time    ";
  for (const auto& c : columns) row += "   " + pad(c, 8);
  // Five columns make 17 + 55 = 72 characters: L is then the 74 minimum and "$" ends the record.
  // Six make 83, which is already L when it comes from act_record_length.
  act->write_line(row.size() < 74 ? act_record(row, 74) : pad(row, static_cast<size_t>(L)));
}

void ActFiles::cpt_row(const std::string& member, double t, const std::vector<double>& contents,
                       double error_percent) {
  if (!with_cpt) return;
  check_finite(member, t, contents, cpt_columns_, stem + ".cpt");
  std::vector<std::string> fields;
  fields.reserve(contents.size() + 1);
  for (double v : contents) fields.push_back(one(value_format_, v));
  fields.push_back(one(value_format_, error_percent));
  write_wide(pad(member, 7) + one(time_format_, t), fields);
}

void ActFiles::act_row(const std::string& member, double t, const std::vector<double>& values) {
  check_finite(member, t, values, act_columns_, stem + ".act");
  std::string row = pad(member, 7) + one(time_format_, t);
  for (double v : values) row += one(value_format_, v);
  act->write_line(row.size() < 74 ? act_record(row, 74) : pad(row, static_cast<size_t>(L)));
}

void ActFiles::close() {
  out_->close(stem + ".act");
  if (with_cpt) out_->close(stem + ".cpt");
}

bool ActFiles::publish() {
  // Outputs shared with a run are left for the run to publish; false says that nothing was done
  // here.
  if (out_ != &own_) return false;
  own_.publish();
  return true;
}

void ActFiles::discard() {
  out_->drop(stem + ".act");
  if (with_cpt) out_->drop(stem + ".cpt");
}

// ---------------------------------------------------------------- DIRCOPY

void DIRCOPY(RunContext& ctx, const std::string& dirfmt, const std::string& stem, bool cpt, ActFiles& files) {
  const ff::Format directory_line(dirfmt);  // 74 columns, then "$" in column L
  // The code after each call counts on stop() not returning: the next lines use ctx.dirblock and
  // the reader unchecked.
  auto corrupted = [&]() {
    const std::string s = rtrim(stem);
    if (ctx.console) {
      ctx.console->write_record(" Error! Unable to read CPT file " + s);
      ctx.console->write_record(" Somehow the above file has been corrupted.");
      ctx.console->write_record(" Check that space exists on the hard disk and rerun");
      ctx.console->write_record(" the case.");
    }
    log_line(ctx, " Error! Unable to read CPT file " + s);
    log_line(ctx, "Abnormal ending of program TORVALE.");
    if (ctx.console) ctx.console->write_record(" Abnormal ending of program TORVALE.");
    stop();
  };
  if (!ctx.dirblock) corrupted();
  // Lines still in the writer's buffer would otherwise be missed by the second reader on the same
  // path.
  ctx.dirblock->flush();
  TextReader scratch(ctx.dirblock->path());
  if (!scratch.is_open()) corrupted();

  auto copy = [&](const std::string& raw, bool first) {
    const std::string line = pad(raw, 74);
    files.act->write_line(ff::write_records(directory_line, {ff::Item(line), ff::Item("$")}).at(0));
    if (cpt) {
      std::string c = line;
      // Only the first directory line has its file name changed; both suffixes have four
      // characters, so the line stays 74 columns.
      if (first) {
        const auto at = c.find(".act");
        if (at != std::string::npos) c.replace(at, 4, ".cpt");
      }
      files.cpt->write_line(c);
    }
  };

  bool found = false;
  for (int n = 1; n <= kMaxDirLines; ++n) {
    auto line = scratch.next();
    if (!line) corrupted();
    copy(*line, n == 1);
    if (line->compare(0, 13, "END DIRECTORY") == 0) {
      found = true;
      break;
    }
  }
  if (!found) corrupted();
  auto counts = scratch.next();
  if (!counts) corrupted();
  copy(*counts, false);
  long long nTitle = 0;
  try {
    nTitle = ff::read_int_field(pad(*counts, 3));
  } catch (const ff::FormatError&) {
    corrupted();
  }
  if (nTitle < 0 || nTitle > 9) corrupted();
  // At least two records follow the counts even with no titles, so the intake record that ACTHDR
  // reads at k + 3 exists.
  for (long long k = 0; k < nTitle + 2; ++k) {
    auto line = scratch.next();
    if (!line) corrupted();
    copy(*line, false);
  }
}

// ---------------------------------------------------------------- ACTHDR

void ACTHDR(RunContext& ctx, const ModelState& model, const std::string& stem, const std::string& Ltext,
            const ActHeader& h, ActFiles& files) {
  const std::string s = rtrim(stem);
  auto unreadable = [&]() {
    if (ctx.console) ctx.console->write_record(" Error! Unable to read ACT file " + s);
    log_line(ctx, " Error! Unable to read ACT file " + s);
    log_line(ctx, "Abnormal ending of program TORVALE.");
    if (ctx.console) ctx.console->write_record(" Abnormal ending of program TORVALE.");
    stop();
  };
  int L = 0;
  try {
    L = static_cast<int>(ff::read_int_field(Ltext));
  } catch (const ff::FormatError&) {
    unreadable();
  }
  // The writers must be closed first, so that all lines are in the files when these are read and
  // changed by record.
  files.close();
  RecordFile act, cpt;
  if (!act.open(files.act_temp, RecordFile::Mode::update, L)) unreadable();
  if (files.with_cpt && !cpt.open(files.cpt_temp, RecordFile::Mode::update, 74)) unreadable();

  // As far as DIRCOPY copies.
  int k = 0;
  for (int n = 1; n <= kMaxDirLines; ++n) {
    auto rec = act.read(n);
    if (!rec) break;
    if (rec->compare(0, 13, "END DIRECTORY") == 0) {
      k = n;
      break;
    }
  }
  if (k == 0) unreadable();

  auto counts = act.read(k + 1);
  auto intake = act.read(k + 3);
  if (!counts || !intake) unreadable();
  const std::string c = pad(*counts, 23);
  long long nTitle = 0;
  try {
    nTitle = ff::read_int_field(c.substr(0, 3));
  } catch (const ff::FormatError&) {
    unreadable();
  }
  // Widths 3 + 3 + 3 + 5 + 7 and one blank put this letter in column 23, index 22; the pad to 23
  // makes the index valid on a short record.
  const char InMode = c[22];
  const std::string crec =
      ff::fmt("(3I3,I5,I7,1X,A1)", static_cast<int>(nTitle), h.nSOrg, h.nNuc, h.NumTim, h.ExpAge, InMode);
  auto rewrite = [&](RecordFile& f, std::int64_t n, const std::string& text, const std::string& name) {
    // Flushing here makes a failed write show up while errno still tells the reason.
    if (!f.write(n, text) || !f.flush())
      fatal(ctx, {" **** FATAL ERROR in program TORVALE: the file " + name + " cannot be written:",
                  "      " + write_error_reason(errno) + " ****"});
  };
  rewrite(act, k + 1, act_record(crec, L), s + ".act");
  // The compartment file's readers take its value columns from the second count: the
  // compartments, "Error %" being the last column.
  const std::string ccrec =
      ff::fmt("(3I3,I5,I7,1X,A1)", static_cast<int>(nTitle), h.ncomp, h.nNuc, h.NumTim, h.ExpAge, InMode);
  if (files.with_cpt) rewrite(cpt, k + 1, act_record(ccrec, 74), s + ".cpt");

  const std::string in = pad(*intake, 19);
  const std::string nuc = in.substr(0, 7), hl = in.substr(8, 8), unit = in.substr(17, 2);
  std::string irec;
  // The letter sets how much follows the first 19 columns: nothing for j, one 8-column number for
  // g (27 columns), two numbers and two letters for h (39). Another letter leaves the text as
  // read.
  if (InMode == 'j') {
    irec = ff::fmt("(A7,1X,A8,1X,A2)", nuc, hl, unit);
  } else if (InMode == 'g') {
    irec = ff::fmt("(A7,1X,A8,1X,A2,1PE8.1)", nuc, hl, unit, f1_at_age(model, h.ExpAge));
  } else if (InMode == 'h') {
    const char ex = static_cast<char>(std::toupper(static_cast<unsigned char>(h.Exposure)));
    irec = ff::fmt("(A7,1X,A8,1X,A2,1P2E8.1,2(1X,A1))", nuc, hl, unit, f1_at_age(model, h.ExpAge), h.AMAD, h.LungCls,
                   ex);
  } else {
    irec = in;
  }
  rewrite(act, k + 3, act_record(irec, L), s + ".act");
  if (files.with_cpt) rewrite(cpt, k + 3, act_record(irec, 74), s + ".cpt");
  act.close();
  cpt.close();
}

}  // namespace qiro::torvale
