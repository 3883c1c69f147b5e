// The decay data set reader: search, record fields, radiation groups, spectra, RdDecay's
// kind flags and its limits, and the damaged-file errors.
#include "support/decaydata.h"

#include <gtest/gtest.h>

#include "tests/support/decay_fixture.h"

namespace qiro::decay::test {
namespace {

using decay::DecayError;
using Kind = decay::DecayError::Kind;

// Adds nothing to Scratch; it gives these tests their own suite name along with put() and the
// scratch folder.
class DecayData : public Scratch {};

// Record 1 is the head and the nuclides fill records 2 to 22, which is why 0 is free to mean "not
// found".
TEST_F(DecayData, NucFindOnTheFixtureIndex) {
  decay::DecayIndex ndx(fixture("ndx"));
  const auto h = ndx.head();
  EXPECT_EQ(h.first, 2);
  EXPECT_EQ(h.last, 22);
  // Every name is found at its own record, whatever its place in the search.
  for (int n = h.first; n <= h.last; ++n) EXPECT_EQ(ndx.NucFind(ndx.name_at(n)), n) << ndx.name_at(n);
  struct Case {
    const char* key;
    int rec;
  };
  // Names match with or without their trailing blanks, but upper and lower case differ. Keys that
  // sort before the first name or after the last, and an empty key, must end the search with 0.
  for (const Case& c : {Case{"Ac-227", 2}, Case{"Y-90", 22}, Case{"Sr-90  ", 18}, Case{"Ba-137m", 4},
                        Case{"SR-90", 0}, Case{"sr-90", 0}, Case{"Ba-137M", 0}, Case{"Sr-89", 0},
                        Case{"Aa-1", 0}, Case{"Zz-999", 0}, Case{"", 0}})
    EXPECT_EQ(ndx.NucFind(c.key), c.rec) << c.key;
}

// With one nuclide the first and last record are both 2. Sr-89 sorts before it and Y-90 after it,
// so the search has to run out on either side.
TEST_F(DecayData, NucFindOnSmallAndEmptyIndexes) {
  IndexRow a{"Sr-90"}, b{"Y-90"};
  const std::string one = put("one.ndx", index_file({a}));
  decay::DecayIndex ndx(one);
  EXPECT_EQ(ndx.NucFind("Sr-90"), 2);
  EXPECT_EQ(ndx.NucFind("Sr-89"), 0);
  EXPECT_EQ(ndx.NucFind("Y-90"), 0);
  // An index of no nuclide (last record below the first): nothing is found.
  decay::DecayIndex empty(put("empty.ndx", index_file({}, 2, 1)));
  EXPECT_EQ(empty.NucFind("Sr-90"), 0);
  EXPECT_EQ(empty.NucFind("Y-90"), 0);
  // The viewer's search removes leading blanks of the record name.
  IndexRow c{"  I-131"};
  // The name fills all 7 columns, two of them blank. The default comparison keeps those blanks and
  // misses it; only the stripping one finds record 2.
  decay::DecayIndex blanks(put("blanks.ndx", index_file({c})));
  EXPECT_EQ(blanks.NucFind("I-131"), 0);
  EXPECT_EQ(blanks.NucFind("I-131", decay::NameCompare::strip_leading_blanks), 2);
}

TEST_F(DecayData, IndexRecordFields) {
  decay::DecayIndex ndx(fixture("ndx"));
  const decay::NdxRec r = ndx.record(ndx.NucFind("Bi-214"));
  // Text fields keep their full column width, so comparisons need the trailing blanks.
  EXPECT_EQ(r.NucNam, "Bi-214 ");
  EXPECT_EQ(r.HalfLife, "19.9    ");
  EXPECT_EQ(r.TUnit, "m ");
  EXPECT_EQ(r.DecMode, "B-A     ");
  // Daughters are stored as record numbers, so they are checked against the search instead of
  // fixed numbers. An unused daughter field reads 0.
  EXPECT_EQ(r.DauRec[0], ndx.NucFind("Po-214"));
  EXPECT_EQ(r.DauRec[1], ndx.NucFind("Tl-210"));
  EXPECT_EQ(r.DauRec[2], 0);
  EXPECT_DOUBLE_EQ(r.Branch[0], 0.99979);
  EXPECT_DOUBLE_EQ(r.Branch[1], 0.00021);
  EXPECT_DOUBLE_EQ(r.Ealpha, 0.0011);  // F7.4 in the file
  EXPECT_DOUBLE_EQ(r.Ebeta, 0.6594);
  EXPECT_DOUBLE_EQ(r.Egamma, 1.475);
  const decay::NdxRec cf = ndx.record(ndx.NucFind("Cf-252"));
  // Fission stands in a daughter field as a reserved record number that is no real record; code
  // that follows daughters must test for it first.
  EXPECT_EQ(cf.DauRec[0], decay::kFissionRecord);
  EXPECT_EQ(cf.SpFiss, 1);
  EXPECT_EQ(cf.nAlpha, 2);
}

// The mass number is the run of digits after the dash: the m of a metastable state is ignored, and
// a name without a number gives 0.
TEST_F(DecayData, MassNumbers) {
  struct Case {
    const char* name;
    float A;
  };
  for (const Case& c : {Case{"Sr-90", 90}, Case{"U-238", 238}, Case{"Am-242m", 242}, Case{"H-3", 3},
                        Case{"Tc-99m", 99}, Case{"Cs-137", 137}, Case{"Sr", 0}})
    EXPECT_EQ(decay::MassNo(c.name), c.A) << c.name;
}

TEST_F(DecayData, SpontaneousFissionParameters) {
  // These inputs match the fission record of Cf-252 in the fixture: 3.092 percent becomes the
  // fraction 0.03092, and 3.77 is that record's second value.
  const decay::FissionParams p = decay::SponFiss("Cf-252 ", 0.03092f, 3.77f);
  EXPECT_EQ(p.Z, 98.0f);
  EXPECT_EQ(p.A, 252.0f);
  EXPECT_NEAR(p.b, 6.2173, 5e-5);
  EXPECT_NEAR(p.frag_energy, 95.14, 5e-3);
  EXPECT_NEAR(p.beta_energy, 1.2795, 5e-5);
  // Yields are per decay of the nuclide; dividing by the fission fraction turns them into yields
  // per fission.
  EXPECT_NEAR(p.delayed_yield / 0.03092f, 8.125, 5e-4);
  EXPECT_NEAR(p.P, 1.0808, 5e-5);
  EXPECT_NEAR(p.neut_energy, 2.170, 5e-4);
  // Two fragments per fission, hence 2 x 0.03092 per decay.
  EXPECT_FLOAT_EQ(p.frag_yield, 2 * 0.03092f);
  EXPECT_FLOAT_EQ(p.prompt_yield, 8.636f * 0.03092f);
  EXPECT_EQ(decay::SponFiss("U-238", 1, 2).Z, 92.0f);
  try {
    // Lead is not among the elements for which this function knows an atomic number. The error
    // gives the name padded to 7 columns although it was passed without the blank.
    decay::SponFiss("Pb-210", 1, 2);
    FAIL();
  } catch (const DecayError& e) {
    EXPECT_EQ(e.kind, Kind::no_atomic_number);
    EXPECT_EQ(e.nuclide, "Pb-210 ");
  }
}

// The nuclides are chosen so that each one sets a different combination of flags, with the
// borderline cases of betas and fission among them.
TEST_F(DecayData, RdDecayFlagsAndCounts) {
  decay::DecayIndex ndx(fixture("ndx"));
  decay::RadiationFile rad(fixture("rad"));
  const decay::DecayData d =
      decay::RdDecay(ndx, rad, {"Sr-90", "Y-90", "Cs-137", "Ba-137m", "Am-241", "Cf-252", "Pu-240", "Cm-248"});
  struct Expect {
    const char* halflife;
    std::array<int, 5> counts;
    std::array<int, 6> flags;
    float mass;
  };
  // The flags follow from the counts: any photon, photons of the second group, betas with a
  // spectrum, electrons, alphas, fission. Cs-137 has 2 photons, all of the first group, so it gets
  // 1 and then 0. Y-90 has a beta but no spectrum, so its third flag stays 0. Fission is flagged
  // for Cf-252 but not for Pu-240, where it adds too little.
  const Expect want[] = {
      {"28.79    y ", {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 0}, 90},
      {"64.0     h ", {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, 90},  // betas without a spectrum
      {"30.08    y ", {2, 0, 2, 3, 0}, {1, 0, 1, 1, 0, 0}, 137},
      {"2.552    m ", {1, 1, 0, 2, 0}, {1, 1, 0, 1, 0, 0}, 137},
      {"432.6    y ", {2, 2, 0, 2, 3}, {1, 1, 0, 1, 1, 0}, 241},
      {"2.645    y ", {1, 1, 0, 0, 2}, {1, 1, 0, 0, 1, 1}, 252},  // fission adds > 5 %
      {"6561.    y ", {0, 0, 0, 0, 2}, {0, 0, 0, 0, 1, 0}, 240},  // fission adds < 5 %
      {"3.48E+5  y ", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, 248},  // SpFiss 2: no record read
  };
  // The loop below indexes all eight entries, so a short list has to end the test here.
  ASSERT_EQ(d.nuclides.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& n = d.nuclides[k];
    SCOPED_TRACE(n.name);
    EXPECT_EQ(n.halflife, want[k].halflife);
    EXPECT_EQ((std::array<int, 5>{n.nPhotLT10, n.nPhotGE10, n.nBeta, n.nElec, n.nAlpha}), want[k].counts);
    EXPECT_EQ(n.flags, want[k].flags);
    EXPECT_EQ(n.mass, want[k].mass);
  }
  EXPECT_EQ(d.nuclides[5].SpFiss, 1);
  // The five counted groups of Cf-252 hold 1 + 1 + 2 = 4 records; the fifth record is the fission
  // one, which belongs to none of them.
  EXPECT_EQ(d.nuclides[5].RadCnt, 5);
  EXPECT_EQ(d.nuclides[7].SpFiss, 2);
  EXPECT_EQ(d.nuclides[2].DecMode, "B-      ");
  // The run flags tell whether any nuclide of the request has a kind of radiation. For Sr-90 with
  // Y-90 only the beta flag is set, and it comes from Sr-90, since Y-90 has no flag of its own.
  EXPECT_EQ(d.run_flags, (std::array<int, 5>{1, 1, 1, 1, 1}));
  const decay::DecayData sr = decay::RdDecay(ndx, rad, {"Sr-90", "Y-90"});
  EXPECT_EQ(sr.run_flags, (std::array<int, 5>{0, 0, 1, 0, 0}));
}

TEST_F(DecayData, RadiationGroupsAndSpectra) {
  decay::DecayIndex ndx(fixture("ndx"));
  decay::RadiationFile rad(fixture("rad"));
  decay::BetaFile bet(fixture("bet"));
  const decay::NdxRec am = ndx.record(ndx.NucFind("Am-241"), decay::RecordPart::radiation);
  // The groups lie one behind the other: photons, betas, electrons, alphas. RadOff counts the
  // records before the nuclide, so adding the sizes of the earlier groups (2 + 2 + 0 + 2 for
  // Am-241) leads to its first alpha.
  const auto alphas = rad.records(am.RadOff + am.nPhotLT10 + am.nPhotGE10 + am.nBeta + am.nElec, am.nAlpha);
  ASSERT_EQ(alphas.size(), 3u);
  EXPECT_EQ(alphas[0].ICODE, 8);
  EXPECT_DOUBLE_EQ(alphas[0].Frequency, 84.8);
  EXPECT_DOUBLE_EQ(alphas[0].Energy, 5.4856);
  const decay::NdxRec cf = ndx.record(ndx.NucFind("Cf-252"), decay::RecordPart::radiation);
  // Record numbers start at 1, so offset plus count is the nuclide's last record, where the
  // fission entry stands.
  const decay::RadRec fis = rad.record(cf.RadOff + cf.RadCnt);
  EXPECT_EQ(fis.ICODE, 9);
  EXPECT_DOUBLE_EQ(fis.Frequency, 3.092);
  EXPECT_DOUBLE_EQ(fis.Energy, 3.77);
  const decay::NdxRec sr = ndx.record(ndx.NucFind("Sr-90"), decay::RecordPart::radiation);
  const decay::BetaSpectrum s = bet.spectrum(sr.BetRec, sr.BetPts);
  EXPECT_EQ(s.name, "Sr-90  ");
  EXPECT_DOUBLE_EQ(s.Emax, 0.546);
  EXPECT_EQ(s.Y, (std::vector<double>{1.75, 2.10, 1.20, 0.35, 0.0}));
  // A point count above what the reader accepts must be refused, even with a valid record number.
  EXPECT_THROW(bet.spectrum(sr.BetRec, 151), DecayError);
}

// Records are reached by position, so the record length has to come from the line ending the file
// really has; otherwise record 20 would be read from the wrong place.
TEST_F(DecayData, LineFeedFilesReadAlike) {
  std::string bytes = slurp(fixture("ndx")), lf;
  for (char c : bytes)
    if (c != '\r') lf += c;
  decay::DecayIndex ndx(put("lf.ndx", lf));
  EXPECT_EQ(ndx.NucFind("Tl-210"), 20);
  EXPECT_DOUBLE_EQ(ndx.record(20).Ebeta, 1.3);
}

// Ab-1 sits exactly on the limit with 4000 electrons and must be read in full. Ab-2 announces 4001
// photons, one more than allowed.
TEST_F(DecayData, GroupLimitIsFourThousand) {
  IndexRow ok{"Ab-1"}, over{"Ab-2"};
  ok.counts[3] = 4000;
  ok.RadCnt = 4000;
  // RadCnt stays 0 and so contradicts this count, yet the expected error is the group limit: that
  // check has to come before the one on the sum.
  over.counts[1] = 4001;
  std::string electrons;
  // Type code 6 marks an electron, which the reader compares with the group it expects.
  for (int k = 0; k < 4000; ++k) electrons += "6 1.00000E+00 1.00000E-02\r\n";
  decay::DecayIndex ndx(put("lim.ndx", index_file({ok, over})));
  decay::RadiationFile rad(put("lim.rad", electrons));
  EXPECT_EQ(decay::RdDecay(ndx, rad, {"Ab-1"}).nuclides.at(0).nElec, 4000);
  try {
    decay::RdDecay(ndx, rad, {"Ab-1", "Ab-2"});
    FAIL();
  } catch (const DecayError& e) {
    EXPECT_EQ(e.kind, Kind::too_many_radiations);
    EXPECT_EQ(e.nuclide, "Ab-2   ");
  }
}

TEST_F(DecayData, FailuresNameTheirCause) {
  IndexRow bad{"Ab-1"};
  std::string rec = index_record(bad);
  // RadOff starts at column 25, counted from 0, after the name (7), half-life (8), unit (2) and
  // mode (8), and is 7 wide. The replacement has the same width, so the other fields stay where
  // they are.
  rec.replace(25, 7, "  12x45");  // RadOff
  const std::string badfile = put("bad.ndx", pad_field("   2   2", 160) + "\r\n" + rec + "\r\n");
  struct Case {
    std::string what;
    std::function<void()> run;
    Kind kind;
  };
  // The head claims records 2 to 9, but only record 2 exists, so a search for a late name is led
  // past the end of the file.
  const std::string shortfile = put("short.ndx", index_file({IndexRow{"Ab-1"}}, 2, 9));
  // Each case opens its files inside run(), so errors thrown while opening are caught by the same
  // loop as those thrown while reading.
  const std::vector<Case> cases = {
      {"missing file", [&] { decay::DecayIndex x(root_.string() + "/none.ndx"); }, Kind::open_failed},
      {"head beyond the end", [&] { decay::DecayIndex(shortfile).NucFind("Zz-9"); }, Kind::bad_index},
      {"unreadable field",
       [&] {
         decay::DecayIndex x(badfile);
         decay::RadiationFile r(fixture("rad"));
         decay::RdDecay(x, r, {"Ab-1"});
       },
       Kind::bad_field},
      {"not in the index",
       [&] {
         decay::DecayIndex x(fixture("ndx"));
         decay::RadiationFile r(fixture("rad"));
         decay::RdDecay(x, r, {"Sr-90", "Xx-999"});
       },
       Kind::not_found},
      {"radiation record beyond the end", [&] { decay::RadiationFile(fixture("rad")).record(5000); },
       Kind::missing_record},
      {"records of unequal length",
       [&] { decay::DecayIndex(put("uneven.ndx", index_file({IndexRow{"Ab-1"}}) + "Ab-2\r\n" +
                                                      index_record(IndexRow{"Ab-3"}) + "\r\n"))
                 .record(3); },
       Kind::missing_record},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      // Reached only when run() returned normally, which is itself the failure.
      ADD_FAILURE() << "no error";
    } catch (const DecayError& e) {
      EXPECT_EQ(e.kind, c.kind) << e.what();
    }
  }
}

// Damaged copies of the fixture set: a line deleted or duplicated shifts every record after it,
// and the index's own counts must hold.
TEST_F(DecayData, ShiftedOrInconsistentFilesAreRefused) {
  // Every line keeps its own line ending, so join() gives back the same bytes and a case differs
  // from the fixture only in the line it touches.
  auto lines_of = [](const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t nl = bytes.find('\n', at);
      out.push_back(bytes.substr(at, nl - at + 1));
      at = nl + 1;
    }
    return out;
  };
  auto join = [](const std::vector<std::string>& l) {
    std::string s;
    for (const auto& x : l) s += x;
    return s;
  };
  const auto ndx = lines_of(slurp(fixture("ndx")));
  const auto rad = lines_of(slurp(fixture("rad")));
  // Takes the lines by value, so the fixture copy stays whole for the next case. Positions count
  // from 0: 5 means record 6.
  auto without = [](std::vector<std::string> l, std::size_t k) {
    l.erase(l.begin() + static_cast<long>(k));
    return l;
  };
  // The copy goes in front of the original, so every later record moves up by one number.
  auto doubled = [](std::vector<std::string> l, std::size_t k) {
    l.insert(l.begin() + static_cast<long>(k), l[k]);
    return l;
  };
  IndexRow wrong_count;
  wrong_count.name = "Ab-1";
  wrong_count.counts[1] = 2;
  wrong_count.RadOff = 1;
  wrong_count.RadCnt = 3;  // two photon records, but three counted
  IndexRow beyond;
  beyond.name = "Ab-1";
  beyond.counts[4] = 2;
  beyond.RadOff = 29;
  beyond.RadCnt = 2;  // records 30 and 31; the file holds 30
  // All these nuclides are requested together because a shift may leave the first of them intact
  // and show only in a later one.
  const std::vector<std::string> all = {"Am-241", "Ba-137m", "Cf-252", "Cs-137", "Pu-240", "Sr-90", "Y-90"};
  struct Case {
    const char* what;
    std::string index, radiation;
    std::vector<std::string> nuclides;
    Kind kind;
    // Only this beginning is compared, which leaves the rest of the message free.
    const char* message;  // start of the message
  };
  // Am-241 owns radiation records 1 to 9: four photons, two electrons, three alphas. Deleting
  // record 4 moves its first electron (code 6) into the place of a photon. Doubling record 7, an
  // alpha, leaves Am-241 looking right but pushes its last alpha (code 8) into record 10, where
  // the first photon of Ba-137m belongs. A changed index is refused earlier, because its head no
  // longer fits the number of lines.
  const std::vector<Case> cases = {
      {"index line duplicated", join(doubled(ndx, 5)), join(rad), {"Sr-90"}, Kind::bad_index,
       "record 1 of "},
      {"index line deleted", join(without(ndx, 5)), join(rad), {"Sr-90"}, Kind::bad_index, "record 1 of "},
      {"radiation line deleted", join(ndx), join(without(rad, 3)), all, Kind::bad_radiation,
       "radiation records of Am-241  do not match the index: record 4 has type code 6 where a photon"},
      {"radiation line duplicated", join(ndx), join(doubled(rad, 6)), all, Kind::bad_radiation,
       "radiation records of Ba-137m do not match the index: record 10 has type code 8 where a photon"},
      {"counts that do not add up", index_file({wrong_count}), join(rad), {"Ab-1"}, Kind::bad_radiation,
       "radiation records of Ab-1    do not match the index: the group counts add up to 2 records, the index "
       "gives 3"},
      {"records beyond the end", index_file({beyond}), join(rad), {"Ab-1"}, Kind::bad_radiation,
       "radiation records of Ab-1    do not match the index: records 30 to 31 lie beyond the end of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      decay::DecayIndex x(put("d.ndx", c.index));
      decay::RadiationFile r(put("d.rad", c.radiation));
      decay::RdDecay(x, r, c.nuclides);
      ADD_FAILURE() << "no error";
    } catch (const DecayError& e) {
      EXPECT_EQ(e.kind, c.kind) << e.what();
      // rfind with position 0 can match only at the very start, so this is a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  // The undamaged set reads.
  decay::DecayIndex x(fixture("ndx"));
  decay::RadiationFile r(fixture("rad"));
  // The counterpart to the cases above: the same request succeeds on the unchanged files, so the
  // refusals come from the damage alone.
  EXPECT_EQ(decay::RdDecay(x, r, all).nuclides.size(), all.size());
}

// The fission quantities of Cf-252.
TEST(Fission, Californium252) {
  // Needs no fixture file, because SponFiss works from its three arguments alone.
  auto p = qiro::decay::SponFiss("Cf-252 ", 0.03092f, 3.77f);
  EXPECT_NEAR(p.b, 6.2173, 5e-4);
  EXPECT_NEAR(p.frag_energy, 95.14, 5e-3);
  EXPECT_NEAR(p.beta_energy, 1.2795, 5e-4);
  EXPECT_NEAR(p.delayed_yield / 0.03092f, 8.125, 5e-3);
  EXPECT_NEAR(p.P, 1.0808, 5e-4);
  EXPECT_NEAR(p.neut_energy, 2.1696, 5e-4);
  // Compared with a double product, so the tolerance has to cover the rounding of the float
  // result.
  EXPECT_NEAR(p.frag_yield, 2 * 0.03092, 1e-7);
}

}  // namespace
}  // namespace qiro::decay::test
