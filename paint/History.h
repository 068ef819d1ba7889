// History: undo and redo of every change to the canvas, unlimited while memory lasts.
//
// The tools change the canvas in place; Commit then records what changed since the last commit
// as one step: the smallest rectangle holding every changed cell, as it was and as it is. A
// shadow copy of the canvas as of the last commit tells what changed, so a step costs only its
// rectangle. A change of size (a resize, a new canvas from the prompt) is recorded whole.
//
// Every step has its own number and the history's state is the number of the last step in
// effect (0 before any), so a document saved at some state is unchanged exactly when the
// history is back at that state, however it got there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Geometry.h"

class tilemap;

class History {
 public:
  // Starts afresh on `canvas`: no steps, state 0.
  void Reset(const std::shared_ptr<tilemap>& canvas);
  // Records the cells of `canvas` that changed since the last commit as one step; nothing when
  // none did. Returns whether a step was recorded.
  bool Commit(const std::shared_ptr<tilemap>& canvas);
  // Records a change to a grid of another size (or any whole replacement) as one step.
  void CommitReplacement(const std::shared_ptr<tilemap>& before,
                         const std::shared_ptr<tilemap>& after);
  // Takes back the last step, or does again the last one taken back, in `canvas`, which may
  // become a new grid (a step that changed the size). False when there is none.
  bool Undo(std::shared_ptr<tilemap>& canvas);
  bool Redo(std::shared_ptr<tilemap>& canvas);

  uint64_t State() const;
  size_t UndoCount() const { return done_; }
  size_t RedoCount() const { return steps_.size() - done_; }

 private:
  struct Step {
    uint64_t id = 0;
    Rect area;  // the changed cells; whole steps replace the canvas
    std::shared_ptr<tilemap> before, after;
    bool whole = false;
  };
  void Push(Step step);
  // Puts `cells` (a step's before or after) into the canvas and the shadow.
  void Apply(const Step& step, const std::shared_ptr<tilemap>& cells,
             std::shared_ptr<tilemap>& canvas);

  std::shared_ptr<tilemap> shadow_;
  std::vector<Step> steps_;
  size_t done_ = 0;  // steps in effect: steps_[0 .. done_ - 1]
  uint64_t next_id_ = 1;
};

// The smallest rectangle holding every cell in which two grids of one size differ; empty when
// they are equal.
Rect ChangedArea(const tilemap& a, const tilemap& b);
