/*
 * Settles which SEE files a run reads and turns their headers into the run's tables. SeeNames
 * derives the dose and table letters, builds the file names from them and probes each file; CkSEE
 * then reads the headers, so SeeNames must come first. The first header fills the ages, regions,
 * masses and page layout in State, and the later ones are compared with it. Header copies are
 * appended to the dose-rate files along the way, and the radiation flags of all nuclides finally
 * decide the row letters and the LET class.
 */
#include "gundra/cksee.h"

#include <vector>

#include "gundra/actnames.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/banner.h"
#include "support/ini.h"
#include "support/seeread.h"

namespace qiro::gundra {
namespace {

// Caps the header counts at what State can hold. The limit of six ages also keeps slot() in range:
// with seven groups the first would land in slot 0.
seefile::Limits limits() {
  seefile::Limits l;
  l.max_before_anchor = 60;
  l.max_ages = 6;
  l.max_sources = kMaxSources;
  l.max_targets = kMaxTargets;
  return l;
}

// Picks the message by the kind of fault; a kind other than too_large and no_anchor is reported as
// a missing or unreadable record. Each path ends in fatal, so control does not come back to
// see_header.
[[noreturn]] void header_fault(State& st, int n, const seefile::SeeError& e) {
  const std::string name = rtrim(st.SeeFile[n]);
  const int record = static_cast<int>(e.record);
  if (e.kind == seefile::SeeError::Kind::too_large)
    fatal(st, ff::fmt("(/,' **** FATAL ERROR in header of SEE file ',A,': too many ',A,',',/,6X,'more than GUNDRA "
                      "can hold (record',I5,'). ****')",
                      name, e.count, record));
  if (e.kind == seefile::SeeError::Kind::no_anchor)
    fatal(st, " **** FATAL ERROR in header of SEE file " + name +
                  ": the record \"File with standard names\"\n      was not found. ****");
  fatal(st, ff::fmt("(/,' **** FATAL ERROR in header of SEE file ',A,': record',I5,/,6X,'is missing or could not be "
                    "read. ****')",
                    name, record));
}

// The header of SEE file n; a fault ends the run with its message.
seefile::Header see_header(State& st, int n) {
  try {
    return seefile::read_header(st.SeeFile[n], limits());
  } catch (const seefile::SeeError& e) {
    header_fault(st, n, e);
  }
}

// The header copy of a SEE file for the dose-rate files; with_ages adds the age-group and
// title records (first SEE file only).
std::vector<std::string> header_copy(const State& st, int n, const seefile::Header& h, bool with_ages) {
  std::vector<std::string> copy;
  copy.push_back(pad("... Following info is from file " + pad(st.SeeFile[n], 12) + ":", 80));
  for (const auto& l : h.provenance) copy.push_back(l);
  if (with_ages) {
    // The count is written anew in column 1 and the rest of the original record follows, 80
    // columns in all. substr(1) needs a record of at least one character.
    copy.push_back(ff::fmt("(I1,A79)", h.nAge, h.ageCountLine.substr(1)));
    for (const auto& l : h.ageFileLines) copy.push_back(l);
    copy.push_back(ff::fmt("(I1,A79)", h.nTitle, h.titleCountLine.substr(1)));
    for (const auto& l : h.titleLines) copy.push_back(l);
  }
  for (const auto& l : h.decayLines) copy.push_back(l);
  copy.push_back(pad("... End of info from file " + pad(st.SeeFile[n], 12), 80));
  return copy;
}

// Each call reopens the temporary files to append, so the blocks stand in the order of the calls:
// SEE file 1 first, then file 2 and so on.
void append_to_drt_files(State& st, const std::vector<std::string>& copy) {
  for (int k = 1; k <= st.nAct; ++k) {
    TextWriter w(st.DrtTemp[k], TextWriter::Mode::append_existing);
    for (const auto& l : copy) w.write_line(l);
  }
}

void set_flags(State& st, int n, const seefile::Header& h) {
  // Lower case lets let_classes test for 'y' alone. The flags must hold at least six characters,
  // as f[5] is read.
  const std::string f = lower(std::string_view(h.flags.data(), h.flags.size()));
  // Photons and electrons have two flag characters each, and a 'y' in either counts: "nyynyn"
  // gives PhotonFlag y, ElecFlag y, AlphaFlag y and SFFlag n.
  st.PhotonFlag[n] = f[1] == 'y' ? 'y' : f[0];
  st.ElecFlag[n] = f[3] == 'y' ? 'y' : f[2];
  st.AlphaFlag[n] = f[4];
  st.SFFlag[n] = f[5];
}

// Slot of the i-th age group (1-based) of a file of nAge groups.
int slot(int i, int nAge) { return i + 6 - nAge; }

// Source (or target) names and masses of a further SEE file against the first; returns the
// number of messages written.
int CompareRegions(State& st, const seefile::Header& h, bool source, const std::string& name,
                   const std::string& name1) {
  const std::vector<seefile::Region>& mine = source ? h.sources : h.targets;
  const int count = source ? st.nSeeSrc : st.nTgt;
  const char* format = source
                           ? "(/,' **** FATAL ERROR in header of SEE file ',A,': source organ \"',A8,'\"',/,6X,'did not "
                             "match corresponding source organ \"',A8,'\"',/,6X,'of first SEE file, ',A,'.',/,6X,"
                             "'Program will continue reading to find more errors. ****')"
                           : "(/,' **** FATAL ERROR in header of SEE file ',A,': target organ \"',A8,'\"',/,6X,'did not "
                             "match corresponding target organ \"',A8,'\"',/,6X,'of first SEE file, ',A,'.',/,6X,"
                             "'Program will continue reading to find more errors. ****')";
  // Stands in for a region past the end of this file's list, so that a short list compares as a
  // blank name with no masses instead of being read out of range. Regions beyond the first file's
  // count are not visited; the caller compares the counts themselves.
  const seefile::Region empty{std::string(8, ' '), {}};
  int errors = 0;
  for (int s = 1; s <= count; ++s) {
    const std::string& first = source ? st.SeeSrc[s] : st.TgtName[s];
    const seefile::Region& r = s <= static_cast<int>(mine.size()) ? mine[s - 1] : empty;
    if (r.name != first) {
      ++errors;
      both(st, ff::fmt(format, name, r.name, first, name1));
    }
    for (int i = 1; i <= st.nSeeAge; ++i) {
      const int g = slot(i, st.nSeeAge);
      // Both files align their ages at the adult end. If the first has six groups and this one
      // four, slot 3 gives ii = 3 - 6 + 4 = 1, this file's first group, while slots 1 and 2 give
      // values below 1 and compare as mass 0.
      const int ii = g - 6 + h.nAge;  // the same age slot in this file
      const float m = ii >= 1 && ii <= static_cast<int>(r.masses.size()) ? r.masses[ii - 1] : 0.0f;
      // The comparison is exact, with no tolerance for rounding, and there is one message for each
      // age that differs.
      if (m != (source ? st.SrcMass[s][g] : st.TgtMass[s][g])) {
        ++errors;
        both(st, ff::fmt("(/,' **** FATAL ERROR in header of SEE file ',A,':  it did not match',/,6X,'header of first "
                         "SEE file, ',A,'.',/,6X,'Look at masses of ',A,' organs.',/,6X,'Program will continue "
                         "reading to find more errors. ****')",
                         name, name1, source ? "source" : "target"));
      }
    }
  }
  return errors;
}

}  // namespace

void SeeNames(State& st) {
  // 1, 2. Dose and table letters.
  if (st.MenuFlag == 0) {
    if (!st.DoseAsked) AskDoseLetter(st);
  } else {
    // The text is compared as it stands, so DoseQ must already be in lower case here.
    const std::string q = rtrim(st.DoseQ);
    if (q == "equivalent dose" || q == "dose equivalent")
      st.DoseLetter = 'h';
    else if (q == "absorbed dose")
      st.DoseLetter = 'd';
    else {
      fatal(st, " **** FATAL ERROR in subr. SeeNames: dose quantity \"" + q + "\" in $StemNam.dir" +
                   "\n      is neither \"ABSORBED DOSE\" nor \"EQUIVALENT DOSE\". ****");
    }
  }
  // The table type follows from the dose letter: absorbed dose goes with the low-high LET tables,
  // equivalent dose with the total-only ones. first_see_file holds the header against both
  // letters.
  st.TableLetter = st.DoseLetter == 'd' ? 'l' : 't';
  // 3. Names.
  for (int n = 1; n <= st.nNuc; ++n) {
    const std::string& nuc = st.NucName[n];
    std::string name;
    // Only the text before the first blank counts; hyphens are dropped and at most seven
    // characters kept. "Cs-137" gives Cs137ht.see with dose letter h and Cs137dl.see with d.
    for (char c : nuc.substr(0, nuc.find(' '))) {
      if (name.size() >= 7) break;
      if (c != '-') name += c;
    }
    st.SeeFile[n] = name + st.DoseLetter + st.TableLetter + ".see";
    st.SeeLen[n] = static_cast<int>(st.SeeFile[n].size());
  }
  // 4. Existence.
  int failed = 0;
  for (int n = 1; n <= st.nNuc; ++n) {
    // The reader is opened only as a test. A failure is counted and the loop goes on, so one run
    // names every file that does not open.
    TextReader probe;
    if (!probe.open(st.SeeFile[n])) {
      ++failed;
      both(st, ff::fmt("(/,' **** FATAL ERROR: input SEE file ',A,' does not exist',/,6X,'or could not be opened "
                       "(IOStat=',I5,').',/,6X,'Program will check remaining SEE files. ****')",
                       rtrim(st.SeeFile[n]), kNoFileStatus));
      continue;
    }
    to_log(st, " SEE data read from file " + rtrim(st.SeeFile[n]));
  }
  if (failed > 0) {
    fatal(st, "\n **** One or more SEE input files do not exist or could not be opened.\n      Program is being stopped. ****");
  }
  to_log(st, " All SEE input files were opened successfully");
  // 5. Directory lines into the first dose-rate file.
  TextWriter drt(st.DrtTemp[1], TextWriter::Mode::append_existing);
  // These lines go in only after all SEE files have opened, and ahead of the header copies. drt
  // lives until SeeNames returns; CkSEE later opens the same temporary file again to append.
  LineChannel msg = channel_to(st.log), out = channel_to(drt);
  for (int n = 1; n <= st.nNuc; ++n) {
    std::string path, program = "gundra  ";
    int ival = 0;
    GetDir(st.SeeFile[n], path, msg, 1, out, *st.con, "SEE input file was: ", "dumy", program, ival);
  }
}

namespace {

// Part A: the first SEE file sets the quantity, the table type, the ages, the regions and their
// masses of the run; its header goes into every dose-rate file.
void first_see_file(State& st) {
  const seefile::Header h1 = see_header(st, 1);
  // The copy is built here but written at the very end, once the checks have passed, so a rejected
  // first header leaves no block in the dose-rate files.
  const std::vector<std::string> copy1 = header_copy(st, 1, h1, true);
  st.DoseQ = h1.doseQ;
  st.TabType = h1.tabType;
  to_log(st, " Quant = " + st.DoseQ);
  // Folded, cut and trimmed so that later tests are plain comparisons. "equivalent dose" fills all
  // 15 characters and both table types fill 10, so the cuts lose nothing of a valid value.
  st.DoseQ = rtrim(LowStr(st.DoseQ).substr(0, 15));
  st.TabType = rtrim(LowStr(st.TabType).substr(0, 10));
  // Two ways to fail: the quantity disagrees with the dose letter, or it is neither of the two
  // known ones. The table type below is tested in the same way.
  if ((st.DoseQ == "equivalent dose" && st.DoseLetter != 'h') || (st.DoseQ == "absorbed dose" && st.DoseLetter != 'd') ||
      (st.DoseQ != "equivalent dose" && st.DoseQ != "absorbed dose")) {
    fatal(st, ff::fmt("(/,' **** FATAL ERROR: dose quantity in SEE file #1 was \"',A,'\";',/,6X,'dose "
                                "quantity you asked for (single letter) was \"',A,'\"; check SEE file ****',/)",
                                st.DoseQ, std::string(1, st.DoseLetter)));
  }
  if ((st.TabType == "total only" && st.TableLetter != 't') || (st.TabType == "low-hi let" && st.TableLetter != 'l') ||
      (st.TabType != "total only" && st.TabType != "low-hi let")) {
    fatal(st, ff::fmt("(/,' **** FATAL ERROR: table type in SEE file #1 was \"',A,'\";',/,6X,'table type "
                                "you asked for (single letter) was \"',A,'\"; check SEE file ****',/)",
                                st.TabType, std::string(1, st.TableLetter)));
  }
  // From here on the nuclide name is the one in the header, no longer the one SeeFile was built
  // from.
  st.NucName[1] = pad(h1.nuclide, 7);
  set_flags(st, 1, h1);
  st.nSeeAge = h1.nAge;
  // All six slots are blanked first, since the next loop fills only the upper ones: four groups go
  // to slots 3 to 6, with the last group in slot 6.
  for (int g = 1; g <= 6; ++g) st.SeeAgeNam[g] = std::string(20, ' ');
  for (int i = 1; i <= h1.nAge; ++i) st.SeeAgeNam[slot(i, h1.nAge)] = h1.ageNames[i - 1];
  st.nSeeSrc = h1.nSrc;
  st.SrcPerPage = h1.srcPerPage;
  st.PagesPerAge = h1.pagesPerAge;
  for (int s = 1; s <= h1.nSrc; ++s) {
    st.SeeSrc[s] = h1.sources[s - 1].name;
    for (int i = 1; i <= h1.nAge; ++i) st.SrcMass[s][slot(i, h1.nAge)] = h1.sources[s - 1].masses[i - 1];
  }
  // The last page must be needed and the pages must suffice. 25 sources at 10 per page take 3
  // pages: 2 pages hold only 20, and with 4 the first three would already hold 30.
  if (st.PagesPerAge * st.SrcPerPage < st.nSeeSrc || (st.PagesPerAge - 1) * st.SrcPerPage >= st.nSeeSrc) {
    fatal(st, ff::fmt("(/,' **** FATAL ERROR in header of SEE file ',A,': ',I3,' source regions do not fill',/,6X,"
                     "I3,' pages of',I3,' source regions. ****')",
                     rtrim(st.SeeFile[1]), st.nSeeSrc, st.PagesPerAge, st.SrcPerPage));
  }
  st.nTgt = h1.nTgt;
  for (int t = 1; t <= h1.nTgt; ++t) {
    st.TgtName[t] = h1.targets[t - 1].name;
    for (int i = 1; i <= h1.nAge; ++i) st.TgtMass[t][slot(i, h1.nAge)] = h1.targets[t - 1].masses[i - 1];
  }
  st.HdrLines[1] = h1.hdrLines;
  append_to_drt_files(st, copy1);
}

// Part B: every further SEE file against the first (all differences are reported, then the run
// stops); each header is added to the dose-rate files.
void further_see_files(State& st) {
  // Counts messages, not files. A mismatch does not stop the loop, but a header that cannot be
  // read still ends the run at once in see_header.
  int errors = 0;
  const std::string name1 = rtrim(st.SeeFile[1]);
  for (int j = 2; j <= st.nNuc; ++j) {
    const seefile::Header h = see_header(st, j);
    const std::string name = rtrim(st.SeeFile[j]);
    // The same folding as for the first file; without it a difference in case alone would count as
    // an error.
    const std::string dq = rtrim(LowStr(h.doseQ).substr(0, 15)), tt = rtrim(LowStr(h.tabType).substr(0, 10));
    // Stored even if the file fails a check below, because the run then ends before let_classes
    // uses the flags.
    st.NucName[j] = pad(h.nuclide, 7);
    set_flags(st, j, h);
    st.HdrLines[j] = h.hdrLines;
    if (dq != st.DoseQ || tt != st.TabType || h.nAge != st.nSeeAge || h.nSrc != st.nSeeSrc ||
        h.srcPerPage != st.SrcPerPage || h.pagesPerAge != st.PagesPerAge || h.nTgt != st.nTgt) {
      to_log(st, " " + dq + " " + st.DoseQ);
      ++errors;
      both(st, ff::fmt("(/,' **** FATAL ERROR in header of SEE file ',A,':  it did not',/,6X,'match header of first "
                       "SEE file, ',A,'.  Dose quantity,',/,6X,'table type, # of ages, # of source organs, # of "
                       "target organs, # of',/,6X,'source organs/page, # of pages/age were, respectively:',/,6X,'\"',"
                       "A15,'\"  \"',A10,'\"',5I4,/,6X,'\"',A15,'\"  \"',A10,'\"',5I4,/,6X,'Program will continue "
                       "reading to find more errors. ****')",
                       name, name1, pad(dq, 15), pad(tt, 10), h.nAge, h.nSrc, h.nTgt, h.srcPerPage, h.pagesPerAge, pad(st.DoseQ, 15),
                       pad(st.TabType, 10), st.nSeeAge, st.nSeeSrc, st.nTgt, st.SrcPerPage, st.PagesPerAge));
    }
    // Names and masses: compared as far as both files hold them.
    Arr<std::string, 6> ages;
    // Blank slots make a file with fewer ages differ by name instead of being read past its end.
    // Extra younger groups are not compared here, but the differing nAge has been counted above.
    for (int g = 1; g <= 6; ++g) ages[g] = std::string(20, ' ');
    for (int i = 1; i <= h.nAge; ++i) ages[slot(i, h.nAge)] = h.ageNames[i - 1];
    for (int i = 1; i <= st.nSeeAge; ++i) {
      const int g = slot(i, st.nSeeAge);
      if (ages[g] != st.SeeAgeNam[g]) {
        ++errors;
        both(st, ff::fmt("(/,' **** FATAL ERROR in header of SEE file ',A,': age name',/,6X,'\"',A20,'\" did not "
                         "match corresponding age name',/,6X,'\"',A20,'\" of first SEE file, ',A,'.',/,6X,'Program "
                         "will continue reading to find more errors. ****')",
                         name, ages[g], st.SeeAgeNam[g], name1));
      }
    }
    errors += CompareRegions(st, h, true, name, name1);
    errors += CompareRegions(st, h, false, name, name1);
    // The age-group and title records are left out, as they already stand in the block of file 1.
    append_to_drt_files(st, header_copy(st, j, h, false));
  }
  if (errors > 0) {
    fatal(st, "\n **** One or more FATAL ERRORS in headers of SEE files occurred.\n      Program is being stopped. ****\n");
  }
  iscreen(st, " Headers in all SEE files matched OK.");
  to_log(st, " Headers in all SEE files matched OK.");
}

// Part C: the row letters of every nuclide and the LET class of the run.
void let_classes(State& st) {
  int lowPresent = 0, hiPresent = 0;
  for (int n = 1; n <= st.nNuc; ++n) {
    // Both flags start as 'n' and stay so for total-only tables, which have one row whatever the
    // radiation.
    st.LowFlag[n] = st.HighFlag[n] = 'n';
    if (st.TabType == "total only") {
      st.nRowLet[n] = 1;
      st.RowLet[n][1] = 't';
    } else {
      // Fission photons and fission-product betas are low-LET, as VESTIN writes them.
      if (st.PhotonFlag[n] == 'y' || st.ElecFlag[n] == 'y' || st.SFFlag[n] == 'y') st.LowFlag[n] = 'y';
      if (st.AlphaFlag[n] == 'y' || st.SFFlag[n] == 'y') st.HighFlag[n] = 'y';
      if (st.LowFlag[n] == 'y' && st.HighFlag[n] == 'y') {
        st.nRowLet[n] = 3;
        // Element 0 is a filler, because rows are counted from 1. The 't' row appears only where a
        // nuclide has both classes.
        st.RowLet[n] = {' ', 'l', 'h', 't'};
        lowPresent = hiPresent = 1;
      } else if (st.LowFlag[n] == 'y') {
        st.nRowLet[n] = 1;
        st.RowLet[n][1] = 'l';
        lowPresent = 1;
      } else if (st.HighFlag[n] == 'y') {
        st.nRowLet[n] = 1;
        st.RowLet[n][1] = 'h';
        hiPresent = 1;
      } else {
        // A nuclide with no flagged radiation has no rows and does not affect the class; the run
        // goes on if another nuclide has some.
        st.nRowLet[n] = 0;
      }
    }
  }
  // The class covers the run, not one nuclide. One low-only and one high-only nuclide together set
  // both marks and give BOTH LET with nLet 2, though each has a single row.
  if (st.TabType == "total only") {
    st.SeeKind = "EQUIVALENT DOSE";
    st.nLet = 1;
  } else if (lowPresent && hiPresent) {
    st.SeeKind = "BOTH LET";
    st.nLet = 2;
  } else if (lowPresent) {
    st.SeeKind = "LOW LET";
    st.nLet = 1;
  } else if (hiPresent) {
    st.SeeKind = "HIGH LET";
    st.nLet = 1;
  } else {
    // Reached only when no nuclide has a radiation flag set, with both marks still 0.
    fatal(st, ff::fmt("(/,' **** FATAL ERROR in subr. CkSEE: LowLetPresent =',I2,' & HiLetPresent =',I2,';',/,6X,"
                     "'should have values of 0 or 1 ****')",
                     lowPresent, hiPresent));
  }
}

}  // namespace

// first_see_file has to lead, since it sets what the other headers are measured against.
// let_classes comes last because it needs TabType and the flags of every nuclide. With a single
// nuclide the comparison and its success message are skipped.
void CkSEE(State& st) {
  to_log(st, " Reading headers of SEE files and checking for consistency ...");
  first_see_file(st);
  if (st.nNuc > 1) further_see_files(st);
  let_classes(st);
}

}  // namespace qiro::gundra
