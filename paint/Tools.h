// Tools: what a press, a drag and a release of the left button on the canvas do, tool by tool,
// and the preview that shows what a click or a drag would do before it is done.
#pragma once

#include <gloamreach/engine.h>

#include <memory>
#include <vector>

#include "Geometry.h"

struct App;

enum class Tool { kBrush, kLine, kRect, kOval, kFill, kText, kSelect, kBox };

struct ToolInfo {
  Tool tool;
  int key;  // the tool's letter
  const char16_t* name;
};
// Every tool in the panel's order.
const std::vector<ToolInfo>& AllTools();
const ToolInfo& InfoOf(Tool tool);

// Picks a tool by its letter; the letter of the tool already chosen switches its variant
// (outline or filled, single or double).
void ChooseTool(App& app, Tool tool);

void PressOnCanvas(App& app, Cell cell);
void DragOnCanvas(App& app, Cell cell);
void ReleaseOnCanvas(App& app, Cell cell);
// Ends what a tool is in the middle of (a drag, typing, a paste): true when there was one.
bool CancelTool(App& app);

// Typed characters while the text tool has its cursor on the canvas.
void TypeText(App& app);

// Lays the preview over `shown`, the canvas cells in the view (from the view's scroll).
void PreviewTool(App& app, const std::shared_ptr<tilemap>& shown);

// The cells a fill from `seed` would paint, as a mask grid of the canvas's size (glyph 1),
// kept in `app` while the seed, the canvas and the fill's rule stay the same.
std::shared_ptr<tilemap> FillMask(App& app, Cell seed);
