// make_icons: draws the game's icon from its own glyphs, at the hicolor sizes; 192 and 512 are
// also the sizes a web app manifest names.
//
//   make_icons CONFIG OUTPUT_FOLDER
//
// CONFIG is the display configuration (data/graphics.txt), whose tileset and palette the icon
// is drawn with. The picture is 4 x 2 cells, 24 x 24 pixels with the shipped 6 x 12 cells: the
// four basic elements over the four categories they open, each in its catalogue colours. It is
// enlarged by whole pixels and centred on a transparent square of each size; the 16-pixel icon
// keeps only Fire and Water. Writes OUTPUT_FOLDER/gloamreach-SIZE.png (the icons are committed
// in packaging/icons/ and the web site takes its two from there; nothing in the build runs this
// tool).
#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/display/Config.h"
#include "engine/display/DisplaySettings.h"
#include "engine/display/Pallet.h"
#include "engine/grid/tilemap.h"
#include "game/catalogue.h"
#include "platform/Path.h"
#include "platform/TPixmap.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};

// The icon's cells, `columns` wide: basic elements on top, their categories below.
std::shared_ptr<tilemap> IconCells(int columns) {
  BuildCatalogue();
  auto cells = tilemap::Create(columns, columns == 4 ? 2 : 1);
  int x = 0;
  for (auto& element : elements) {
    if (x == columns) break;
    cells->SetTile(x, 0, element->char_, element->fg, element->bg, 1);
    const auto& category = element->parent;
    cells->SetTile(x, 1, category->char_, category->fg, category->bg, 1);
    ++x;
  }
  return cells;
}

// `picture` enlarged by the largest whole factor that fits, centred on a clear square.
std::shared_ptr<TPixmap> Centred(const TPixmap& picture, int size) {
  const int factor = std::max(1, std::min(size / picture.width, size / picture.height));
  auto icon = TPixmap::Create(size, size, FORMAT_RGBA8888);
  icon->ClearPixels(0);
  const int left = (size - picture.width * factor) / 2;
  const int top = (size - picture.height * factor) / 2;
  for (int y = 0; y < picture.height * factor; ++y)
    for (int x = 0; x < picture.width * factor; ++x)
      icon->WritePixel(left + x, top + y, picture.ReadPixel(x / factor, y / factor));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_icons CONFIG OUTPUT_FOLDER\n", stderr);
    return 2;
  }
  ReadConfig(FromUtf8(argv[1]));
  LoadPallet(display.pallet);
  auto glyphs = LoadPixmap(PathWithoutExtension(display.tileset) + u"_fg.png");
  if (!glyphs) return 1;
  display.cellw = static_cast<uint8_t>(glyphs->width / 16);
  display.cellh = static_cast<uint8_t>(glyphs->height / 16);

  const String folder = FromUtf8(argv[2]);
  const auto big = IconCells(4)->ExportPNG(folder + u"/icon-cells.png", 9);
  const auto small = IconCells(2)->ExportPNG(folder + u"/icon-cells-small.png", 9);
  std::remove(ToUtf8(folder + u"/icon-cells.png").c_str());  // the export's own files
  std::remove(ToUtf8(folder + u"/icon-cells-small.png").c_str());
  if (!big || !small) return 1;
  for (int size : kSizes) {
    const auto icon = Centred(size < 24 ? *small : *big, size);
    const String path = folder + u"/gloamreach-" + IntToString(size) + u".png";
    if (!WritePNGFile(*icon, path, 9)) return 1;
  }
  return 0;
}
