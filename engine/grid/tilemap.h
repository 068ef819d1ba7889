// tilemap: a fixed-size grid of character cells, each a glyph number, a foreground colour number
// and a background colour number (all 0..255), plus the grid's particles.
//
// Cells live in three planes in `tmap`, one after the other: glyphs, then foregrounds, then
// backgrounds; each plane is tmapw * tmaph bytes in row order, column fastest. The cell in
// column x, row y is at byte x + y * tmapw of each plane. Files and checksums use this order.
//
// Edges: a cell is inside when 0 <= x < tmapw and 0 <= y < tmaph. Writes skip cells outside,
// reads leave their out-parameters alone; nothing ever touches memory outside `tmap`, even when
// the public fields have been changed so that they no longer agree with its size.
// Keep value: a write given 255 for a component leaves it unchanged unless `force` is not 0.
// For colours 255 also means "no colour": Draw paints nothing for it, nor for transparentcolor.
//
// Operations are spread over files by facet: tilemap.cpp (creation, cell writes and reads,
// fills, tables), tilemap_copy.cpp, tilemap_floodfill.cpp, tilemap_text.cpp (InsertString),
// tilemap_particles.cpp, tilemap_draw.cpp, tilemap_names.cpp, tilemap_file.cpp, tilemap_export.cpp,
// and engine/ui/tilemap_gadgets.cpp (DrawWindow, DrawLabel). Their inner loops, sixteen cells at a
// time: OpenCells.h (the flood fill's scan), TextRun.h (InsertString's runs), CellRuns.h (the
// file's runs).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/grid/ControlNames.h"
#include "engine/grid/tparticle.h"
#include "platform/core/List.h"
#include "platform/core/String.h"

class TStream;
class TPixmap;
class gadget;

class tilemap {
 public:
  // A grid of w columns and h rows, every byte 0, transparentcolor 9, no particles.
  // A negative w or h gives an empty 0 x 0 grid. Sizes whose 3 * w * h bytes exceed the 32-bit
  // signed range, or that cannot be allocated, end the process through Fatal with a message
  // naming the size.
  static std::shared_ptr<tilemap> Create(int w, int h);

  // Copies the w x h cells at (sx, sy) of src to (dx, dy) of dst, cell by cell (columns outer,
  // rows inner). A source cell outside src repeats the last cell read (0, 0, 0 before the
  // first). When src and dst are the same grid and the rectangles overlap or touch, the copy
  // goes through a temporary grid of zeros, so 255 with force 0 arrives as 0. Returns 0.
  static int CopyRect(const std::shared_ptr<tilemap>& src, int sx, int sy, int w, int h,
                      const std::shared_ptr<tilemap>& dst, int dx, int dy, int force);

  // 1 when (x, y) is inside and was written, else 0.
  int SetTile(int x, int y, uint8_t ch, uint8_t fg, uint8_t bg, int force);
  // SetTile for every cell of the rectangle, columns outer, rows inner. Returns 0.
  int SetTiles(int x, int y, int w, int h, uint8_t ch, uint8_t fg, uint8_t bg, int force);
  // Writes only the colours of the rectangle's cells; the glyphs are never touched. Returns 0.
  int SetColors(int x, int y, int w, int h, uint8_t fg, uint8_t bg, int force);
  // Writes every cell; only an argument of exactly 255 keeps (the low 8 bits are stored).
  // 0 when nothing was to be written (all 255, force 0), else 1.
  int Fill(int ch, int fg, int bg, int force);
  // As Fill for the two colour planes.
  int FillColor(int fg, int bg, int force);
  // Always 0; out-parameters are left alone for a cell outside.
  int GrabTile(int x, int y, uint8_t& ch, uint8_t& fg, uint8_t& bg) const;
  int GrabTileInt(int x, int y, int& ch, int& fg, int& bg) const;
  // An independent copy: cells, drawtime, transparentcolor and fresh copies of the particles.
  std::shared_ptr<tilemap> Copy() const;
  // The whole of src copied with its top-left cell at (x, y). Returns 0.
  int InsertMapImage(const std::shared_ptr<tilemap>& src, int x, int y, int force);
  // A 16 x 16 block of glyphs 0..255 at (x, y), colours unchanged. Returns 0.
  int InsertCharTable(int x, int y);
  // A 16 x 16 block of glyph 0 on backgrounds 0..255 at (x, y), foregrounds unchanged.
  int InsertColorTable(int x, int y);
  // Fills the region of this grid connected to (x, y) whose cells equal the seed cell, writing
  // into dst (this grid or another). diagonal 0: four neighbours, 1 or more: eight, negative:
  // none. paintall 1 also paints the ring of non-matching neighbours. Returns the number of
  // cell writes: each region cell once, plus with paintall each ring cell every time it is met.
  int FloodFill(const std::shared_ptr<tilemap>& dst, int x, int y, uint8_t ch, uint8_t fg,
                uint8_t bg, int diagonal, int paintall, int force);
  // FloodFill with paintall 0 where a cell looks like the seed when the components named in
  // `match` are equal: 1 glyph, 2 foreground, 4 background, added up (7 is FloodFill's rule, 0
  // takes every connected cell). A painter's fill of one colour over art of many glyphs, say.
  int FloodFillMatching(const std::shared_ptr<tilemap>& dst, int x, int y, uint8_t ch, uint8_t fg,
                        uint8_t bg, int diagonal, int match, int force);
  // A new grid of w x h cells holding this grid's cells where both have them, at the same
  // places, and (ch, fg, bg) in the others; drawtime and transparentcolor carry over, particles
  // do not. The grid itself keeps its size, as every grid does. Sizes as for Create.
  std::shared_ptr<tilemap> Resized(int w, int h, uint8_t ch, uint8_t fg, uint8_t bg) const;
  // Writes text one character per cell from (x, y). colorcodes: "@n@" sets the foreground to
  // n mod 256, "@@" returns to fg. newlines: character 255 goes to column x of the next row.
  // Writing stops at the first character whose cell is outside. Returns 0.
  int InsertString(int x, int y, const String& text, uint8_t fg, uint8_t bg, int colorcodes,
                   int force, int newlines);

  // Appends a particle with these field values to tplist and returns it.
  std::shared_ptr<tparticle> AddParticle(float x, float y, float xv, float yv, int blinkrate,
                                         int life, uint8_t ch, uint8_t color, uint8_t bgcolor);
  // Removes every particle. Returns 0.
  int ClearParticles();

  // Paints a w x h view of the grid, scrolled to (scrollx, scrolly), at window cell (x, y),
  // moving and ageing the particles inside the view. -1 for w or h means the whole grid.
  int Draw(int x, int y, int scrollx, int scrolly, int w, int h);
  // Draw with every cell `zoom` times larger (a whole number, below 1 taken as 1): the view's
  // top-left cell at window cell (x, y), and each of its w x h cells covering zoom x zoom window
  // cells. A program's magnified view of a drawing; zoom 1 is Draw.
  int DrawZoomed(int x, int y, int scrollx, int scrolly, int w, int h, int zoom);

  // Cell-map files ("VXTM" plain, "VXTR" run-length) and PNG export.
  int Save(const String& path);
  int WriteRLE(TStream& stream);
  // Writes the plain layout ("VXTM": header, the cell bytes as they are, "EOF"). Returns 0.
  int WritePlain(TStream& stream);
  int rlesize() const;
  int32_t GetChecksum() const;
  static std::shared_ptr<tilemap> Read(const String& path);
  // Read for a program that goes on whatever the file holds: never raises. Null with `error`
  // saying why for a file that cannot be opened, is no cell-map file, is cut short, lacks its
  // "EOF", fails its checksum, or is wider than maxw or taller than maxh cells (refused before
  // its cells are read). The texts are sentences about "The file" (see tilemap_file.cpp).
  static std::shared_ptr<tilemap> Load(const String& path, String& error, int maxw = 0x7FFFFFFF,
                                       int maxh = 0x7FFFFFFF);
  std::shared_ptr<TPixmap> ExportPNG(const String& path, int level);

  // Names the w x h cells at (x, y) for keyboard focus and assistive technology (see
  // ControlNames.h): a control of `role` called `name`. A name given again for the same role and
  // rectangle replaces the earlier one, so a state that changes from pass to pass is named anew
  // in place. Draw shows the names where it draws the grid. Returns 0.
  int NameCells(ControlRole role, int x, int y, int w, int h, const String& name,
                bool selected = false, bool active = false);
  // Forgets every name: the first step of naming a rebuilt picture. Returns 0.
  int ClearNames();

  // Shortcuts into the interface layer: create a gadget and draw it into this grid at once.
  std::shared_ptr<gadget> DrawWindow(const String& title, int x, int y, int w, int h);
  std::shared_ptr<gadget> DrawLabel(const String& title, int x, int y, int w, int h);

  int32_t drawtime = 0;                     // number of Draw calls so far; times particle blinking
  int32_t tmapw = 0;                        // width in cells
  int32_t tmaph = 0;                        // height in cells
  std::vector<uint8_t> tmap;                // 3 * tmapw * tmaph bytes, three planes (see above)
  List<std::shared_ptr<tparticle>> tplist;  // live particles in the order they were added
  int32_t transparentcolor = 9;             // a colour number Draw never paints
  std::vector<NamedCells> names;            // what the cells mean, as the program named them

 private:
  // Inside the grid, and the grid's fields agree with the size of tmap.
  bool Inside(int64_t x, int64_t y) const;
  // SetTile on wide coordinates, so callers may add offsets without overflowing.
  int SetTileAt(int64_t x, int64_t y, uint8_t ch, uint8_t fg, uint8_t bg, int force);
  // Byte index of the cell's glyph; add PlaneSize() once or twice for its colours.
  size_t CellIndex(int64_t x, int64_t y) const;
  // tmapw * tmaph, or 0 when the fields do not agree with the size of tmap.
  size_t PlaneSize() const;
  // CopyRect on plain references; the same object on both sides means the same grid.
  static void CopyCells(const tilemap& src, int sx, int sy, int w, int h, tilemap& dst, int dx,
                        int dy, int force);
  // Sets every byte of plane 0, 1 or 2 to the low 8 bits of value.
  void FillPlane(int plane, int value);
};
