// gloamreach-paint: a painter of cell grids for the Gloamreach engine. It draws into a canvas
// of 1 x 1 to 1024 x 1024 cells and keeps it in the engine's cell-map files, exports pictures,
// REXPaint's .xp and text, and never loses a drawing: saves replace files in one step, and a
// recovery file follows every change. Start it with a file to open, or with none.
#include <gloamreach/engine.h>

#include <memory>

#include "App.h"
#include "Commands.h"
#include "Frame.h"
#include "Layout.h"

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
