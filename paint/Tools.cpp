/*
 * Turns left-button presses, drags and releases on the canvas into edits for the current tool, and
 * draws the preview of what they would do. The brush writes to the document at once and marks it
 * Touched. Shapes, box lines, fill and text write only on release, or while typing, and the
 * preview shows them on the view's copy of the cells in the meantime. Release and CancelTool call
 * Commit, which closes a step. FillMask caches the fill area in App. ChooseTool and CancelTool end
 * whatever is in progress before the tool changes.
 */
#include "Tools.h"

#include <algorithm>
#include <utility>

#include "App.h"
#include "BoxLines.h"
#include "Selection.h"
#include "Shapes.h"

namespace {

void PutInk(tilemap& grid, Cell c, const Ink& ink) {
  grid.SetTile(c.x, c.y, ink.GlyphOrKeep(), ink.ForegroundOrKeep(), ink.BackgroundOrKeep(), 0);
}

// offset turns canvas cells into view cells: cell (12,7) with scroll (10,5) lands on (2,2).
void PutInk(tilemap& grid, const std::vector<Cell>& cells, const Ink& ink, Cell offset = {}) {
  for (const Cell& c : cells) PutInk(grid, {c.x - offset.x, c.y - offset.y}, ink);
}

// The cells a shape tool puts down for a drag from a to b.
std::vector<Cell> ShapeCells(const App& app, Cell a, Cell b) {
  switch (app.tool) {
    case Tool::kLine:
      return LineCells(a, b);
    case Tool::kRect:
      return RectCells(a, b, app.filledrect);
    case Tool::kOval:
      return OvalCells(a, b, app.filledoval);
    default:
      // A tool that draws no shape gives just the starting cell.
      return {a};
  }
}

bool ShapeTool(Tool tool) {
  return tool == Tool::kLine || tool == Tool::kRect || tool == Tool::kOval;
}

void Fill(App& app, Cell seed) {
  tilemap& canvas = app.document.Cells();
  const Ink& ink = app.ink;
  canvas.FloodFillMatching(app.document.Canvas(), seed.x, seed.y, ink.GlyphOrKeep(),
                           ink.ForegroundOrKeep(), ink.BackgroundOrKeep(), 0, app.fillmatch, 0);
  PutInk(canvas, seed, ink);  // the engine's fill paints the seed only when it is reached again
}

// Swaps the colours of the cells of r (canvas cells) in the view's grid: the selection's look.
void Invert(tilemap& shown, Rect r, Cell scroll) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      int ch = -1, fg = 0, bg = 0;
      shown.GrabTileInt(x - scroll.x, y - scroll.y, ch, fg, bg);
      if (ch >= 0) shown.SetTile(x - scroll.x, y - scroll.y, 255, bg, fg, 0);
    }
}

void PreviewFill(App& app, tilemap& shown, Cell scroll) {
  // Each view cell is looked up in the canvas-sized mask at its canvas position (view cell plus
  // scroll). Marked cells get the ink.
  const tilemap& mask = *FillMask(app, app.hover);
  for (int y = 0; y < shown.tmaph; ++y)
    for (int x = 0; x < shown.tmapw; ++x) {
      int marked = 0, fg = 0, bg = 0;
      mask.GrabTileInt(x + scroll.x, y + scroll.y, marked, fg, bg);
      if (marked) PutInk(shown, {x, y}, app.ink);
    }
}

}  // namespace

// The order is both the panel's order and the row index PanelClicks uses.
const std::vector<ToolInfo>& AllTools() {
  static const std::vector<ToolInfo> tools = {
      {Tool::kBrush, KEY_B, u"Brush"},    {Tool::kLine, KEY_L, u"Line"},
      {Tool::kRect, KEY_R, u"Rectangle"}, {Tool::kOval, KEY_O, u"Oval"},
      {Tool::kFill, KEY_F, u"Fill"},      {Tool::kText, KEY_T, u"Text"},
      {Tool::kSelect, KEY_S, u"Select"},  {Tool::kBox, KEY_X, u"Box lines"},
  };
  return tools;
}

const ToolInfo& InfoOf(Tool tool) {
  for (const ToolInfo& info : AllTools())
    if (info.tool == tool) return info;
  // A tool not in the list gets the first entry.
  return AllTools().front();
}

void ChooseTool(App& app, Tool tool) {
  if (tool == app.tool) {
    // Choosing the current tool again switches its variant; 3 - boxstroke swaps 1 and 2.
    if (tool == Tool::kRect) app.filledrect = !app.filledrect;
    if (tool == Tool::kOval) app.filledoval = !app.filledoval;
    if (tool == Tool::kBox) app.boxstroke = 3 - app.boxstroke;
  }
  // A drag, typing or paste in progress ends before the tool changes. The selection stays only for
  // the select tool.
  CancelTool(app);
  app.tool = tool;
  if (tool != Tool::kSelect) app.selection = {};
}

void PressOnCanvas(App& app, Cell cell) {
  app.dragging = true;
  app.dragstart = app.dragnow = cell;
  // While pasting, a press only starts the drag; the clipboard goes down on release.
  if (app.pasting) return;
  if (app.tool == Tool::kBrush) {
    PutInk(app.document.Cells(), cell, app.ink);
    app.document.Touched();
  }
  if (app.tool == Tool::kSelect) app.selection = Spanning(cell, cell);
}

void DragOnCanvas(App& app, Cell cell) {
  // A repeat of the same cell does nothing.
  if (!app.dragging || cell == app.dragnow) return;
  if (app.tool == Tool::kBrush && !app.pasting) {
    // The brush joins the previous cell to this one with a line, so a fast move leaves no gaps.
    PutInk(app.document.Cells(), LineCells(app.dragnow, cell), app.ink);
    app.document.Touched();
  }
  app.dragnow = cell;
  if (app.tool == Tool::kSelect && !app.pasting) {
    const Rect r = Spanning(app.dragstart, cell);
    const tilemap& canvas = app.document.Cells();
    // The drag may leave the canvas, so the rectangle is clipped to it. For r = {-3, 5, 9, 96} on
    // an 80 x 25 canvas: x0 0, y0 5, x1 6, y1 25, giving {0, 5, 6, 20}.
    const int x1 = std::min(r.x + r.w, canvas.tmapw), y1 = std::min(r.y + r.h, canvas.tmaph);
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    app.selection = {x0, y0, x1 - x0, y1 - y0};
  }
}

void ReleaseOnCanvas(App& app, Cell cell) {
  if (!app.dragging) return;
  // The final drag step runs first, so a brush stroke reaches the release cell.
  DragOnCanvas(app, cell);
  app.dragging = false;
  tilemap& canvas = app.document.Cells();
  if (app.pasting) {
    PlaceClipboard(app, cell);
    return;
  }
  switch (app.tool) {
    case Tool::kLine:
    case Tool::kRect:
    case Tool::kOval:
      PutInk(canvas, ShapeCells(app, app.dragstart, cell), app.ink);
      break;
    case Tool::kBox:
      DrawBoxLines(canvas, app.dragstart, cell, app.boxstroke, app.ink);
      break;
    case Tool::kFill:
      Fill(app, cell);
      break;
    case Tool::kText:
      app.document.Commit();  // text typed at the cursor before ends there
      app.typing = true;
      app.textstart = app.textcursor = cell;
      ClearKeys();  // what was typed before the click is not text
      break;
    default:
      break;
  }
  // One commit after every release ends the brush stroke or the shape as a step.
  app.document.Commit();
}

bool CancelTool(App& app) {
  const bool busy = app.dragging || app.typing || app.pasting;
  // A brush stroke already on the canvas stays, and typed text is one step.
  if (app.dragging || app.typing) app.document.Commit();
  app.dragging = app.typing = app.pasting = false;
  // Pending keys are dropped only when something was actually ended.
  if (busy) ClearKeys();
  return busy;
}

void TypeText(App& app) {
  tilemap& canvas = app.document.Cells();
  for (int c = NextCharCode(); c != 0; c = NextCharCode()) {
    Cell& at = app.textcursor;
    // Enter (13) moves the cursor to the start column on the next row: from (6,2) after typing at
    // (4,2), it goes to (4,3).
    if (c == 13) {
      at = {app.textstart.x, at.y + 1};
      continue;
    }
    // Backspace (8) steps left, stopping at column 0, then clears that cell to glyph 0 with
    // colours 255.
    if (c == 8) {
      if (at.x > 0) --at.x;
      canvas.SetTile(at.x, at.y, 0, 255, 255, 0);
    } else if (c >= 32 && c < 255) {
      canvas.SetTile(at.x, at.y, static_cast<uint8_t>(c), app.ink.ForegroundOrKeep(),
                     app.ink.BackgroundOrKeep(), 0);
      ++at.x;
    }
    app.document.Touched();  // the text typed until the tool stops is one step
  }
}

std::shared_ptr<tilemap> FillMask(App& app, Cell seed) {
  const auto& canvas = app.document.Canvas();
  // The cached mask is reused while the seed, the document's revision and the fill rule are all
  // unchanged.
  if (app.fillmask && app.fillseed == seed && app.fillrevision == app.document.Revision() &&
      app.fillmaskmatch == app.fillmatch)
    return app.fillmask;
  auto mask = tilemap::Create(canvas->tmapw, canvas->tmaph);
  canvas->FloodFillMatching(mask, seed.x, seed.y, 1, 255, 255, 0, app.fillmatch, 0);
  // The seed is marked by hand, matching what Fill does to the canvas.
  mask->SetTile(seed.x, seed.y, 1, 255, 255, 0);
  app.fillmask = mask;
  app.fillseed = seed;
  app.fillrevision = app.document.Revision();
  app.fillmaskmatch = app.fillmatch;
  return mask;
}

void PreviewTool(App& app, const std::shared_ptr<tilemap>& view) {
  const Cell scroll = app.view.Scroll();
  tilemap& shown = *view;
  // Only one preview is drawn, in this order: paste, selection, text cursor, shape drag, box drag,
  // then the hover previews.
  if (app.pasting) {
    if (app.hovering && app.clipboard) {
      tilemap::CopyRect(app.clipboard, 0, 0, app.clipboard->tmapw, app.clipboard->tmaph, view,
                        app.hover.x - scroll.x, app.hover.y - scroll.y, 1);
    }
    return;
  }
  if (app.tool == Tool::kSelect) {
    if (!app.selection.Empty()) Invert(shown, app.selection, scroll);
    return;
  }
  if (app.tool == Tool::kText) {
    if (app.typing)
      Invert(shown, {app.textcursor.x, app.textcursor.y, 1, 1}, scroll);
    else if (app.hovering)
      Invert(shown, {app.hover.x, app.hover.y, 1, 1}, scroll);
    return;
  }
  if (app.dragging && ShapeTool(app.tool)) {
    PutInk(shown, ShapeCells(app, app.dragstart, app.dragnow), app.ink, scroll);
    return;
  }
  if (app.dragging && app.tool == Tool::kBox) {
    const Cell a{app.dragstart.x - scroll.x, app.dragstart.y - scroll.y};
    const Cell b{app.dragnow.x - scroll.x, app.dragnow.y - scroll.y};
    DrawBoxLines(shown, a, b, app.boxstroke, app.ink);
    return;
  }
  // Hover previews appear only when the pointer is over the canvas and no drag is under way.
  if (!app.hovering || app.dragging) return;
  if (app.tool == Tool::kFill) {
    PreviewFill(app, shown, scroll);
    return;
  }
  if (app.tool == Tool::kBox) {
    DrawBoxLines(shown, {app.hover.x - scroll.x, app.hover.y - scroll.y},
                 {app.hover.x - scroll.x, app.hover.y - scroll.y}, app.boxstroke, app.ink);
    return;
  }
  PutInk(shown, {app.hover.x - scroll.x, app.hover.y - scroll.y}, app.ink);
}
