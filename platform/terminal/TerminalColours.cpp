#include "platform/terminal/TerminalColours.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The VGA text-mode colours, in ANSI order (black, red, green, yellow, blue, magenta, cyan,
// white, then their bright forms), which the Linux console and most terminals start from.
constexpr std::uint32_t kSystem16[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                         0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                         0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// xterm's own defaults for its first 16 entries.
constexpr std::uint32_t kXterm16[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                        0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int Red(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(std::uint32_t rgb) {
  return static_cast<int>(rgb & 0xFF);
}

// The distance from a colour to one with the given channels.
int Distance(int r, int g, int b, int r2, int g2, int b2) {
  const int mean_red = (r + r2) / 2;
  const int dr = r - r2, dg = g - g2, db = b - b2;
  return (((512 + mean_red) * dr * dr) >> 8) + 4 * dg * dg + (((767 - mean_red) * db * db) >> 8);
}

// The cube level nearest to a channel value; the lower on a tie.
int NearestLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    int d = kCubeLevels[i] - value, best_d = kCubeLevels[best] - value;
    if (d * d < best_d * best_d) best = i;
  }
  return best;
}

// Whether a TERM names a terminal known to show only 16 colours (8 and their bright forms).
bool Is16ColourTerm(std::string_view term) {
  if (term.find("256") != std::string_view::npos) return false;
  static constexpr std::string_view kSixteen[] = {
      "linux",        "vt100",         "vt102",        "vt220",        "vt320",         "xterm",
      "xterm-color",  "xterm-16color", "screen",       "tmux",         "ansi",          "rxvt",
      "rxvt-unicode", "cons25",        "putty",        "cygwin",       "eterm",         "Eterm",
      "konsole",      "gnome",         "screen.linux", "tmux-16color", "screen-16color"};
  for (std::string_view name : kSixteen) {
    if (term == name) return true;
  }
  return false;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

TerminalColourDepth ColourDepthFor(const char* term, const char* colorterm) {
  const std::string_view colour_term = colorterm ? colorterm : "";
  const std::string_view name = term ? term : "";
  if (colour_term == "truecolor" || colour_term == "24bit" || EndsWith(name, "-direct")) {
    return TerminalColourDepth::Direct;
  }
  if (Is16ColourTerm(name)) return TerminalColourDepth::Palette16;
  return TerminalColourDepth::Palette256;
}

std::uint32_t Palette256Rgb(int index) {
  if (index < 16) return kXterm16[index & 15];
  if (index < 232) {
    const int cube = index - 16;
    return static_cast<std::uint32_t>(kCubeLevels[cube / 36] << 16 |
                                      kCubeLevels[(cube / 6) % 6] << 8 | kCubeLevels[cube % 6]);
  }
  const std::uint32_t grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
  return grey << 16 | grey << 8 | grey;
}

std::uint32_t Palette16Rgb(int index) {
  return kSystem16[index & 15];
}

int ColourDistance(std::uint32_t a, std::uint32_t b) {
  return Distance(Red(a), Green(a), Blue(a), Red(b), Green(b), Blue(b));
}

int NearestColour256(std::uint32_t rgb) {
  const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
  // For a given red level the green and blue weights are fixed, so each of those channels is
  // best at its own nearest level: six candidates cover the whole cube.
  const int green_level = kCubeLevels[NearestLevel(g)];
  const int blue_level = kCubeLevels[NearestLevel(b)];
  int best = -1, best_distance = 0;
  for (int red = 0; red < 6; ++red) {
    const int d = Distance(r, g, b, kCubeLevels[red], green_level, blue_level);
    if (best < 0 || d < best_distance) {
      best = 16 + 36 * red + 6 * NearestLevel(g) + NearestLevel(b);
      best_distance = d;
    }
  }
  for (int grey = 0; grey < 24; ++grey) {
    const int v = 8 + 10 * grey;
    const int d = Distance(r, g, b, v, v, v);
    if (d < best_distance) {
      best = 232 + grey;
      best_distance = d;
    }
  }
  return best;
}

int NearestColour16(std::uint32_t rgb) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (ColourDistance(rgb, kSystem16[i]) < ColourDistance(rgb, kSystem16[best])) best = i;
  }
  return best;
}
