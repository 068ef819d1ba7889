// Cp437Unicode: the Unicode character each code page 437 glyph pictures, for terminals that
// show text rather than a tileset.
#pragma once

#include <cstdint>
#include <string>

// The code point glyph `glyph` pictures: 1-31 and 127 their graphic characters (smiling faces,
// card suits, arrows, the house), 128-254 the letters, box lines, blocks, shades and symbols,
// 0 and 255 (which draw nothing) a space.
char32_t GlyphCodePoint(std::uint8_t glyph);
// The same character in UTF-8: one to three bytes, one terminal column, never '?'.
std::string GlyphToUtf8(std::uint8_t glyph);
// Appends GlyphToUtf8(glyph) to `out` without making a string of its own.
void AppendGlyphUtf8(std::uint8_t glyph, std::string& out);
