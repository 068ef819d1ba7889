// Screens about files: the screen grid saved as a cell-map file and read back, and exported as
// a PNG picture. Both files are written in the demo's working directory (the folder holding
// data/), or in the user's own data folder when that one is not writable (an installed demo).
#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "examples/Screens.h"
#include "platform/files/AppFolders.h"
#include "platform/files/Path.h"
#include "platform/input/Input.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/time/Random.h"

namespace {

using namespace demo_colour;

constexpr char16_t kCellMapFile[] = u"demo_screen.map";
constexpr char16_t kPictureFile[] = u"demo_screen.png";

constexpr int kPatternX = 4, kPatternY = 6, kPatternW = 40, kPatternH = 16;

constexpr uint8_t kColours[] = {2, 3, 5, 6, 10, 13, 26, 32, 35, 42, 45, 46};

// Random glyphs in random colours: a picture that is easy to tell from the next one.
void DrawPattern(tilemap& screen) {
  for (int y = 0; y < kPatternH; ++y) {
    for (int x = 0; x < kPatternW; ++x) {
      screen.SetTile(kPatternX + x, kPatternY + y, static_cast<uint8_t>(RandomInt(1, 254)),
                     kColours[RandomInt(0, 11)], kNone, 1);
    }
  }
}

// Where the demo's file `name` goes.
String FilePath(const String& name) {
  if (IsWritableFolder(u".")) return name;
  const String user = UserDataFolder(u"gloamreach-engine-demo");
  return user.empty() ? name : user + name;
}

String Where(const String& name) {
  return AbsolutePath(FilePath(name));
}

// Saves the whole screen grid and tells how that went.
String SaveScreen(tilemap& screen) {
  const int saved = screen.Save(FilePath(kCellMapFile));
  return u"Save returned " + IntToString(saved) + u": " + IntToString(screen.tmapw) + u" x " +
         IntToString(screen.tmaph) + u" cells, " + IntToString(screen.rlesize()) +
         u" bytes of runs, checksum " + IntToString(screen.GetChecksum());
}

// Reads the file back over the whole screen and tells how that went.
String ReadScreen(const std::shared_ptr<tilemap>& screen) {
  std::shared_ptr<tilemap> read = tilemap::Read(FilePath(kCellMapFile));
  if (!read) return u"Read returned no grid: save first (S).";
  screen->InsertMapImage(read, 0, 0, 1);
  return u"Read back " + IntToString(read->tmapw) + u" x " + IntToString(read->tmaph) +
         u" cells, checksum " + IntToString(read->GetChecksum()) +
         u": the pattern above came from the file.";
}

void ExportPicture(tilemap& screen) {
  std::shared_ptr<TPixmap> picture = screen.ExportPNG(FilePath(kPictureFile), 9);
  if (!picture) {
    WriteField(screen, 4, 8, 88, u"ExportPNG failed: the tileset image could not be loaded.", 2);
    return;
  }
  WriteField(screen, 4, 8, 88,
             u"ExportPNG wrote " + IntToString(picture->width) + u" x " +
                 IntToString(picture->height) + u" pixels (one pixel per glyph pixel):",
             kAnswer);
  WriteField(screen, 4, 9, 88, Where(kPictureFile), kAnswer);
}

}  // namespace

Navigation CellMapScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Cell-map files", page, u"S: save  N: new pattern  R: read back");
  WriteText(*screen, 4, 2, u"Save writes a grid in the run-length cell-map format; Read makes",
            kHeading);
  WriteText(*screen, 4, 3, u"a new grid from such a file. Save, draw a new pattern, read back:",
            kHeading);
  WriteText(*screen, 4, 4, Where(kCellMapFile), kHelp);
  DrawPattern(*screen);
  String savedline, readline;  // written after each key, since reading replaces the screen
  return RunScreen(*screen, [&] {
    if (KeyHitCount(KEY_S)) savedline = SaveScreen(*screen);
    if (KeyHitCount(KEY_N)) DrawPattern(*screen);
    if (KeyHitCount(KEY_R)) readline = ReadScreen(screen);
    WriteField(*screen, 4, 24, 88, savedline, kAnswer);
    WriteField(*screen, 4, 26, 88, readline, kAnswer);
  });
}

Navigation ExportScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"PNG export", page, u"Enter: export this screen");
  WriteText(*screen, 4, 2, u"ExportPNG draws a grid into a picture as the window shows it,",
            kHeading);
  WriteText(*screen, 4, 3, u"without particles and unscaled, and writes it as a PNG file.",
            kHeading);
  screen->InsertCharTable(4, 12);
  screen->SetColors(4, 12, 16, 16, kHighlight, 4, 1);
  screen->InsertColorTable(24, 12);
  return RunScreen(*screen, [&] {
    if (KeyHitCount(KEY_ENTER)) ExportPicture(*screen);
  });
}
