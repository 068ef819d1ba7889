// Plain text export: glyphs as their code page 437 characters in UTF-8, one line per row.
#include "paint/formats/TextExport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/grid/tilemap.h"

namespace {

TEST(TextExport, CodePage437Characters) {
  const std::pair<int, char32_t> spots[] = {
      {0, U' '},        {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {6, U'♠'},   {8, U'◘'},
      {13, U'♪'},       {16, U'►'},  {19, U'‼'},  {24, U'↑'},  {27, U'←'},  {31, U'▼'},
      {32, U' '},       {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'}, {155, U'¢'},
      {176, U'░'},      {179, U'│'}, {196, U'─'}, {201, U'╔'}, {206, U'╬'}, {219, U'█'},
      {224, U'α'},      {225, U'ß'}, {227, U'π'}, {236, U'∞'}, {251, U'√'}, {254, U'■'},
      {255, U'\u00A0'},
  };
  for (auto [glyph, character] : spots) {
    EXPECT_EQ(Cp437Character(uint8_t(glyph)), character) << glyph;
  }
  // A wrong entry in the table shows as a control character or as one character twice.
  std::set<char32_t> seen;
  for (int glyph = 1; glyph < 256; ++glyph) {
    const char32_t c = Cp437Character(uint8_t(glyph));
    EXPECT_TRUE(c >= 0x20 && (c < 0x7F || c >= 0xA0)) << glyph;
    EXPECT_TRUE(seen.insert(c).second) << glyph << " repeats a character";
  }
}

TEST(TextExport, RowsBecomeLinesOfUtf8) {
  auto grid = tilemap::Create(3, 2);
  grid->InsertString(0, 0, u"Ab", 1, 2, 0, 1, 0);  // glyph 0 stays at the row's end
  grid->SetTile(0, 1, 1, 1, 1, 1);
  grid->SetTile(1, 1, 205, 1, 1, 1);
  grid->SetTile(2, 1, 219, 1, 1, 1);
  EXPECT_EQ(GridToUtf8Text(*grid), "Ab \n\u263A\u2550\u2588\n");
  EXPECT_EQ(GridToUtf8Text(*tilemap::Create(0, 0)), "");
  EXPECT_EQ(GridToUtf8Text(*tilemap::Create(2, 3)), "  \n  \n  \n");
}

}  // namespace
