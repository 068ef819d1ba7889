// gloamreach-paint: a painter of cell grids for the Gloamreach engine. It draws into a canvas
// of 1 x 1 to 1024 x 1024 cells and keeps it in the engine's cell-map files, exports pictures,
// REXPaint's .xp and text, and never loses a drawing: saves replace files in one step, and a
// recovery file follows every change. Start it with a file to open, or with none.
#include <gloamreach/engine.h>

#include <memory>

#include "App.h"
#include "Commands.h"
#include "Layout.h"
#include "Panel.h"
#include "Tools.h"

// The folder with the engine's tileset and palette when none lies beside the program.
#ifndef PAINT_DATA
#define PAINT_DATA "data"
#endif

namespace {

String DataFolder() {
  const String home = DataHome(u"gloamreach");
  if (!home.empty() && PathKind(home + u"data/image") == 2) return home + u"data";
  return FromUtf8(PAINT_DATA);
}

void OpenWindow() {
  DisplayOptions options;
  options.width = kScreenW;
  options.height = kScreenH;
  options.scale = 2;
  options.title = u"untitled - Gloamreach paint";
  options.datafolder = DataFolder();
  options.resizable = true;
  OpenDisplay(options);
}

String WindowCaption(const App& app) {
  const String& path = app.document.Path();
  const size_t slash = path.find_last_of(u"/\\");
  const String name = path.empty()            ? u"untitled"
                      : slash == String::npos ? path
                                              : path.substr(slash + 1);
  return (app.document.Unsaved() ? u"*" : u"") + name + u" - Gloamreach paint";
}

// The pointer on the canvas: drawing with the left button, picking up with the right, panning
// with the middle one or the left one while Space is held.
void PointerPass(App& app) {
  const tilemap& canvas = *app.document.Canvas();
  app.hovering = app.view.CellAt(mousecellx, mousecelly, canvas, app.hover);
  const bool panhold = mousedown3 || (mousedown1 && IsKeyDown(KEY_SPACE));
  if (panhold && !app.panning && !app.dragging) {
    app.panning = true;
    app.panfrom = app.view.CellToward(mousecellx, mousecelly);
  }
  if (app.panning) {
    const Cell now = app.view.CellToward(mousecellx, mousecelly);
    app.view.ScrollBy(app.panfrom.x - now.x, app.panfrom.y - now.y, canvas);
    if (!panhold) app.panning = false;
    return;
  }
  const int turn = MouseWheelTurn();
  if (turn && (IsKeyDown(KEY_LCONTROL) || IsKeyDown(KEY_RCONTROL)) && app.hovering) {
    app.view.ZoomBy(turn, canvas, app.hover);
  } else if (turn && (IsKeyDown(KEY_LSHIFT) || IsKeyDown(KEY_RSHIFT))) {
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
  if (!mousedown1 && app.dragging) ReleaseOnCanvas(app, toward);
}

class Frame {
 public:
  explicit Frame(App& app) : app_(app), screen_(tilemap::Create(kScreenW, kScreenH)) {
    screen_->transparentcolor = 255;  // every palette colour shows in the panel
  }

  // Draws the canvas view with the tool's preview, and the screen grid over it.
  void Draw() {
    app_.view.Prepare(app_.document.Canvas(), shown_);
    PreviewTool(app_, shown_);
    app_.view.Draw(shown_);
    BuildScreen(app_, *screen_);
    screen_->Draw(0, 0, 0, 0, -1, -1);
  }

  void Pass() {
    UpdateMouse();
    HandleKeys(app_, [this] { Draw(); });
    if (!app_.quit) {
      PointerPass(app_);
      PanelClicks(app_);
    }
    if (CloseRequested()) AskToQuit(app_);
    const String caption = WindowCaption(app_);
    if (caption != caption_) SetWindowTitle(caption_ = caption);
    Cls();
    Draw();
    Flip(-1);
    if (!app_.quit) app_.recovery.Follow(app_.document, static_cast<int64_t>(MilliSecs()));
    SleepMillis(5);
  }

 private:
  App& app_;
  std::shared_ptr<tilemap> screen_, shown_;
  String caption_;
};

}  // namespace

int main(int argc, char** argv) {
  InitEngine();
  OpenWindow();
  App app(UserDataFolder(u"gloamreach-paint"));
  app.document.New(80, 25);
  const std::vector<String> args = CommandLineArguments(argc, argv);
  if (!OfferRecovery(app) && !args.empty()) OpenFile(app, args[0]);
  Frame frame(app);
  while (!app.quit) frame.Pass();
  return 0;
}
