// Code page 437 characters.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

TEST(Cp437, EveryByteHasACharacterAndASingleColumnLookAlike) {
  const struct {
    int byte;
    char32_t unicode;
    char ascii;
  } cases[] = {
      {201, U'\u2554', '+'}, {205, U'\u2550', '-'}, {179, U'\u2502', '|'}, {186, U'\u2551', '|'},
      {174, U'\u00AB', '<'}, {175, U'\u00BB', '>'}, {17, U'\u25C4', '<'},  {16, U'\u25BA', '>'},
      {24, U'\u2191', '^'},  {25, U'\u2193', 'v'},  {230, U'\u00B5', 'u'}, {65, U'A', 'A'},
      {0, U' ', ' '},        {255, U'\u00A0', ' '}, {219, U'\u2588', '#'}, {130, U'\u00E9', 'e'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(c.byte)), c.unicode) << c.byte;
    EXPECT_EQ(cp437_to_ascii(static_cast<std::uint8_t>(c.byte)), c.ascii) << c.byte;
  }
  // The table is one to one: every byte but 0 reads back from its character.
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b))), b == 32 ? 32 : b) << b;
    EXPECT_GE(static_cast<unsigned char>(cp437_to_ascii(static_cast<std::uint8_t>(b))), 32u) << b;
  }
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), 0);  // the euro sign is not in the code page
  EXPECT_EQ(cp437_to_utf8("\xC9\xCD A"), "\u2554\u2550 A");
}

}  // namespace
}  // namespace qiro::test
