/*
 * Runs one frame of the painter: keys first, then the pointer and the panel unless the keys asked
 * to quit. After those come the window's close button, the caption, drawing and presenting, and
 * the recovery drawing's timing. Drawing prepares the view's grid from the canvas, lets the tool
 * draw its preview into it, then puts the view and the screen grid on screen. PointerPass turns
 * buttons and the wheel into panning, zooming, scrolling, picking up a cell, and the tool's press,
 * drag and release.
 */
#include "Frame.h"

#include "App.h"
#include "Commands.h"
#include "Layout.h"
#include "Panel.h"
#include "Tools.h"

namespace {

// The pointer on the canvas: drawing with the left button, picking up with the right, panning
// with the middle one or the left one while Space is held.
void PointerPass(App& app) {
  const tilemap& canvas = *app.document.Canvas();
  app.hovering = app.view.CellAt(mousecellx, mousecelly, canvas, app.hover);
  const bool panhold = mousedown3 || (mousedown1 && IsKeyDown(KEY_SPACE));
  // A pan starts only when no tool drag is going on, and lasts until the pan buttons are let go.
  if (panhold && !app.panning && !app.dragging) {
    app.panning = true;
    app.panfrom = app.view.CellToward(mousecellx, mousecelly);
  }
  if (app.panning) {
    const Cell now = app.view.CellToward(mousecellx, mousecelly);
    // Scrolls by how far the pointer's cell moved from where the pan began; a frame that pans does
    // nothing else.
    app.view.ScrollBy(app.panfrom.x - now.x, app.panfrom.y - now.y, canvas);
    if (!panhold) app.panning = false;
    return;
  }
  const int turn = MouseWheelTurn();
  if (turn && (IsKeyDown(KEY_LCONTROL) || IsKeyDown(KEY_RCONTROL)) && app.hovering) {
    app.view.ZoomBy(turn, canvas, app.hover);
  } else if (turn && (IsKeyDown(KEY_LSHIFT) || IsKeyDown(KEY_RSHIFT))) {
    // Each wheel notch scrolls 3 cells; Ctrl zooms only while the pointer is over the canvas.
    app.view.ScrollBy(-3 * turn, 0, canvas);
  } else if (turn) {
    app.view.ScrollBy(0, -3 * turn, canvas);
  }
  if (app.hovering && mouseclick2 && !app.dragging) {
    int ch = 0, fg = 0, bg = 0;
    canvas.GrabTileInt(app.hover.x, app.hover.y, ch, fg, bg);
    app.ink.glyph = static_cast<uint8_t>(ch);
    app.ink.fg = static_cast<uint8_t>(fg);
    app.ink.bg = static_cast<uint8_t>(bg);
  }
  if (mousedown1 && !app.dragging && app.hovering) {
    app.message.clear();
    PressOnCanvas(app, app.hover);
  }
  const Cell toward = app.view.CellToward(mousecellx, mousecelly);
  if (mousedown1 && app.dragging) DragOnCanvas(app, toward);
  // Drag and release take the cell toward the pointer even off the canvas, so a drag can end
  // outside it.
  if (!mousedown1 && app.dragging) ReleaseOnCanvas(app, toward);
}

}  // namespace

String WindowCaption(const App& app) {
  const String& path = app.document.Path();
  const size_t slash = path.find_last_of(u"/\\");
  // For "art/cat.vxtr" the name is "cat.vxtr", and the caption reads "*cat.vxtr - Gloamreach
  // paint" while the drawing is unsaved.
  const String name = path.empty()            ? u"untitled"
                      : slash == String::npos ? path
                                              : path.substr(slash + 1);
  return (app.document.Unsaved() ? u"*" : u"") + name + u" - Gloamreach paint";
}

Frame::Frame(App& app) : app_(app), screen_(tilemap::Create(kScreenW, kScreenH)) {
  screen_->transparentcolor = 255;  // every palette colour shows in the panel
}

void Frame::Draw() {
  app_.view.Prepare(app_.document.Canvas(), shown_);
  PreviewTool(app_, shown_);
  app_.view.Draw(shown_);
  BuildScreen(app_, *screen_);
  screen_->Draw(0, 0, 0, 0, -1, -1);
}

void Frame::Pass() {
  UpdateMouse();
  HandleKeys(app_, [this] { Draw(); });
  if (!app_.quit) {
    PointerPass(app_);
    PanelClicks(app_);
  }
  if (CloseRequested()) AskToQuit(app_);
  const String caption = WindowCaption(app_);
  // The title is set only when the caption changed.
  if (caption != caption_) SetWindowTitle(caption_ = caption);
  Cls();
  Draw();
  Flip(-1);
  // The recovery drawing follows the document with the time in milliseconds, but not in the frame
  // that quits.
  if (!app_.quit) app_.recovery.Follow(app_.document, static_cast<int64_t>(MilliSecs()));
  SleepMillis(5);
}
