/*
 * Turns the organ values of a nuclide into one fixed-width record of the grid file and writes the
 * file's three heading records. The table kOrgans gives each organ its part in the effective dose,
 * and organ_role links the response file's names to it, so the columns may come in a different
 * order from the table. check_organs sets iSkin and confirms the names, OrgOut combines the
 * values, and WRLINE lays out the record. Headings and data records share one width of 251
 * columns.
 */
#include "plorine/gridfile.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "plorine/messages.h"
#include "support/text.h"

namespace qiro::plorine {

namespace {

enum class Role { ovaries, testes, uli, lli, weighted, skin, remainder };

struct OrganEntry {
  const char* name;
  Role role;
  double factor;  // tissue weight, or the mass (kg) of a remainder organ
};

// The weights applied to single organs add up to 0.63. With 0.2 for the gonads, 0.12 for the colon
// and 0.05 for the remainder the total is 1, so equal organ values give that same value as
// effective dose. A changed weight has to keep this sum.
constexpr std::array<OrganEntry, kOrg> kOrgans = {{
    {"Ovaries", Role::ovaries, 0.2},    {"Testes", Role::testes, 0.2},     {"ULI_Wall", Role::uli, 0.12},
    {"LLI_Wall", Role::lli, 0.12},      {"Breasts", Role::weighted, 0.05}, {"Lng_Tiss", Role::weighted, 0.12},
    {"R_Marrow", Role::weighted, 0.12}, {"St_Wall", Role::weighted, 0.12}, {"UB_Wall", Role::weighted, 0.05},
    {"Liver", Role::weighted, 0.05},    {"Esoph", Role::weighted, 0.05},   {"Thyroid", Role::weighted, 0.05},
    {"Bone_Sur", Role::weighted, 0.01}, {"Skin", Role::skin, 0.01},        {"Adrenals", Role::remainder, 0.014},
    {"Brain", Role::remainder, 1.4},    {"SI_Wall", Role::remainder, 0.64}, {"Kidneys", Role::remainder, 0.31},
    {"Muscle", Role::remainder, 28.0},  {"Pancreas", Role::remainder, 0.1}, {"Spleen", Role::remainder, 0.18},
    {"Thymus", Role::remainder, 0.02},  {"Uterus", Role::remainder, 0.08}, {"GB_Wall", Role::remainder, 0.01},
    {"Ht_Wall", Role::remainder, 0.33},
}};

[[noreturn]] void bad_organ(State& st, const std::string& name) {
  fatal(st, {"Error in organ names: " + pad(name, 16), "Correct the organ name."});
}

std::string title_of(const Geometry& g) {
  if (g.Medium == 'a') return " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^^3) - Air Submersion";
  if (g.Medium == 'w') return " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^^3) - Water Immersion";
  if (g.Dist == 's') return " Dose Equivalent Rate (Sv/s) per Unit Surface Source (Bq/m^2)";
  const std::string t = pad(g.Thick, 2);
  // "15" is tested before the first character, which would match the 1 cm title.
  if (t == "15") return " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 15 cm Soil";
  if (t[0] == '1') return " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 1 cm Soil";
  if (t[0] == '5') return " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 5 cm Soil";
  return " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in infinite Soil";
}

}  // namespace

int organ_role(const std::string& name) {
  const std::string n = pad(name, 16);
  for (int k = 0; k < kOrg; ++k) {
    const std::string listed = kOrgans[k].name;
    if (n.compare(0, listed.size(), listed) == 0) return k;
  }
  return -1;
}

// With kOrg lines, each naming a listed organ and none repeated, each table entry is met exactly
// once. After a normal return iSkin is therefore set, counted from 1.
void check_organs(State& st) {
  std::array<bool, kOrg> seen{};
  st.iSkin = 0;
  for (int i = 0; i < kOrg; ++i) {
    const int k = organ_role(st.rsp.OrgNam[i]);
    if (k < 0 || seen[k]) bad_organ(st, st.rsp.OrgNam[i]);
    seen[k] = true;
    if (kOrgans[k].role == Role::skin) st.iSkin = i + 1;
  }
}

std::array<std::string, 3> grid_heading(const State& st, const ClockReading& now) {
  std::array<std::string, 3> h;
  // 80 + 170 + 1 columns make 251; the bar in the last column keeps the trailing blanks in place.
  h[0] = pad(title_of(st.geo), 80) + std::string(170, ' ') + "|";
  h[1] = pad(" Recl = 251, Format(1X,A7,27E9.2), 828 rcds - 3 head rcds.", 60) +
         ff::fmt("(I2.2,'-',I2.2,'-',I2.2)", now.month, now.day, now.year % 100) + std::string(12, ' ') +
         std::string(170, ' ') + "|";
  std::string names = " Nuclide";
  // Each name takes nine columns, like the value fields below it: 8 + 25 * 9 + 2 * 9 = 251.
  for (int i = 0; i < kOrg; ++i) names += " " + pad(st.rsp.OrgNam[i], 8);
  names += std::string(" ") + " H sub R" + " " + "   E    ";
  h[2] = names;
  return h;
}

void GrdHead(State& st, TextWriter& grid, const ClockReading& now) {
  for (const auto& r : grid_heading(st, now)) grid.write_line(r);
  grid.flush();
  if (!grid.good()) fatal(st, {fatal_in("GrdHead", "cannot write the grid file ****")});
}

void OrgOut(State& st, TextWriter& grid, std::array<double, kGridValues>* out) {
  std::array<double, kGridValues> v{};
  double weighted = 0.0, gonads = 0.0, lli = 0.0, uli = 0.0, rem_sum = 0.0, rem_mass = 0.0;
  for (int i = 0; i < kOrg; ++i) {
    const std::string& name = st.rsp.OrgNam[i];
    const int k = organ_role(name);
    if (k < 0) bad_organ(st, name);
    double value = st.OrgDose[i];
    const OrganEntry& e = kOrgans[k];
    switch (e.role) {
      case Role::ovaries:
        // The gonad value is the larger of ovaries and testes, whichever column comes first.
        if (value >= gonads) gonads = value;
        break;
      case Role::testes:
        if (value > gonads) gonads = value;
        break;
      case Role::uli: uli = value; break;
      case Role::lli: lli = value; break;
      case Role::skin:
        value += st.SkinDose;
        // Stored back into OrgDose, so a second call for the same nuclide would add SkinDose
        // again.
        st.OrgDose[i] = value;
        weighted += e.factor * value;
        break;
      case Role::weighted: weighted += e.factor * value; break;
      case Role::remainder:
        // The sum for a mean weighted by organ mass; muscle, 28 of about 31.08 kg, carries some 90
        // percent of it.
        rem_sum += e.factor * value;
        rem_mass += e.factor;
        break;
    }
    v[i] = value;
  }
  // A weighted mean of the two colon walls, 0.16 and 0.21 adding to 0.37: lower 1 and upper 2 give
  // 0.58 / 0.37, about 1.57.
  const double colon = (0.16 * lli + 0.21 * uli) / 0.37;
  const double remainder = rem_mass > 0.0 ? rem_sum / rem_mass : 0.0;
  v[25] = remainder;
  // The gonad, colon and remainder weights are applied once, to the combined values, not organ by
  // organ in the loop.
  v[26] = weighted + 0.2 * gonads + 0.12 * colon + 0.05 * remainder;
  // A value that is not a number never reaches the grid file.
  for (int i = 0; i < kGridValues; ++i) {
    if (!std::isfinite(v[i])) {
      const std::string column = i < kOrg ? rtrim(st.rsp.OrgNam[i]) : (i == 25 ? "H sub R" : "E");
      fatal(st, {fatal_in("OrgOut", "the value of ") + column + " for nuclide " + rtrim(st.NucNam),
                 "      is not a finite number; no record is written for it ****"});
    }
  }
  if (out) *out = v;
  grid.write_line(WRLINE(st, st.NucNam, v.data(), kGridValues));
  grid.flush();
  if (!grid.good()) fatal(st, {fatal_in("OrgOut", "cannot write the grid file ****")});
}

std::string WRLINE(State& st, const std::string& name, const double* values, int n) {
  if (n > MaxVal) {
    fatal(st, ff::write_records("(' **** FATAL ERROR: number of values in array passed to subroutine WRLINE',/,"
                                "6X,'is',I4,'; maximum allowed is',I4,' ****')",
                                {ff::Item(n), ff::Item(MaxVal)}));
  }
  std::string layout = "(1x,A7";
  std::vector<ff::Item> items{ff::Item(pad(name, 7))};
  for (int k = 0; k < n; ++k) {
    const double x = std::fabs(values[k]) < 1.0E-99 ? 0.0 : values[k];
    // The layout is built value by value because zeros use another form. Both forms fill nine
    // columns, and 0P cancels the scale factor that an earlier 1P leaves in force.
    layout += x != 0.0 ? ",1PE9.2" : ",0PF4.1,5X";
    items.emplace_back(x);
  }
  layout += ")";
  const auto records = ff::write_records(layout, items);
  std::string rec = records.empty() ? std::string() : records[0];
  // Keeps the full length, 8 + 9 * 27 = 251, even when the last field is a zero ending in blanks.
  return pad(rec, static_cast<std::size_t>(8 + 9 * n));
}

}  // namespace qiro::plorine
