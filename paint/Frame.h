// Frame: one pass of the painter's frame loop: input, the tools, the window's caption, drawing
// the canvas view with the tool's preview under the screen grid, presenting, and the recovery
// file.
#pragma once

#include <gloamreach/engine.h>

#include <memory>

struct App;

class Frame {
 public:
  explicit Frame(App& app);

  // Draws the canvas view with the tool's preview, and the screen grid over it.
  void Draw();
  // One pass of the loop, presented with the paced Flip.
  void Pass();

 private:
  App& app_;
  std::shared_ptr<tilemap> screen_, shown_;
  String caption_;
};

// The window's caption: the file's name, marked "*" while the drawing is unsaved.
String WindowCaption(const App& app);
