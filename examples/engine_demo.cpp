// engine_demo: a tour of the engine's tools that the game itself does not use, one screen each.
// Right and Left arrows step through the screens, Escape quits. Like the game, it reads data/
// beside its executable: the display configuration, the tileset and the palette.
//
// A program on the engine starts the same way: make the folder holding data/ the working
// directory, InitEngine, OpenDisplay, create a screen grid of the configured size, and run
// frames (see DemoScreen.h).
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/tilemap.h"
#include "examples/Screens.h"
#include "platform/files/AppFolders.h"
#include "platform/process/Lifetime.h"
#include "platform/window/WindowControl.h"

namespace {

using namespace demo_colour;

struct Page {
  const char16_t* name;
  DemoScreen run;
};

Navigation ContentsScreen(const std::shared_ptr<tilemap>& screen, const String& page);

const std::vector<Page> kPages = {
    {u"Contents", ContentsScreen},
    {u"Flood fill: FloodFill, four and eight neighbours", FloodFillScreen},
    {u"Copying cells: CopyRect and InsertMapImage", CopyScreen},
    {u"Glyph and colour tables: InsertCharTable and InsertColorTable", TablesScreen},
    {u"Particles: AddParticle and ClearParticles", ParticlesScreen},
    {u"Scan lines: DrawScanlines", ScanlinesScreen},
    {u"Check box and pop-up: gadgets and PopupYesNo", DialogScreen},
    {u"Line input: InputLine", InputLineScreen},
    {u"Cell-map files: Save and Read", CellMapScreen},
    {u"PNG export: ExportPNG", ExportScreen},
};

Navigation ContentsScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Engine demo", page, u"");
  WriteText(*screen, 4, 3, u"The engine's tools that the game does not use, one screen each:",
            kHeading);
  for (size_t i = 1; i < kPages.size(); ++i) {
    WriteText(*screen, 6, 4 + 2 * static_cast<int>(i),
              IntToString(static_cast<int>(i) + 1) + u". " + kPages[i].name);
  }
  WriteText(*screen, 4, 27, u"Right arrow: next screen.  Left arrow: previous.  Escape: quit.",
            kHelp);
  return RunScreen(*screen);
}

String PageLabel(size_t page) {
  return IntToString(static_cast<int>(page) + 1) + u"/" +
         IntToString(static_cast<int>(kPages.size()));
}

}  // namespace

int main() {
  SetWorkingDirectory(DataHome(u"gloamreach"));  // data/ beside it, or the installed one
  InitEngine();
  WindowStyle style;
  style.resizable = true;  // resized or full screen (F11); the grid keeps its cells where they fit
  SetWindowStyle(style);
  display.followwindow = true;  // a small window or a phone gets more cells, each legible
  OpenDisplay(u"data\\graphics.txt", u"Gloamreach engine demo");
  std::shared_ptr<tilemap> screen = tilemap::Create(display.width, display.height);

  size_t page = 0;
  for (;;) {
    const Navigation navigation = kPages[page].run(screen, PageLabel(page));
    if (navigation == Navigation::Quit) break;
    if (navigation == Navigation::Again) {
      screen = tilemap::Create(display.width, display.height);
      continue;
    }
    const size_t count = kPages.size();
    page = navigation == Navigation::Next ? (page + 1) % count : (page + count - 1) % count;
  }
  EndProgram();
}
