// Screens about editing cells: flood fill, copies between grids, the glyph and colour tables.
#include <array>

#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "examples/Screens.h"
#include "platform/input/Input.h"

namespace {

using namespace demo_colour;

// A maze whose long wall runs diagonally: its cells touch only at their corners, so a fill
// that moves to the four edge neighbours stops there and one that also moves diagonally leaks.
constexpr std::array<const char*, 9> kMaze = {
    "################",  //
    "#..#.......#...#",  //
    "#...#......#...#",  //
    "#....#.....#...#",  //
    "#.....#....#...#",  //
    "#......#.......#",  //
    "#.......#..#...#",  //
    "#........#.#...#",  //
    "################",
};
constexpr int kMazeW = 16, kMazeH = 9;
constexpr int kMazeGap = 7;  // columns between the pictures
constexpr int kMazeX = 4, kMazeY = 5;

std::shared_ptr<tilemap> BuildMaze() {
  auto maze = tilemap::Create(kMazeW, kMazeH);
  for (int y = 0; y < kMazeH; ++y) {
    for (int x = 0; x < kMazeW; ++x) {
      if (kMaze[y][x] == '#') {
        maze->SetTile(x, y, 219, 17, 17, 1);  // stone-grey block
      } else {
        maze->SetTile(x, y, 250, 21, kNone, 1);  // umber dot on nothing
      }
    }
  }
  return maze;
}

// Shows the maze, then three fills from `seedx`, `seedy` side by side. FloodFill reads the maze
// and writes into a copy, so the maze itself stays as it is.
void ShowFills(tilemap& screen, const std::shared_ptr<tilemap>& maze, int seedx, int seedy) {
  struct Fill {
    const char16_t* label;
    int diagonal;
    int paintall;
  };
  const Fill fills[] = {{u"diagonal 0", 0, 0}, {u"diagonal 1", 1, 0}, {u"paintall 1", 0, 1}};
  int x = kMazeX;
  screen.InsertMapImage(maze, x, kMazeY, 1);
  screen.SetTile(x + seedx, kMazeY + seedy, 'X', kHighlight, kNone, 1);  // the seed
  WriteField(screen, x, kMazeY + kMazeH + 1, kMazeW, u"the maze", kHeading);
  WriteField(screen, x, kMazeY + kMazeH + 2, kMazeW,
             u"seed " + IntToString(seedx) + u"," + IntToString(seedy));
  for (const Fill& fill : fills) {
    x += kMazeW + kMazeGap;
    std::shared_ptr<tilemap> painted = maze->Copy();
    const int count =
        maze->FloodFill(painted, seedx, seedy, 177, 6, 4, fill.diagonal, fill.paintall, 1);
    screen.InsertMapImage(painted, x, kMazeY, 1);
    WriteField(screen, x, kMazeY + kMazeH + 1, kMazeW, fill.label, kHeading);
    WriteField(screen, x, kMazeY + kMazeH + 2, kMazeW, u"returned " + IntToString(count));
  }
}

// A small picture to stamp: a house whose sky cells hold 255 (keep what is below).
std::shared_ptr<tilemap> BuildStamp() {
  auto stamp = tilemap::Create(9, 6);
  stamp->Fill(255, 255, 255, 1);
  stamp->InsertString(3, 0, u"/\xDC\\", 18, 255, 0, 1, 0);
  stamp->InsertString(2, 1, u"/   \\", 18, 255, 0, 1, 0);
  stamp->InsertString(1, 2, u"/_____\\", 18, 255, 0, 1, 0);
  for (int y = 3; y < 6; ++y) stamp->SetTiles(2, y, 5, 1, 0, 29, 29, 1);  // sand walls
  stamp->SetTile(3, 4, 254, 12, 29, 1);                                   // window
  stamp->SetTiles(5, 4, 1, 2, 0, 21, 21, 1);                              // door
  return stamp;
}

// A chequered patch of two greens to stamp onto.
void DrawMeadow(tilemap& screen, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) screen.SetTile(x + i, y + j, 176, 11, (i + j) % 2 ? 19 : 3, 1);
  }
}

}  // namespace

Navigation FloodFillScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Flood fill", page, u"click a dot of the maze: fill from there");
  WriteText(*screen, 4, 2,
            u"FloodFill paints the region connected to a seed cell whose cells look like it.");
  WriteText(*screen, 4, 3,
            u"diagonal 0 moves to 4 neighbours, 1 to all 8; paintall 1 also paints the ring.");
  std::shared_ptr<tilemap> maze = BuildMaze();
  int seedx = 1, seedy = 1;
  ShowFills(*screen, maze, seedx, seedy);
  return RunScreen(*screen, [&] {
    // Screen cells map to maze cells by the maze's place on the screen.
    const int x = mousecellx - kMazeX, y = mousecelly - kMazeY;
    if (!mouseclick1 || x < 0 || y < 0 || x >= kMazeW || y >= kMazeH) return;
    if (kMaze[y][x] == '#') return;
    seedx = x, seedy = y;
    ShowFills(*screen, maze, seedx, seedy);
  });
}

Navigation CopyScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Copying cells", page, u"Enter: CopyRect the strip one cell right");
  std::shared_ptr<tilemap> stamp = BuildStamp();

  WriteText(*screen, 4, 2, u"A 9 x 6 grid; its sky holds 255", kHeading);
  screen->InsertMapImage(stamp, 4, 4, 0);

  WriteText(*screen, 40, 2, u"InsertMapImage with force 0 and 1", kHeading);
  DrawMeadow(*screen, 40, 3, 44, 8);
  screen->InsertMapImage(stamp, 42, 4, 0);  // 255 keeps the meadow
  screen->InsertMapImage(stamp, 54, 4, 1);  // 255 is written: no colour, nothing painted
  WriteText(*screen, 40, 12, u"force 0: 255 keeps what is below");
  WriteText(*screen, 40, 13, u"force 1: 255 is written, so nothing is drawn there");

  WriteText(*screen, 4, 16, u"CopyRect of the screen grid onto itself", kHeading);
  tilemap::CopyRect(screen, 40, 3, 24, 8, screen, 4, 18, 1);
  WriteText(*screen, 30, 20, u"<- the left half of the meadow, copied from above");

  const int stripx = 4, stripy = 29;
  WriteText(*screen, stripx, stripy - 2,
            u"An overlapping copy goes through a temporary grid, so the strip moves whole:",
            kHeading);
  const String digits = u"0123456789";
  for (int i = 0; i < 10; ++i) screen->SetTile(stripx + i, stripy, digits[i], 0, 20 + i, 1);
  int shift = 0;
  return RunScreen(*screen, [&] {
    if (!KeyHitCount(KEY_ENTER) || shift >= 60) return;
    tilemap::CopyRect(screen, stripx + shift, stripy, 10, 1, screen, stripx + shift + 1, stripy, 1);
    ++shift;
  });
}

Navigation TablesScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Glyph and colour tables", page, u"");
  const String hex = u"0123456789ABCDEF";
  const int charx = 10, colourx = 50, tabley = 6;
  WriteText(*screen, charx, 3, u"InsertCharTable: glyph 16 y + x", kHeading);
  WriteText(*screen, colourx, 3, u"InsertColorTable: background 16 y + x", kHeading);
  for (int tablex : {charx, colourx}) {
    WriteText(*screen, tablex, tabley - 1, hex, kHelp);
    for (int n = 0; n < 16; ++n) screen->SetTile(tablex - 2, tabley + n, hex[n], kHelp, kNone, 1);
  }
  // The tables keep the colours they are written over (the char table) or the foreground (the
  // colour table), so set the colours first.
  screen->SetColors(charx, tabley, 16, 16, kText, kNone, 1);
  screen->InsertCharTable(charx, tabley);
  screen->InsertColorTable(colourx, tabley);
  WriteText(*screen, colourx, tabley + 17, u"Colour 9 is transparent: never drawn.");
  WriteText(*screen, colourx, tabley + 18, u"Palette entries not in use are black.");
  return RunScreen(*screen);
}
