/*
 * Ties the activity files to the SEE tables and ends the run at the first mismatch. CkSour gives
 * every activity source the index of the SEE source with the same name. CkAges turns the youngest
 * exposure age into a standard age number and tests the SEE age groups against it. Both use names
 * and counts that CkSEE stores in State, so they must run after it.
 */
#include "gundra/ckages.h"

#include <array>
#include <vector>

#include "platform/fortran_format.h"
#include "support/banner.h"

namespace qiro::gundra {
namespace {

// Slot 0 is a placeholder, so that k = 1 to 6 picks the same age here as in kStdAgeDays.
constexpr std::array<const char*, 7> StdAge{"", "newborn", "age 1", "age 5", "age 10", "age 15", "adult male"};

std::string low_full(const std::string& s) { return rtrim(LowStr(s)); }

std::string quoted_list(const std::vector<std::string>& names) {
  std::vector<ff::Item> items;
  for (const auto& n : names) {
    items.emplace_back("\"");
    items.emplace_back(pad(n, 8));
  }
  std::string out;
  for (auto& r : ff::write_records("(6X,6(A1,A8,'\"',2X))", items)) out += "\n" + r;
  return out;
}

}  // namespace

float RMin(const float* A, int N) {
  float m = A[0];
  for (int i = 1; i < N; ++i)
    if (A[i] < m) m = A[i];
  return m;
}

void CkSour(State& st) {
  if (st.nSOrg != st.nSeeSrc) {
    fatal(st, ff::fmt("(/,' **** FATAL ERROR: Number of source organ names in activity files and SEE files',/,6X,'did "
                     "not match.  They are',I3,' and',I3,', respectively. ****')",
                     st.nSOrg, st.nSeeSrc));
  }
  for (int s = 1; s <= st.nSOrg; ++s) {
    // 0 means no match yet, since real SEE indices start at 1. The first equal name wins, with
    // case and trailing blanks ignored.
    st.SrcMap[s] = 0;
    for (int j = 1; j <= st.nSeeSrc; ++j) {
      if (low_full(st.SeeSrc[j]) == low_full(st.SrcName[s])) {
        st.SrcMap[s] = j;
        break;
      }
    }
    if (st.SrcMap[s] == 0) {
      std::vector<std::string> act(st.SrcName.begin() + 1, st.SrcName.begin() + 1 + st.nSOrg);
      std::vector<std::string> see(st.SeeSrc.begin() + 1, st.SeeSrc.begin() + 1 + st.nSeeSrc);
      both(st, "\n **** FATAL ERROR: Source organ names in activity files and SEE files\n      did not match.  Source "
               "organ names in activity  are:" +
                   quoted_list(act));
      both(st, "\n Source organ names in SEE files are:" + quoted_list(see));
      fatal(st, "      ****");
    }
  }
  to_log(st, " Source organ names in activity & SEE files matched OK");
}

void CkAges(State& st) {
  // The added 0.001 keeps a value stored just below a whole day, such as 99.9999, from being cut
  // to 99.
  const int AgeMin = static_cast<int>(RMin(&st.ExpAge[1], st.nAct) + 0.001f);
  // An age older than all six standard ages stays at 6. One between two standard ages takes the
  // younger: between entries 2 and 3 it gives 2.
  st.IAgeMin = 6;
  for (int k = 1; k <= 6; ++k) {
    if (AgeMin == kStdAgeDays[k]) {
      st.IAgeMin = k;
      break;
    }
    if (AgeMin < kStdAgeDays[k]) {
      st.IAgeMin = k - 1;
      break;
    }
  }
  // An age below the first entry leaves the loop with 0, which is no valid group.
  if (st.IAgeMin < 1) st.IAgeMin = 1;
  {
    std::vector<ff::Item> items;
    for (int k = 1; k <= st.nAct; ++k) items.emplace_back(st.ExpAge[k]);
    std::string text = " Exposure ages (days) in activity files are:";
    for (auto& r : ff::write_records("(1X,14F8.1)", items)) text += "\n" + r;
    to_log(st, text);
  }
  const std::string group = st.IAgeMin == 6 ? std::string("adult male/female") : std::string(StdAge[st.IAgeMin]);
  progress(st, ff::fmt("(' Youngest age for SEE values to be read is:',I5,' days (',A,')')", kStdAgeDays[st.IAgeMin], group));

  std::vector<int> AgeIdx(st.nSeeAge + 1, 0);
  for (int i = 1; i <= st.nSeeAge; ++i) {
    // The names sit right-aligned in slots 1 to 6: with four groups, i = 1 reads slot 3 and i = 4
    // reads slot 6.
    const std::string name = low_full(st.SeeAgeNam[i + 6 - st.nSeeAge]);
    for (int k = 1; k <= 6 && AgeIdx[i] == 0; ++k)
      if (name == StdAge[k]) AgeIdx[i] = k;
    if (AgeIdx[i] == 0 && name == "adult female") AgeIdx[i] = 6;
    if (AgeIdx[i] == 0) {
      fatal(st, "\n **** FATAL ERROR: Age name \"" + rtrim(st.SeeAgeNam[i + 6 - st.nSeeAge]) +
                   "\" in SEE input files is not\n      valid ****");
    }
  }
  if (st.nSeeAge < 1 || AgeIdx[st.nSeeAge] != 6) {
    fatal(st, "\n **** FATAL ERROR: Last age group in SEE input files must be\n      \"adult male\".  Instead it was \"" +
                 (st.nSeeAge >= 1 ? rtrim(st.SeeAgeNam[6]) : std::string()) + "\". ****");
  }
  // The tables must reach down to the youngest exposure age: IAgeMin 3 with a first group of 4
  // stops the run.
  if (st.IAgeMin < AgeIdx[1]) {
    fatal(st, "\n **** FATAL ERROR: First age group in SEE input files must be\n      \"" +
                 std::string(StdAge[st.IAgeMin]) + "\" or younger.  Instead it was\n      \"" +
                 rtrim(st.SeeAgeNam[7 - st.nSeeAge]) + "\". ****");
  }
  // With the last group known to be 6, steps of exactly one make each slot number equal its
  // standard age number and rule out duplicates.
  for (int i = 2; i <= st.nSeeAge; ++i) {
    if (AgeIdx[i - 1] + 1 != AgeIdx[i]) {
      fatal(st, "\n **** FATAL ERROR: Ages in SEE input files are not consecutive; namely,\n      \"" +
                   rtrim(st.SeeAgeNam[i - 1 + 6 - st.nSeeAge]) + "\" and \"" + rtrim(st.SeeAgeNam[i + 6 - st.nSeeAge]) +
                   "\" are in wrong order\n      or there is a missing age or ages. ****");
    }
  }
}

}  // namespace qiro::gundra
