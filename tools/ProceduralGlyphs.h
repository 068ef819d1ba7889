// ProceduralGlyphs: the glyphs of code page 437 that can be drawn from their geometry alone
// (shades, box drawing, blocks, pointers), for fonts that lack them. Lines run through the cell
// centre and reach the cell edges, so neighbouring box glyphs join.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tools/GlyphBitmap.h"

namespace procedural_detail {

enum Line { kNone = 0, kSingle = 1, kDouble = 2 };
struct Arms {
  Line up, down, left, right;
};

// Box drawing glyphs 179 (0xB3) to 218 (0xDA): the kind of line leaving the centre each way.
inline constexpr Arms kBoxArms[40] = {
    {kSingle, kSingle, kNone, kNone},     {kSingle, kSingle, kSingle, kNone},
    {kSingle, kSingle, kDouble, kNone},   {kDouble, kDouble, kSingle, kNone},
    {kNone, kDouble, kSingle, kNone},     {kNone, kSingle, kDouble, kNone},
    {kDouble, kDouble, kDouble, kNone},   {kDouble, kDouble, kNone, kNone},
    {kNone, kDouble, kDouble, kNone},     {kDouble, kNone, kDouble, kNone},
    {kDouble, kNone, kSingle, kNone},     {kSingle, kNone, kDouble, kNone},
    {kNone, kSingle, kSingle, kNone},     {kSingle, kNone, kNone, kSingle},
    {kSingle, kNone, kSingle, kSingle},   {kNone, kSingle, kSingle, kSingle},
    {kSingle, kSingle, kNone, kSingle},   {kNone, kNone, kSingle, kSingle},
    {kSingle, kSingle, kSingle, kSingle}, {kSingle, kSingle, kNone, kDouble},
    {kDouble, kDouble, kNone, kSingle},   {kDouble, kNone, kNone, kDouble},
    {kNone, kDouble, kNone, kDouble},     {kDouble, kNone, kDouble, kDouble},
    {kNone, kDouble, kDouble, kDouble},   {kDouble, kDouble, kNone, kDouble},
    {kNone, kNone, kDouble, kDouble},     {kDouble, kDouble, kDouble, kDouble},
    {kSingle, kNone, kDouble, kDouble},   {kDouble, kNone, kSingle, kSingle},
    {kNone, kSingle, kDouble, kDouble},   {kNone, kDouble, kSingle, kSingle},
    {kDouble, kNone, kNone, kSingle},     {kSingle, kNone, kNone, kDouble},
    {kNone, kSingle, kNone, kDouble},     {kNone, kDouble, kNone, kSingle},
    {kDouble, kDouble, kSingle, kSingle}, {kSingle, kSingle, kDouble, kDouble},
    {kSingle, kNone, kSingle, kNone},     {kNone, kSingle, kNone, kSingle},
};

// How far toward the centre one track of an arm runs, as an offset from the centre along the
// arm (-1 the near side, 0 the centre, +1 the far side). `offset` is the track's place across
// the arm (-1 or +1 for the two lines of a double arm, 0 for a single line); `before` and
// `after` are the crossing arms on the side of offset -1 and +1; `opposite` is the arm that
// continues this one beyond the centre.
inline int TrackEnd(Line kind, int offset, Line before, Line after, Line opposite) {
  if (kind == kSingle) {
    if (opposite != kNone) return 1;
    if (std::max(before, after) != kDouble) return 0;
    return (before != kNone && after != kNone) ? -1 : 1;  // meet a through line, or close a corner
  }
  Line side = offset < 0 ? before : after;
  Line other = offset < 0 ? after : before;
  if (side == kDouble) return -1;
  if (side == kSingle) return 0;
  if (other == kDouble) return 1;
  if (other == kSingle) return 0;
  return opposite != kNone ? 1 : 0;
}

// Draws one arm: `fromStart` arms run from the top or left edge, the others from the bottom or
// right edge; `vertical` arms run up or down.
inline void DrawArm(GlyphBitmap& g, bool vertical, bool fromStart, Line kind, Line before,
                    Line after, Line opposite) {
  if (kind == kNone) return;
  int cx = (g.width - 1) / 2, cy = (g.height - 1) / 2;
  int along = vertical ? cy : cx, length = vertical ? g.height : g.width;
  int across = vertical ? cx : cy;
  for (int offset = -1; offset <= 1; ++offset) {
    if ((kind == kSingle) != (offset == 0)) continue;
    int end = along + (fromStart ? 1 : -1) * TrackEnd(kind, offset, before, after, opposite);
    int from = fromStart ? 0 : end, to = fromStart ? end : length - 1;
    for (int p = from; p <= to; ++p) {
      if (vertical)
        g.Set(across + offset, p);
      else
        g.Set(p, across + offset);
    }
  }
}

inline GlyphBitmap BoxGlyph(int code, int w, int h) {
  GlyphBitmap g(w, h);
  Arms a = kBoxArms[code - 0xB3];
  DrawArm(g, true, true, a.up, a.left, a.right, a.down);
  DrawArm(g, true, false, a.down, a.left, a.right, a.up);
  DrawArm(g, false, true, a.left, a.up, a.down, a.right);
  DrawArm(g, false, false, a.right, a.up, a.down, a.left);
  return g;
}

// Light, medium and dark shade: a quarter, half and three quarters of the pixels set.
inline GlyphBitmap ShadeGlyph(int code, int w, int h) {
  GlyphBitmap g(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool quarter = y % 2 == 0 && (x + y / 2) % 2 == 0;
      bool half = (x + y) % 2 == 0;
      if ((code == 0xB0 && quarter) || (code == 0xB1 && half) || (code == 0xB2 && !quarter)) {
        g.Set(x, y);
      }
    }
  }
  return g;
}

// Full, lower half, left half, right half and upper half block, and the small square 0xFE.
inline GlyphBitmap BlockGlyph(int code, int w, int h) {
  GlyphBitmap g(w, h);
  int side = std::max(1, w - 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool on = code == 0xDB || (code == 0xDC && y >= h / 2) || (code == 0xDD && x < w / 2) ||
                (code == 0xDE && x >= w / 2) || (code == 0xDF && y < h / 2) ||
                (code == 0xFE && x >= (w - side) / 2 && x < (w - side) / 2 + side &&
                 y >= (h - side) / 2 && y < (h - side) / 2 + side);
      if (on) g.Set(x, y);
    }
  }
  return g;
}

// The pointers 0x10 (right) and 0x11 (left): a solid triangle centred on the middle row.
inline GlyphBitmap PointerGlyph(int code, int w, int h) {
  GlyphBitmap g(w, h);
  int reach = std::min(w - 1, (h - 1) / 2);  // widest row, in pixels
  int cy = (h - 1) / 2;
  for (int y = cy - reach + 1; y <= cy + reach - 1; ++y) {
    int run = reach - std::abs(y - cy);
    for (int i = 0; i < run; ++i) g.Set(code == 0x10 ? i : w - 1 - i, y);
  }
  return g;
}

}  // namespace procedural_detail

// The glyph for a code page 437 code drawn from its geometry, or none when it has no such form.
inline std::optional<GlyphBitmap> ProceduralGlyph(int code, int w, int h) {
  using namespace procedural_detail;
  if (code >= 0xB0 && code <= 0xB2) return ShadeGlyph(code, w, h);
  if (code >= 0xB3 && code <= 0xDA) return BoxGlyph(code, w, h);
  if ((code >= 0xDB && code <= 0xDF) || code == 0xFE) return BlockGlyph(code, w, h);
  if (code == 0x10 || code == 0x11) return PointerGlyph(code, w, h);
  return std::nullopt;
}
