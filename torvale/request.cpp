/*
 * Writes the request file record by record in a fixed order: index path, title, nuclides, dose
 * quantity, age groups, source regions and target regions. The sources come from the model, so
 * COMPRAKE must have filled csour before VORREQ runs. The targets come from the standard names
 * file, filtered by intake mode and lung model. The file is built as a pending output and closed
 * when complete; publishing is left to the owner of run_outputs if one is passed.
 */
#include "torvale/request.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "platform/textfile.h"
#include "torvale/decay_access.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

// The name without its leading and trailing blanks, lower-cased.
std::string lower_trim(const std::string& s) {
  const std::string t = rtrim(s);
  const auto b = t.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : lower(t.substr(b));
}

// Only the name is lower-cased, so the entries of the list must be written in lower case to match.
bool in_list(const std::string& name, std::initializer_list<const char*> list) {
  const std::string key = lower_trim(name);
  for (const char* n : list)
    if (key == n) return true;
  return false;
}

// Data record: the name and "|" in column 25.
std::string data_record(const std::string& name) { return request_record(pad(name, 24) + "|"); }

}  // namespace

std::string request_record(const std::string& text) { return marked(text, kRequestWidth, '.'); }

std::vector<std::string> age_group_records(int age) {
  std::vector<std::string> out;
  // Each limit is the next group's age in days (365 per year), so an age between two groups keeps
  // the lower one as well as the higher ones. An age of 400 days gives Age 1, 5, 10, 15 and Adult;
  // 1825 days starts at Age 5. The adult record is written for every case.
  if (age < 365) out.push_back("Newborn                 |");
  if (age < 1825) out.push_back("Age 1                   |");
  if (age < 3650) out.push_back("Age 5                   |");
  if (age < 5475) out.push_back("Age 10                  |");
  if (age < 7300) out.push_back("Age 15                  |");
  out.push_back("Adult Male              |");
  return out;
}

void check_index_path(RunContext& ctx, const std::string& IndexPath) {
  // Trailing blanks do not count, and a path of exactly 64 characters still fits.
  if (rtrim(IndexPath).size() <= kIndexPathWidth) return;
  fatal(ctx, {" **** FATAL ERROR in subr. VORREQ: the path of the decay data index file has more than 64",
              "      characters and does not fit the request file: " + rtrim(IndexPath),
              "      install the tree in a folder with a shorter path ****"});
}

void VORREQ(RunContext& ctx, const Chain& chain, const ModelState& model, const std::string& banner,
            const std::string& case_stem, char dose, int youngest_age, char LungModel, char InMode,
            PendingOutputs* run_outputs) {
  // The check comes before the file is created, because pad to the fixed width could not hold a
  // longer path.
  check_index_path(ctx, chain.IndexPath);
  const std::string name = rtrim(case_stem) + ".req";
  PendingOutputs own;
  // Without a set from the caller a local one takes the file, and only that one is published
  // below.
  PendingOutputs& out = run_outputs ? *run_outputs : own;
  TextWriter* opened = nullptr;
  try {
    opened = &out.create(name);
  } catch (const WriteError& e) {
    fatal(ctx, {" **** FATAL ERROR in subr. VORREQ: cannot create the file " + name + ":", "      " + e.reason + " ****"});
  }
  TextWriter& req = *opened;
  auto put = [&](const std::string& text) { req.write_line(request_record(text)); };

  put("This is user request file " + pad(case_stem, 8) + ".REQ");
  put(pad(chain.IndexPath, kIndexPathWidth));
  put("TITLE                   | Delimiter TITLE");
  put(pad(banner, 69));
  put("END TITLE               | Delimiter END TITLE");
  put("NUCLIDES                | Delimiter NUCLIDES");
  // Seven columns of name and 17 blanks put the "|" in column 25, where data_record puts it too.
  for (int m = 1; m <= chain.nspec; ++m) put(pad(chain.name[m], 7) + std::string(17, ' ') + "|");
  put("END NUCLIDES            | Delimiter END NUCLIDES");
  // Every letter other than 'a' selects the equivalent dose.
  if (dose == 'a') {
    put("ABSORBED DOSE           |");
    put("LOW-HI LET              | Table type");
  } else {
    put("EQUIVALENT DOSE         |");
    put("TOTAL ONLY              | Table type");
  }
  put("AGE GROUPS              | Delimeter AGE GROUPS");
  for (const auto& r : age_group_records(youngest_age)) put(r);
  put("END AGE GROUPS          | Delimeter END AGE GROUPS");
  put("SOURCE REGIONS          | Delimeter SOURCE REGIONS");
  for (int s = 1; s <= model.nSOrg; ++s) req.write_line(data_record(pad(model.csour[s], 8)));
  put("END SOURCE REGIONS      | Delimeter END SOUR");
  put("TARGET REGIONS          | Delimeter TARGET REGIONS");

  const std::string path = locate_model_file(ctx, "stdnames.txt", "", "ini ", "", false);
  TextReader std_names(rtrim(path));
  auto fail = [&](const std::string& line) { fatal(ctx, {" " + line}); };
  if (!std_names.is_open()) fail("Error in routine VORREQ reading STDNAMES.TXT file.");
  // The first line is passed over as a heading. The end of the source names must then come within
  // the next 100 lines, or the run stops.
  if (!std_names.next()) fail("Error in routine VORREQ reading STDNAMES.TXT file.");
  bool end_sour = false;
  for (int n = 0; n < 100; ++n) {
    auto line = std_names.next();
    if (!line) break;
    // Padding to eight columns lets a shorter line be compared without a length check.
    if (pad(*line, 8) == "END SOUR") {
      end_sour = true;
      break;
    }
  }
  if (!end_sour) fail("Error in routine VORREQ reading STDNAMES.TXT file.");
  // One line stands between the end of the sources and the first target, and it is skipped.
  if (!std_names.next()) fail(" Error; VORREQ reading targets in STDNAME.TXT.");
  for (;;) {
    auto line = std_names.next();
    if (!line) fail(" Error; VORREQ reading targets in STDNAME.TXT.");
    // The name is in columns 1-8 and the flag in column 10; padding to 10 keeps l[9] within the
    // string on short lines. The end marker is tested before the flag because it would otherwise
    // be skipped as an unflagged name.
    const std::string l = pad(*line, 10);
    const std::string tname = l.substr(0, 8);
    if (tname == "END TARG") break;
    if (l[9] != 'y' || tname == "Reserved") continue;
    bool drop = false;
    // Under mode 'h' the lung model decides which names are left out: 'a' drops the detailed list,
    // 'b' and 'c' the "lung_" one, and other letters drop nothing. Modes 'g' and 'j' drop the
    // second list whatever the lung model is. With 'h' and 'a', a line "ET1-bas  y" is flagged but
    // still left out, since in_list ignores case. Any other mode stops the run at the first
    // flagged target.
    if (InMode == 'h') {
      if (LungModel == 'a')
        drop = in_list(tname, {"et1-bas", "et2-bas", "ln-et", "bbi-bas", "bbi-sec", "bbe-sec", "ai", "ln-th"});
      else if (LungModel == 'b' || LungModel == 'c')
        drop = in_list(tname, {"lung_np", "lung_tb", "lung_p", "lng_tiss"});
    } else if (InMode == 'g' || InMode == 'j') {
      drop = in_list(tname, {"lung_np", "lung_tb", "lung_p", "lng_tiss"});
    } else {
      fail("Error: intake mode not defined.");
    }
    if (!drop) req.write_line(data_record(tname));
  }
  put("END TARGET REGIONS      | Delimeter END TARG");
  // The file is closed before it is published, so that what appears under its name is complete.
  out.close(name);
  if (!run_outputs) own.publish();
  std_names.close();

  const std::string report_line = "VESTIN request file written: " + pad(name, 12);
  if (ctx.log && ctx.log->is_open()) ctx.log->write_line(report_line);
  if (!ctx.batch && ctx.console) {
    ctx.console->write_record(" ");
    ctx.console->write_record("     " + report_line);
    ctx.console->write_record(" ");
  }
}

}  // namespace qiro::torvale
