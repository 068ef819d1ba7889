// Document: the canvas being drawn, the file it belongs to, its history, and whether it holds
// changes that no file has. "Unsaved" is honest: it compares the history's state with the
// state the file was last written at, so undoing back to the saved drawing clears it.
#pragma once

#include <gloamreach/engine.h>

#include <cstdint>
#include <memory>

#include "History.h"

// The largest canvas, in cells each way.
constexpr int kMaxCanvas = 1024;

// The cell a new canvas is made of: blank, near-white on black.
constexpr uint8_t kBlankGlyph = 0, kBlankFg = 0, kBlankBg = 7;

class Document {
 public:
  // A new canvas of w x h blank cells, belonging to no file.
  void New(int w, int h);
  // Takes `grid` as the drawing of the file at `path` (empty: none), just read from it.
  void Adopt(const std::shared_ptr<tilemap>& grid, const String& path);
  // As Adopt, for a drawing that no file holds yet (one recovered after a crash).
  void AdoptUnsaved(const std::shared_ptr<tilemap>& grid, const String& path);

  const std::shared_ptr<tilemap>& Canvas() const { return canvas_; }
  // The canvas for tools to change in place: Touched says that they did (the drawing is unsaved
  // from then on), Commit records what they did as one step.
  tilemap& Cells() { return *canvas_; }
  void Touched();
  void Commit();
  void Undo();
  void Redo();
  // Replaces the canvas by one of another size, as one step.
  void Replace(const std::shared_ptr<tilemap>& grid);

  const String& Path() const { return path_; }
  void SavedAs(const String& path);
  bool Unsaved() const;
  // Changes with every step done, undone or redone, and with every new canvas.
  uint64_t Revision() const { return revision_; }
  const History& Steps() const { return history_; }

 private:
  std::shared_ptr<tilemap> canvas_;
  History history_;
  String path_;
  int64_t saved_state_ = 0;  // -1: the drawing is in no file at any state
  bool touched_ = false;     // changed since the last commit
  uint64_t revision_ = 0;
};
