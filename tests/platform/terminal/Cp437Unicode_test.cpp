#include "platform/terminal/Cp437Unicode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace {

// Decodes one UTF-8 character that must fill the whole of `text`; 0 where it does not.
char32_t DecodeWhole(const std::string& text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length != text.size()) return 0;
  char32_t code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
  for (size_t i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (text[i] & 0x3F);
  }
  return code;
}

TEST(Cp437Unicode, EveryGlyphIsOneDistinctCharacterOfOneColumn) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::set<char32_t> seen;
  for (int glyph = 0; glyph < 256; ++glyph) {
    const std::string text = GlyphToUtf8(static_cast<std::uint8_t>(glyph));
    const char32_t code = DecodeWhole(text);
    ASSERT_NE(code, 0u) << "glyph " << glyph << " is not one UTF-8 character";
    EXPECT_EQ(code, GlyphCodePoint(static_cast<std::uint8_t>(glyph))) << glyph;
    // Only the question mark itself shows as one: no glyph is left without its character.
    if (glyph != '?') {
      EXPECT_NE(code, U'?') << glyph;
    }
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(code)), 1) << "glyph " << glyph;
    // Apart from the blanks (0, 32 and 255), no two glyphs look alike.
    if (glyph != 0 && glyph != 255) {
      EXPECT_TRUE(seen.insert(code).second)
          << "glyph " << glyph << " repeats U+" << std::hex << static_cast<unsigned>(code);
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Unicode, GlyphsPictureTheirCharacters) {
  struct Case {
    int glyph;
    const char* utf8;
  };
  const Case cases[] = {{0, " "},   {1, "☺"},   {7, "•"},   {13, "♪"},  {24, "↑"},  {31, "▼"},
                        {'A', "A"}, {127, "⌂"}, {128, "Ç"}, {158, "₧"}, {176, "░"}, {178, "▓"},
                        {179, "│"}, {197, "┼"}, {201, "╔"}, {219, "█"}, {223, "▀"}, {224, "α"},
                        {236, "∞"}, {249, "∙"}, {250, "·"}, {254, "■"}, {255, " "}};
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphToUtf8(static_cast<std::uint8_t>(c.glyph)), c.utf8) << c.glyph;
  }
}

}  // namespace
