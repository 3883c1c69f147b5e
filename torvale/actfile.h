// The activity file (.ACT) and the compartment activity file (.CPT) of one age at intake.
// The .ACT is a fixed-record text file: every record is L columns, L = 17 + 11 (nSOrg + 1)
// but at least 74, and a record shorter by nature carries "$" in column L, so the dose-rate
// program can read it by record number. The .CPT has the same head in 74-column records; its
// counts record gives the number of compartments where the .ACT gives the source regions, since
// its readers take the value columns (the compartments and "Error %") from that count.
//
// Both files are pending outputs of the run (temporary names in the work folder), published
// under <stem>.act / <stem>.cpt only when the whole run has succeeded, so that a run that stops
// leaves the earlier files as they were and no activity file for a later program to take as a
// result. Every value written must be a finite number.
#pragma once
#include <string>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/pending_outputs.h"
#include "platform/textfile.h"
#include "support/limits.h"
#include "torvale/biomodel.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/kinsolv.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

constexpr int kCptFieldsPerLine = 60;

// Record length of the activity file for nSOrg source regions.
int act_record_length(int nSOrg);
// The directory-line format "(a74, T" + L (I4) + ", a1)".
std::string directory_line_format(int L);
// A 74-column text with "$" in column L (columns 75..L-1 blank); at L = 74 the "$"
// replaces column 74.
std::string act_record(const std::string& text74, int L);

// The two files of one age while they are written. Implements the rows that KINSOLV hands on.
class ActFiles : public ActivitySink {
 public:
  // Starts <stem>.act (and <stem>.cpt when cpt) as pending outputs of the run (or of this
  // object alone when no run's outputs are given). Stops the run when a file cannot be created.
  void create(RunContext& ctx, PendingOutputs& run_outputs, const std::string& stem, int L, bool cpt, int age = 0);
  void create(RunContext& ctx, const std::string& stem, int L, bool cpt, int age = 0);

  void cpt_heading(const std::vector<std::string>& compartments) override;
  void act_heading(const std::vector<std::string>& columns) override;
  void cpt_row(const std::string& member, double t, const std::vector<double>& contents,
               double error_percent) override;
  void act_row(const std::string& member, double t, const std::vector<double>& values) override;

  // Closes both files (ACTHDR reopens them by record).
  void close();
  // Gives the files of an object of its own their final names (a run publishes its outputs).
  bool publish();
  // Removes the temporary files (a run that stops).
  void discard();

  TextWriter* act = nullptr;
  TextWriter* cpt = nullptr;
  std::string stem;
  std::string act_temp, cpt_temp;  // temporary names
  int L = 74;
  bool with_cpt = false;
  int age = 0;  // age at intake (d), for messages

 private:
  // Fields of 11 columns, 60 to a line after the leading fields.
  void write_wide(const std::string& lead, const std::vector<std::string>& fields);
  // Stops the run unless every value is a finite number; names the member, column and time.
  void check_finite(const std::string& member, double t, const std::vector<double>& values,
                    const std::vector<std::string>& names, const std::string& file) const;
  RunContext* ctx_ = nullptr;
  PendingOutputs own_;
  PendingOutputs* out_ = &own_;
  std::vector<std::string> act_columns_, cpt_columns_;
  ff::Format value_format_{"(1PE11.4)"};
  ff::Format time_format_{"(1PE10.3)"};
};

// Copies the directory block and the header records of the scratch directory file into the
// open files of an age. dirfmt: the directory-line format "(a74, T" + L + ", a1)".
void DIRCOPY(RunContext& ctx, const std::string& dirfmt, const std::string& stem, bool cpt, ActFiles& files);

// Per-age values that ACTHDR writes into the counts and intake records.
struct ActHeader {
  int nSOrg = 0;
  int ncomp = 0;  // compartments: the .CPT counts record gives its value columns less one
  int nNuc = 0;
  int NumTim = 0;
  int ExpAge = 0;
  float AMAD = 0.0f;
  char LungCls = ' ';
  char Exposure = ' ';
};

// Closes the files of the age, reopens them by record and rewrites the counts and intake records.
void ACTHDR(RunContext& ctx, const ModelState& model, const std::string& stem, const std::string& Ltext,
            const ActHeader& h, ActFiles& files);

}  // namespace qiro::torvale
