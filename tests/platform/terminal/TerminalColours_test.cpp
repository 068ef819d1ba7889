#include "platform/terminal/TerminalColours.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(TerminalColours, DepthFollowsColortermThenTerm) {
  struct Case {
    const char* term;
    const char* colorterm;
    TerminalColourDepth depth;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", TerminalColourDepth::Direct},
      {"linux", "24bit", TerminalColourDepth::Direct},
      {"xterm-direct", nullptr, TerminalColourDepth::Direct},
      {"xterm-256color", nullptr, TerminalColourDepth::Palette256},
      {"tmux-256color", "", TerminalColourDepth::Palette256},
      {"xterm-kitty", nullptr, TerminalColourDepth::Palette256},
      {nullptr, nullptr, TerminalColourDepth::Palette256},
      {"linux", nullptr, TerminalColourDepth::Palette16},
      {"vt100", "yes", TerminalColourDepth::Palette16},
      {"xterm", nullptr, TerminalColourDepth::Palette16},
      {"screen", nullptr, TerminalColourDepth::Palette16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourDepthFor(c.term, c.colorterm), c.depth)
        << (c.term ? c.term : "(none)") << " / " << (c.colorterm ? c.colorterm : "(none)");
  }
}

TEST(TerminalColours, PalettesHoldXtermsValues) {
  EXPECT_EQ(Palette256Rgb(16), 0x000000u);
  EXPECT_EQ(Palette256Rgb(67), 0x5F87AFu);  // cube 1, 2, 3
  EXPECT_EQ(Palette256Rgb(231), 0xFFFFFFu);
  EXPECT_EQ(Palette256Rgb(232), 0x080808u);
  EXPECT_EQ(Palette256Rgb(255), 0xEEEEEEu);
  EXPECT_EQ(Palette16Rgb(4), 0x0000AAu);
  EXPECT_EQ(Palette16Rgb(11), 0xFFFF55u);
}

TEST(TerminalColours, NearestColoursOnATableOfCases) {
  struct Case {
    std::uint32_t rgb;
    int nearest256, nearest16;
  };
  const Case cases[] = {
      {0x000000, 16, 0},    // black
      {0xFFFFFF, 231, 15},  // white
      {0xFF0000, 196, 1},   // the cube's corners; nearer VGA red than its bright form
      {0x0000FF, 21, 4},   {0x5F87AF, 67, 7},  // on the cube
      {0x808080, 244, 7},                      // greys fall on the grey ramp
      {0x767676, 243, 8},  {0x0A0A0A, 232, 0},
      {0xAA5500, 130, 3},  // the VGA colours on the 16 exactly
      {0x00AAAA, 37, 6},   {0xAAAAAA, 248, 7},
      {0x737373, 243, 8},  // halfway between cube levels: the greys win
      {0x010203, 16, 0},   // near black
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestColour256(c.rgb), c.nearest256) << std::hex << c.rgb;
    EXPECT_EQ(NearestColour16(c.rgb), c.nearest16) << std::hex << c.rgb;
  }
}

// The search over six cube candidates and the greys against the plain rule: the lowest index
// of the least distance over all of 16-255.
TEST(TerminalColours, Nearest256AgreesWithBruteForceOnRandomColours) {
  std::mt19937 random(256);
  for (int i = 0; i < 200000; ++i) {
    // Every fourth colour a grey or near one, where cube and ramp compete.
    std::uint32_t rgb = random() & 0xFFFFFF;
    if (i % 4 == 0) rgb = (rgb & 0xFF) * 0x010101 ^ (random() & 0x030303);
    int best = 16;
    for (int index = 17; index < 256; ++index) {
      if (ColourDistance(rgb, Palette256Rgb(index)) < ColourDistance(rgb, Palette256Rgb(best))) {
        best = index;
      }
    }
    ASSERT_EQ(NearestColour256(rgb), best) << std::hex << rgb;
  }
}

TEST(TerminalColours, DistanceIsZeroOnlyForEqualColoursAndWeighsGreenMost) {
  EXPECT_EQ(ColourDistance(0x123456, 0x123456), 0);
  EXPECT_GT(ColourDistance(0x123456, 0x123457), 0);
  EXPECT_GT(ColourDistance(0x000000, 0x002000), ColourDistance(0x000000, 0x200000));
  EXPECT_GT(ColourDistance(0x000000, 0x002000), ColourDistance(0x000000, 0x000020));
}

}  // namespace
