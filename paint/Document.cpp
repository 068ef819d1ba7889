/*
 * Keeps the canvas, its history, its file and a revision counter in step. Every new canvas goes
 * through Adopt, and each step done, undone or redone raises revision_.
 */
#include "Document.h"

void Document::New(int w, int h) {
  auto grid = tilemap::Create(w, h);
  grid->Fill(kBlankGlyph, kBlankFg, kBlankBg, 1);
  Adopt(grid, u"");
}

void Document::Adopt(const std::shared_ptr<tilemap>& grid, const String& path) {
  canvas_ = grid;
  history_.Reset(grid);
  path_ = path;
  saved_state_ = 0;
  touched_ = false;
  ++revision_;
}

void Document::AdoptUnsaved(const std::shared_ptr<tilemap>& grid, const String& path) {
  Adopt(grid, path);
  // A saved state of -1 matches no history state, since states are never negative, so the drawing
  // stays unsaved until it is saved.
  saved_state_ = -1;
}

void Document::Touched() {
  touched_ = true;
  ++revision_;
}

void Document::Commit() {
  touched_ = false;
  if (history_.Commit(canvas_)) ++revision_;
}

void Document::Undo() {
  touched_ = false;
  if (history_.Undo(canvas_)) ++revision_;
}

void Document::Redo() {
  if (history_.Redo(canvas_)) ++revision_;
}

void Document::Replace(const std::shared_ptr<tilemap>& grid) {
  // Pending in-place edits are committed first, as a step of their own before the replacement.
  Commit();
  history_.CommitReplacement(canvas_, grid);
  canvas_ = grid;
  ++revision_;
}

void Document::SavedAs(const String& path) {
  Commit();
  path_ = path;
  saved_state_ = static_cast<int64_t>(history_.State());
}

bool Document::Unsaved() const {
  return touched_ || saved_state_ != static_cast<int64_t>(history_.State());
}
