// Mass texts taken from the region-mass files' columns, and the tables of the seven files.
#include "viewers/qirohlp32/organmass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace qiro::qirohlp::test {
namespace {

TEST(MassText, TargetColumns) {
  struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"Adrenals  1.234E-02", "1.23E-02"},    // E in column 16: the last mantissa digit dropped
      {"Adrenals  1.40E-02", "1.40E-02"},     // fits in columns 11-18
      {"Adrenals  1.4000E-02", "1.40E-02"},   // the exponent would be cut: three digits kept
      {"Brain     1.4500E+00", "1.45E+00"},
      {"Other     0.0000E+00", "0.00E+00"},
      {"Thyroid   0.02", "0.02    "},          // no exponent: columns 11-18 as they stand
  };
  for (const auto& c : cases) EXPECT_EQ(target_mass_text(c.line), c.text) << c.line;
}

TEST(MassText, SourceColumnsAndWholeBody) {
  EXPECT_EQ(source_mass_text("Adrenals  1.40E-02", false), "1.40E-02");
  EXPECT_EQ(source_mass_text("Adrenals  1.4000E-02", false), "1.40E-02");
  EXPECT_EQ(source_mass_text("Liver     1.8", false), "1.8");
  // The whole-body row: the first file's first 6 characters, the others in fixed point.
  EXPECT_EQ(source_mass_text("Body_Tis  3.5000E+00", true), "3.5000");
  EXPECT_EQ(source_mass_text("Body_Tis  7.3000E+01", false), "73.000");
  EXPECT_EQ(source_mass_text("Body_Tis  3.5000E+00", false), "3.5000");
  EXPECT_EQ(source_mass_text("Body_Tis  1.2000E+02", false), "1.20E+02");
}

// Seven mass files of two target and three source regions; `rename` renames the second
// target region in one file.
void write_mass_files(const std::filesystem::path& folder, const std::string& renamed_in = {}) {
  const char* ext[7] = {"A00", "A01", "A05", "A10", "A15", "AF", "AM"};
  for (int f = 0; f < 7; ++f) {
    const std::string mass = std::to_string(f + 1) + ".0000E-01";
    const bool rename = renamed_in == ext[f];
    qiro::testing::write_file(folder / ("RegMass." + std::string(ext[f])),
                              {"Age group", "MASS TARGET", "Adrenals  " + mass,
                               std::string(rename ? "Bladder   " : "UB_Wall   ") + mass, "END T MASS", "Age group",
                               "MASS SOURCE", "Other     0.0000E+00", "Liver     " + mass,
                               "Body_Tis  " + std::to_string(f + 3) + ".0000E+0" + (f == 0 ? "0" : "1"),
                               "END S MASS"});
  }
}

TEST(OrganMass, RowsOfTheSevenFiles) {
  qiro::testing::ScratchDir dir("qiro_hlp_");
  write_mass_files(dir.path());
  MassTables tables;
  MassFault fault;
  ASSERT_TRUE(OrganMass(dir.path().string() + "/", tables, fault)) << fault.message;
  ASSERT_EQ(tables.targets.size(), 2u);
  ASSERT_EQ(tables.sources.size(), 3u);
  EXPECT_EQ(tables.targets[0],
            "Adrenals  1.00E-01 2.00E-01 3.00E-01 4.00E-01 5.00E-01 6.00E-01 7.00E-01 ");
  EXPECT_EQ(tables.targets[0].size(), 73u);
  EXPECT_EQ(tables.sources[2],
            "Body_Tis  3.0000   40.000   50.000   60.000   70.000   80.000   90.000   ");
}

TEST(OrganMass, RenamedRegionEndsTheProgram) {
  qiro::testing::ScratchDir dir("qiro_hlp_");
  write_mass_files(dir.path(), "A10");
  MassTables tables;
  MassFault fault;
  EXPECT_FALSE(OrganMass(dir.path().string() + "/", tables, fault));
  EXPECT_EQ(fault.message, "Error - file " + dir.path().string() + "/regmass.a10");
  EXPECT_TRUE(fault.ends_program);
}

TEST(OrganMass, MissingFileReturnsToTheMenu) {
  qiro::testing::ScratchDir dir("qiro_hlp_");
  write_mass_files(dir.path());
  std::filesystem::remove(dir.path() / "RegMass.AF");
  MassTables tables;
  MassFault fault;
  EXPECT_FALSE(OrganMass(dir.path().string() + "/", tables, fault));
  EXPECT_FALSE(fault.ends_program);
  EXPECT_NE(fault.message.find("regmass.af"), std::string::npos);
}

}  // namespace
}  // namespace qiro::qirohlp::test
