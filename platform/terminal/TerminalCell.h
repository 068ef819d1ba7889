// TerminalCell: one cell of a grid as the terminal shows it, a code page 437 glyph with its
// foreground and background colours.
#pragma once

#include <cstdint>

struct TerminalCell {
  std::uint8_t glyph = 32;      // code page 437
  std::uint32_t fg = 0xFFFFFF;  // 0xRRGGBB
  std::uint32_t bg = 0;         // 0xRRGGBB

  bool operator==(const TerminalCell&) const = default;
};
