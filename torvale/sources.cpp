/*
 * Turns the compartment list into source regions and gives each region a mass at the six standard
 * ages. STDNAM has to run first, because COMPRAKE takes the spelling and flag of each region from
 * the list it leaves in the model. COMPRAKE appends the sinks, builds csour and srcmap, and then
 * calls READMS, which finds the masses by those spellings. A region that the standard names do not
 * hold ends the run.
 */
#include "torvale/sources.h"

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "support/regmass.h"
#include "support/stdnames.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

[[noreturn]] void stdnam_fatal(RunContext& ctx, const std::string& second) {
  const std::vector<std::string> lines{" Error in routine STDNAM while reading the standard names file.", second,
                                       " Please check the file STDNAMES.TXT file in the MIS directory.",
                                       " Restore file from the distribution disk.", " TORVALE execution is terminated."};
  fatal(ctx, lines);
}

// The lines to the log and then to the console, the closing line to the console and then to the
// log, and the run ends.
[[noreturn]] void source_fatal(RunContext& ctx, const std::vector<std::string>& msg, const std::string& closing) {
  for (const auto& l : msg) log_line(ctx, l);
  for (const auto& l : msg) console_line(ctx, l);
  console_line(ctx, closing);
  log_line(ctx, closing);
  stop();
}

// Source regions of one compartment.
std::vector<std::string> regions_of(const std::string& name) {
  // These names come first because the suffix rule below would turn each of them into plain
  // "lng_cont". Some feed two regions, so one compartment can stand in two lists.
  if (name == "lng_cont_a" || name == "lng_cont_b") return {"np_cont"};
  if (name == "lng_cont_c" || name == "lng_cont_d") return {"tb_cont", "lng_cont"};
  if (name == "lng_cont_e" || name == "lng_cont_f" || name == "lng_cont_g" || name == "lng_cont_h")
    return {"p_cont", "lng_cont"};
  if (name == "lng_cont_i" || name == "lng_cont_j") return {"ln_lung", "lng_cont"};
  // The sinks have no region, so they are compartments of the model but never sources.
  if (name == "feces" || name == "excreta" || name == "urine") return {};
  size_t L = name.size();
  // A closing "_" with one character is a subdivision mark and is dropped, so "liver_1" and
  // "liver_2" both give "liver". The rest is cut to the eight columns of a region name.
  if (L >= 2 && name[L - 2] == '_') L -= 2;
  return {name.substr(0, std::min<size_t>(L, 8))};
}

int find_source(const ModelState& model, const std::string& name) {
  // Case is ignored, so a region is found both before and after COMPRAKE gives it the standard
  // spelling; 0 means absent.
  for (int s = 1; s <= model.nSOrg; ++s)
    if (lower(rtrim(model.csour[s])) == lower(rtrim(name))) return s;
  return 0;
}

bool bone_kind(const std::string& region, const char* kind) {
  // The first two characters are skipped, so "C_Bone-S" and "T_Bone-S" both match "Bone-S". The
  // length test comes first because compare throws when its start lies beyond the end of the
  // string.
  return region.size() >= 8 && region.compare(2, 6, kind) == 0;
}

struct MassFile {
  const char* key;
  const char* label;
};
// Row 0 is a filler, so that row j belongs to standard age j; the order must agree with the
// columns of the mass table in READMS.
constexpr MassFile kMassFiles[kStdAges + 1] = {{"", ""},
                                               {"RegMass.a00", "Age 0 mass file rd by READMS  was:"},
                                               {"RegMass.a01", "Age 1 mass file rd by READMS  was:"},
                                               {"RegMass.a05", "Age 5 mass file rd by READMS  was:"},
                                               {"RegMass.a10", "Age 10 mass file rd by READMS was:"},
                                               {"RegMass.a15", "Age 15 mass file rd by READMS was:"},
                                               {"RegMass.am", "Adult mass file rd by READMS  was:"}};

}  // namespace

void STDNAM(RunContext& ctx, ModelState& model) {
  // 1. Locate the standard names file (no directory line).
  const std::string path = locate_model_file(ctx, "stdnames.txt", "", "ini ", "", false);
  StdNamesRules rules = torvale_std_rules();
  // Only the source names are kept here; VORREQ goes through the targets itself.
  rules.read_targets = false;
  rules.read_ages = false;
  StdNames names;
  try {
    names = read_std_names(path, rules);
  } catch (const StdNamesError&) {
    stdnam_fatal(ctx, " EOF encountered prior to finding the end of the source names.");
  }
  // 2. Every name but "Reserved", with its flag.
  StdSources& std_list = model.stdsrc;
  // The list is emptied first, so a repeated call does not append to the old names.
  std_list = StdSources{};
  for (const auto& e : names.sources) {
    // Every name that begins with "Reserved" is left out and takes no place in the list.
    if (e.name.substr(0, 8) == "Reserved") continue;
    if (std_list.count >= kMaxModelSources)
      stdnam_fatal(ctx, " More than" + ff::fmt("(I3)", kMaxModelSources) + " source names before the end of the source names.");
    ++std_list.count;
    std_list.name[std_list.count] = rtrim(e.name);
    std_list.StdFlag[std_list.count] = e.flag == 'y' ? 1 : 0;
  }
}

void COMPRAKE(RunContext& ctx, ModelState& model, const Chain&) {
  // 1. A full list has no room left for the sinks.
  if (model.ncomp == kMaxComp) return;
  // 2. The parked sinks join the model last, in the order excreta, feces, urine.
  for (int slot : {kSlotExcreta, kSlotFeces, kSlotUrine}) {
    // The name is copied and its slot cleared before the append, because the new place can be the
    // same slot: after 87 compartments the first sink goes to 88, which is kSlotExcreta itself.
    // After 40 compartments the three sinks become 41, 42 and 43. An empty slot leaves no gap.
    const std::string name = model.compnam[slot];
    if (rtrim(name).empty()) continue;
    model.compnam[slot].clear();
    model.compnam[++model.ncomp] = name;
  }
  // 3. Trace of the compartments.
  if (ctx.trace) {
    trace(ctx, "In COMPRAKE:" + ff::fmt("(I3)", model.ncomp) + " compartments:");
    std::string line;
    for (int i = 1; i <= model.ncomp; ++i) {
      line += ff::fmt("(I3,1X,A10)", i, pad(model.compnam[i], 10));
      // Five compartments go on a line and the last line is written even when short: 12
      // compartments give lines of 5, 5 and 2.
      if (i % 5 == 0 || i == model.ncomp) {
        trace(ctx, line);
        line.clear();
      }
    }
  }
  // 4. Map every compartment to its source regions.
  model.nSOrg = 0;
  auto& map = model.srcmap;
  // The lists and counts below only grow, so they must start from an empty map.
  map = SourceMap{};
  for (int i = 1; i <= model.ncomp; ++i) {
    for (const auto& region : regions_of(rtrim(model.compnam[i]))) {
      // Compartments of one region share its entry: if "liver_1" is number 4 and "liver_2" number
      // 9, the list for "liver" is 4, 9. A new region is numbered in order of first appearance.
      int s = find_source(model, region);
      if (s == 0) {
        if (model.nSOrg >= kMaxModelSources)
          fatal(ctx, {" **** FATAL ERROR in subr. COMPRAKE: more than" + ff::fmt("(I3)", kMaxModelSources) +
                      " source regions ****"});
        s = ++model.nSOrg;
        model.csour[s] = region;
      }
      map.comps[s].push_back(i);
    }
  }
  // 5. Heading of the source list in the case log.
  log_line(ctx, " " + std::string(" Number of source organs =") + ff::fmt("(I3)", model.nSOrg));
  log_line(ctx, " " + std::string(75, '-'));
  log_line(ctx, " Source      Biokinetic Compartments ");
  // 6. Each region with its compartments, spelled as the standard names file spells it.
  for (int s = 1; s <= model.nSOrg; ++s) {
    // One blank, eight columns of name and " <- " make 13 columns, which is the indent of the
    // continuation lines.
    std::string line = " " + pad(model.csour[s], 8) + " <- ";
    int on_line = 0;
    for (int i : map.comps[s]) {
      // The line is broken before the ninth name, not after the eighth, so a region with exactly
      // eight compartments gets no empty second line.
      if (on_line == 8) {
        log_line(ctx, line);
        line = std::string(13, ' ');
        on_line = 0;
      }
      line += pad(model.compnam[i], 10) + " ";
      ++on_line;
    }
    log_line(ctx, line);
    int std_index = 0;
    for (int k = 1; k <= model.stdsrc.count && std_index == 0; ++k)
      if (lower(model.stdsrc.name[k]) == lower(rtrim(model.csour[s]))) std_index = k;
    if (std_index == 0) {
      const std::vector<std::string> msg{" The source region " + pad(model.csour[s], 8) +
                                             " is not in STDNAME.TXT file.",
                                         " Check the biokinetic data files for possible errors."};
      source_fatal(ctx, msg, " TORVALE execution is terminated.");
    }
    // READMS compares names with case, so the standard spelling must be in place before it is
    // called. The flagged indices collected here decide which masses it takes off "Other".
    model.csour[s] = model.stdsrc.name[std_index];
    if (model.stdsrc.StdFlag[std_index] == 1) map.flagged[++map.nflag] = s;
  }
  // 7. Masses.
  log_line(ctx, " " + std::string(75, '-'));
  READMS(ctx, model);
}

void READMS(RunContext& ctx, ModelState& model) {
  auto& map = model.srcmap;
  // 1. The source block of each standard age.
  for (int j = 1; j <= kStdAges; ++j) {
    const std::string path = locate_model_file(ctx, kMassFiles[j].key, "", "ini", kMassFiles[j].label, true);
    // These are reset for each age but depend only on the region names, so every pass ends with
    // the same two values and step 3 can use those of the last one.
    map.BoneSurf = map.BoneVolm = false;
    // Both values are sums built up over the rows and must start at zero for each age.
    map.BoneVol[j] = 0.0f;
    map.FlagSum[j] = 0.0f;
    RegMass rm;
    try {
      rm = read_source_masses(path);
    } catch (const RegMassError& e) {
      using Kind = RegMassError::Kind;
      // A file that ends before any source row was read is reported like one without the starting
      // delimiter. Later failures go through read_error with their line.
      if (e.kind == Kind::no_source_block || (e.kind == Kind::end_of_file && e.read.sources.rows.empty())) {
        const std::vector<std::string> msg{" An error was encountered in routine READMS",
                                           " The starting delimiter for the list of source regions was not found",
                                           " in the first 100 lines in file " + pad(kMassFiles[j].key, 12) + ".",
                                           " Check this file and restore from distribution disk ifit has been corrupted."};
        source_fatal(ctx, msg, " TORVALE run is terminated.");
      }
      read_error(ctx, "READMS", path, e.line,
                 e.kind == Kind::bad_number ? "a mass cannot be read" : "end of file before \"END S MA\"");
    }
    for (const auto& row : rm.sources.rows) {
      const std::string name = rtrim(row.name);
      const float mass = static_cast<float>(row.mass);
      // The bone volume is summed from the file whether or not the model has these regions,
      // because step 3 needs it when it has only bone surfaces.
      if (name == "C_Bone-V" || name == "T_Bone-V") map.BoneVol[j] += mass;
      if (name == "Ht_Cont") map.HtCont[j] = mass;
      if (name == "Body_Tis") map.BodyTis[j] = mass;
      for (int s = 1; s <= model.nSOrg; ++s) {
        if (rtrim(model.csour[s]) != name) continue;
        map.mass[s][j] = mass;
        // A region is flagged at most once, so its mass enters the sum once.
        for (int q = 1; q <= map.nflag; ++q)
          if (map.flagged[q] == s) map.FlagSum[j] += mass;
      }
    }
    for (int s = 1; s <= model.nSOrg; ++s) {
      const std::string region = pad(model.csour[s], 8);
      if (bone_kind(region, "Bone-S")) map.BoneSurf = true;
      if (bone_kind(region, "Bone-V")) map.BoneVolm = true;
    }
  }
  // 2. Table head.
  log_line(ctx, " Source" + std::string(14, ' ') + "Masses (kg) for reference age");
  log_line(ctx, " Region    Newborn   1-y      5-y      10-y     15-y     Adult");
  // 3. "Other": the body tissue less the heart contents and the flagged regions.
  const int other = find_source(model, "Other");
  if (other > 0) {
    for (int j = 1; j <= kStdAges; ++j) {
      // With 70 kg of body tissue, 0.5 of heart contents and 10 of flagged regions, "Other" gets
      // 59.5. If the model has bone surfaces but no bone volume, the volume mass has not come in
      // through FlagSum and is taken off here; 5 kg of it leaves 54.5. The result replaces a mass
      // that the file may have given for "Other".
      float m = map.BodyTis[j] - map.HtCont[j] - map.FlagSum[j];
      if (map.BoneSurf && !map.BoneVolm) m -= map.BoneVol[j];
      map.mass[other][j] = m;
    }
  }
  // 4. One line per region.
  for (int s = 1; s <= model.nSOrg; ++s) {
    const auto& v = map.mass[s];
    // The six values follow the order of kMassFiles, newborn to adult, nine columns each under the
    // heading above.
    log_line(ctx, " " + ff::fmt("(A8,1P,6E9.2)", pad(model.csour[s], 8), v[1], v[2], v[3], v[4], v[5], v[6]));
  }
}

}  // namespace qiro::torvale
