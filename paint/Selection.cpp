/*
 * Cut, copy, paste, clear and flip for a rectangle of canvas cells, working on app.selection,
 * app.clipboard and the document. CellsOf and Mirrored build new grids with the engine's CopyRect,
 * so the clipboard never shares cells with the canvas. Each edit to the canvas ends with Commit,
 * so it counts as one step. A paste is two calls: StartPaste turns on pasting mode, and
 * PlaceClipboard writes the cells when the click comes.
 */
#include "Selection.h"

#include <gloamreach/engine.h>

#include <algorithm>
#include <memory>

#include "App.h"

namespace {

std::shared_ptr<tilemap> CellsOf(const std::shared_ptr<tilemap>& grid, const Rect& r) {
  auto cells = tilemap::Create(r.w, r.h);
  tilemap::CopyRect(grid, r.x, r.y, r.w, r.h, cells, 0, 0, 1);
  return cells;
}

// A mirror image of `cells`, one column (or row) copy at a time.
std::shared_ptr<tilemap> Mirrored(const std::shared_ptr<tilemap>& cells, bool across) {
  const int w = cells->tmapw, h = cells->tmaph;
  auto mirror = tilemap::Create(w, h);
  if (across)
    for (int x = 0; x < w; ++x) tilemap::CopyRect(cells, x, 0, 1, h, mirror, w - 1 - x, 0, 1);
  else
    for (int y = 0; y < h; ++y) tilemap::CopyRect(cells, 0, y, w, 1, mirror, 0, h - 1 - y, 1);
  mirror->transparentcolor = cells->transparentcolor;
  return mirror;
}

}  // namespace

Rect SelectedOrAll(const App& app) {
  if (!app.selection.Empty()) return app.selection;
  const tilemap& canvas = *app.document.Canvas();
  return {0, 0, canvas.tmapw, canvas.tmaph};
}

void CopySelection(App& app) {
  // An empty selection copies nothing; clearing, by contrast, acts on the whole canvas.
  if (app.selection.Empty()) return;
  app.clipboard = CellsOf(app.document.Canvas(), app.selection);
  app.message = u"Copied " + IntToString(app.selection.w) + u" x " + IntToString(app.selection.h) +
                u" cells.";
}

void CutSelection(App& app) {
  if (app.selection.Empty()) return;
  CopySelection(app);
  ClearSelection(app);
}

void ClearSelection(App& app) {
  const Rect r = SelectedOrAll(app);
  app.document.Cells().SetTiles(r.x, r.y, r.w, r.h, kBlankGlyph, kBlankFg, kBlankBg, 1);
  app.document.Commit();
}

void StartPaste(App& app) {
  if (!app.clipboard) {
    app.message = u"Nothing to paste: copy or cut a selection first.";
    return;
  }
  app.pasting = true;
}

void PlaceClipboard(App& app, Cell at) {
  const auto& clip = app.clipboard;
  tilemap::CopyRect(clip, 0, 0, clip->tmapw, clip->tmaph, app.document.Canvas(), at.x, at.y, 1);
  app.document.Commit();
  app.pasting = false;
  app.tool = Tool::kSelect;
  const tilemap& canvas = *app.document.Canvas();
  // The new selection is clipped to the canvas. A 10-wide clipboard placed at x 75 on an 80-wide
  // canvas gives a width of 5; a place past the edge gives 0.
  const int w = std::min(clip->tmapw, canvas.tmapw - at.x),
            h = std::min(clip->tmaph, canvas.tmaph - at.y);
  app.selection = {at.x, at.y, std::max(w, 0), std::max(h, 0)};
}

void Flip(App& app, bool across) {
  if (app.pasting) {
    // While pasting, only the clipboard is mirrored; the canvas is not touched and nothing is
    // committed.
    app.clipboard = Mirrored(app.clipboard, across);
    return;
  }
  const Rect r = SelectedOrAll(app);
  auto mirror = Mirrored(CellsOf(app.document.Canvas(), r), across);
  tilemap::CopyRect(mirror, 0, 0, r.w, r.h, app.document.Canvas(), r.x, r.y, 1);
  app.document.Commit();
}
