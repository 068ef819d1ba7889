// cellmap2png: draws a cell-map file ("VXTR" or "VXTM") as a PNG picture with the configured
// tileset and palette, the way the engine's PNG export does. Opens no window.
//
//   cellmap2png [--config PATH] INPUT.map OUTPUT.png [LEVEL]
//   cellmap2png --help
//
// PATH is the display configuration (default data\graphics.txt, relative to the working
// directory; the image paths it names are found beside it too); LEVEL the PNG compression
// level 0..9 (default 6). --help prints the usage and exits 0.
// Exit status: 0 written, 1 a file could not be read or written, 2 wrong arguments.
// A configuration or palette the engine refuses ends the tool as it ends the game (255).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Config.h"
#include "engine/display/DisplaySettings.h"
#include "engine/display/Pallet.h"
#include "engine/grid/tilemap.h"
#include "platform/files/Path.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/process/CommandLine.h"
#include "platform/process/Fatal.h"

namespace {

constexpr int kWritten = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;
constexpr int kDefaultLevel = 6;

struct Arguments {
  String config = u"data\\graphics.txt";
  String input;
  String output;
  int level = kDefaultLevel;
};

constexpr char kUsage[] = "usage: cellmap2png [--config PATH] INPUT.map OUTPUT.png [LEVEL]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return kUsageError;
}

int Help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "Draws a cell-map file (\"VXTR\" or \"VXTM\") as a PNG picture with the tileset and\n"
      "palette of a display configuration.\n"
      "  --config PATH  the display configuration (default data\\graphics.txt); image paths\n"
      "                 in it not found from the working directory are taken from its folder\n"
      "  LEVEL          PNG compression level 0..9 (default 6)\n"
      "Exit status: 0 written, 1 a file could not be read or written, 2 wrong arguments.\n",
      stdout);
  return kWritten;
}

int Failure(const String& message) {
  std::fputs(("cellmap2png: " + ToUtf8(message) + "\n").c_str(), stderr);
  return kFileError;
}

std::optional<int> ParseLevel(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int level = std::stoi(text);
  return level <= 9 ? std::optional<int>(level) : std::nullopt;
}

std::optional<Arguments> ParseArguments(const std::vector<String>& words) {
  Arguments args;
  std::vector<String> positional;
  for (size_t i = 0; i < words.size(); ++i) {
    const String& word = words[i];
    if (word == u"--config" && i + 1 < words.size()) {
      args.config = words[++i];
    } else if (word.rfind(u"--", 0) == 0) {
      return std::nullopt;
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() < 2 || positional.size() > 3) return std::nullopt;
  args.input = positional[0];
  args.output = positional[1];
  if (positional.size() == 3) {
    const std::optional<int> level = ParseLevel(ToUtf8(positional[2]));
    if (!level) return std::nullopt;
    args.level = *level;
  }
  return args;
}

// Sets the cell size from the tileset's glyph image, as the display does when it opens.
// Empty on success, else the reason.
String LoadCellSize() {
  const String path = PathWithoutExtension(display.tileset) + u"_fg.png";
  auto glyphs = LoadPixmap(path);
  if (!glyphs) return u"cannot read tileset image " + path;
  const int cellw = glyphs->width / 16, cellh = glyphs->height / 16;
  if (cellw < 1 || cellh < 1 || cellw > 255 || cellh > 255)
    return u"tileset image " + path + u" does not hold 16 x 16 glyphs of 1 to 255 pixels";
  display.cellw = static_cast<uint8_t>(cellw);
  display.cellh = static_cast<uint8_t>(cellh);
  return u"";
}

// The grid in `path`, or null with the reason in `why`. A file cut short raises the stream
// read error inside Read; here that is just another unreadable file.
std::shared_ptr<tilemap> ReadCellMap(const String& path, String& why) {
  if (PathKind(path) != 1) {
    why = u"cannot read cell-map file " + path + u": no such file";
    return nullptr;
  }
  std::shared_ptr<tilemap> map;
  try {
    map = tilemap::Read(path);
  } catch (const TRuntimeError&) {
  }
  if (!map) why = u"cannot read cell-map file " + path + u": damaged or not a cell map";
  return map;
}

int Convert(const Arguments& args) {
  if (PathKind(args.config) != 1)
    return Failure(u"cannot read display configuration " + args.config);
  ReadConfig(args.config);
  if (!LoadPixmap(display.pallet)) return Failure(u"cannot read palette image " + display.pallet);
  LoadPallet(display.pallet);
  const String tileset_error = LoadCellSize();
  if (!tileset_error.empty()) return Failure(tileset_error);

  String why;
  auto map = ReadCellMap(args.input, why);
  if (!map) return Failure(why);
  auto picture = map->ExportPNG(args.output, args.level);
  if (!picture) return Failure(u"cannot draw the grid with tileset " + display.tileset);
  // The export does not tell whether its file was written; writing again does.
  if (!WritePNGFile(*picture, args.output, args.level))
    return Failure(u"cannot write " + args.output);
  return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<String> words = CommandLineArguments(argc, argv);
  if (words.size() == 1 && (words[0] == u"--help" || words[0] == u"-h")) return Help();
  const std::optional<Arguments> args = ParseArguments(words);
  if (!args) return Usage();
  return Convert(*args);
}
