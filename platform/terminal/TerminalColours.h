// TerminalColours: how many colours a terminal shows, and the nearest terminal colour to a true
// colour in its palettes.
#pragma once

#include <cstdint>

enum class TerminalColourDepth { Direct, Palette256, Palette16 };

// The depth the environment announces: COLORTERM "truecolor" or "24bit" (or a TERM ending in
// "-direct") is direct colour; a TERM that names a 16-colour terminal ("linux", "vt100",
// "xterm", "screen" ... without "256color") is 16 colours; anything else, 256. Either may be null.
TerminalColourDepth ColourDepthFor(const char* term, const char* colorterm);

// The colour xterm shows for palette entry `index` (0-255), as 0xRRGGBB: 0-15 the system
// colours, 16-231 the 6x6x6 cube (levels 0, 95, 135, 175, 215, 255), 232-255 greys 8 + 10k.
std::uint32_t Palette256Rgb(int index);
// The colour of the 16 system colours (0-7 normal, 8-15 bright) in the common VGA values.
std::uint32_t Palette16Rgb(int index);

// The perceptual distance between two colours: squared RGB differences weighted by how strongly
// the eye sees each channel at their mean red ("redmean"). Zero only for equal colours.
int ColourDistance(std::uint32_t a, std::uint32_t b);

// The nearest entry of xterm's 256 colours, chosen among 16-255: the cube and the greys are the
// same on every terminal, where 0-15 follow the user's theme. Ties go to the lower index.
int NearestColour256(std::uint32_t rgb);
// The nearest of the 16 system colours (0-15). Ties go to the lower index.
int NearestColour16(std::uint32_t rgb);
