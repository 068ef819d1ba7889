/*
 * End-to-end tests for the built cellmap2png tool, run as a child process. Each test works in a
 * fresh temporary folder laid out like the game's, with a configuration, a tileset holding only
 * glyph 'F' and a 16 x 16 palette. It writes a cell map, runs the tool there and reads the output
 * PNG back pixel by pixel. Palette colour n encodes n in its red byte, so each output pixel shows
 * which palette entry was drawn. RunTool enforces a deadline and captures standard error, so a
 * failing run shows the tool's own message in the assertion.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/grid/tilemap.h"
#include "platform/pixmap/TPixmap.h"

// Passed to posix_spawn so the tool inherits this test's environment.
extern char** environ;

namespace {

// SetUp fails every test when this file is absent, instead of each run failing to spawn.
const std::string kTool = GLOAM_BINARY_DIR "/bin/cellmap2png";
constexpr auto kTimeout = std::chrono::seconds(60);
// The test tileset's cell size; picture sizes and glyph positions below are multiples of it.
constexpr int kCellW = 4, kCellH = 6;

struct Outcome {
  int status = -1;  // exit status, or -1 when the tool did not exit normally in time
  std::string errors;
};

// Runs the tool in `dir` with `args`, its standard error captured; killed after kTimeout.
Outcome RunTool(const std::string& dir, const std::vector<std::string>& args) {
  // Standard error goes to a file in the working folder and is read back after exit, so assertions
  // can print what the tool reported.
  const std::string err_path = dir + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes into `dir` before exec, so the relative map, picture and configuration names
  // in `args` resolve there.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // argv[0] is the tool's path; posix_spawn wants a null-terminated array of non-const pointers,
  // which here point into strings that outlive the call.
  std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  Outcome outcome;
  const int spawned = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // When spawning fails, status stays -1 and errors stay empty.
  if (spawned != 0) return outcome;

  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  int wait_status = 0;
  // Polls every 10 ms without blocking; at the deadline the tool is killed and reaped so no zombie
  // is left, and status stays -1.
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A tool ended by a signal also leaves status at -1.
  if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
  std::ifstream in(err_path);
  outcome.errors.assign(std::istreambuf_iterator<char>(in), {});
  return outcome;
}

// Palette colour n is (n, 255 - n, 7n mod 256).
uint32_t Colour(int n) {
  // Example: n = 1 gives 0xFF01FE07. Each n from 0 to 255 has its own red byte, so a pixel read
  // from the output names its palette entry; 7 * n is taken before the mask, since * binds tighter
  // than &.
  return 0xFF000000u | n << 16 | (255 - n) << 8 | (7 * n & 255);
}

// A working directory laid out like the game's: data\graphics.txt naming a 4 x 6 tileset whose
// glyph 'F' is an "F" and a 16 x 16 palette.
class Cellmap2png : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool << " is not built";
    // mkdtemp fills the XXXXXX in place inside the string's buffer, so `pattern` then holds the
    // created folder's name.
    std::string pattern = ::testing::TempDir() + "cellmap2png_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/data/image");
    // The tileset file written below is tiles_fg.png, beside the tiles.png named here.
    std::ofstream(dir_ + "/data/graphics.txt") << "width 10\nheight 5\n"
                                               << "tileset data\\image\\tiles.png\n"
                                               << "pallet data\\image\\colours.png\n";
    WriteTileset();
    WritePalette();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Turns a name inside dir_ into the engine's String type, which its file functions take.
  String Path(const std::string& name) const { return FromUtf8(dir_ + "/" + name); }

  void WriteTileset() const {
    // 64 x 96 pixels: 16 x 16 cells of 4 x 6, cleared to 0 so every pixel outside the F stays
    // transparent.
    auto image = TPixmap::Create(16 * kCellW, 16 * kCellH, FORMAT_RGBA8888);
    image->ClearPixels(0);
    const char* f[] = {"###.", "#...", "##..", "#...", "#...", "#..#"};
    // 'F' is code 70, so its cell is column 6, row 4: it starts at pixel (24, 24), and each '#'
    // becomes opaque white.
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x)
        if (f[y][x] == '#') image->WritePixel('F' % 16 * kCellW + x, 'F' / 16 * kCellH + y, ~0u);
    ASSERT_EQ(WritePNGFile(*image, Path("data/image/tiles_fg.png"), 6), 1);
  }

  void WritePalette() const {
    auto image = TPixmap::Create(16, 16, FORMAT_RGB888);
    // Row by row: colour n sits at (n % 16, n / 16); for example, 46 sits at (14, 2).
    for (int n = 0; n < 256; ++n) image->WritePixel(n % 16, n / 16, Colour(n));
    ASSERT_EQ(WritePNGFile(*image, Path("data/image/colours.png"), 6), 1);
  }

  std::string dir_;
};

TEST_F(Cellmap2png, ConvertsACellMapWithTheConfiguredTilesetAndPalette) {
  // Two cells: an F in colour 1 on colour 2, and an F whose colours are both 255.
  auto map = tilemap::Create(2, 1);
  map->SetTile(0, 0, 'F', 1, 2, 1);
  map->SetTile(1, 0, 'F', 255, 255, 1);
  ASSERT_EQ(map->Save(Path("grid.map")), 1);

  // A third argument of "9" is accepted here, while the usage case below shows that "fast" is
  // refused.
  const Outcome run = RunTool(dir_, {"grid.map", "grid.png", "9"});
  ASSERT_EQ(run.status, 0) << run.errors;
  auto picture = LoadPixmap(Path("grid.png"));
  ASSERT_NE(picture, nullptr);
  // One tileset cell per map cell: 2 x 4 = 8 pixels wide and 6 high.
  ASSERT_EQ(picture->width, 2 * kCellW);
  ASSERT_EQ(picture->height, kCellH);
  // In the F pattern, (0, 0) and (3, 5) are '#', and (3, 0) and (1, 5) are '.'.
  EXPECT_EQ(picture->ReadPixel(0, 0), Colour(1));  // ink of the F
  EXPECT_EQ(picture->ReadPixel(3, 5), Colour(1));  // its lone bottom-right pixel
  EXPECT_EQ(picture->ReadPixel(3, 0), Colour(2));  // paper
  EXPECT_EQ(picture->ReadPixel(1, 5), Colour(2));
  EXPECT_EQ(picture->ReadPixel(kCellW, 0), 0u);  // the colourless cell stays transparent
}

TEST_F(Cellmap2png, ReadsThePlainLayoutWithAConfigurationGivenByPath) {
  // display.cfg now sits in dir_ itself, so its data\image paths still resolve from its own
  // folder.
  std::filesystem::rename(dir_ + "/data/graphics.txt", dir_ + "/display.cfg");
  // A 1 x 1 plain file: glyph 'F', foreground 7, background 8, and its checksum.
  auto map = tilemap::Create(1, 1);
  map->SetTile(0, 0, 'F', 7, 8, 1);
  // Built byte by byte rather than with Save, so the reader is checked against the plain layout;
  // write with explicit lengths keeps the zero bytes.
  std::ofstream file(dir_ + "/one.map", std::ios::binary);
  const int32_t sum = map->GetChecksum();
  file.write("VXTM\1\0\0\0\1\0\0\0", 12);
  file.write(reinterpret_cast<const char*>(&sum), 4);  // the test machine is little-endian
  file.write("F\7\10EOF", 6);
  file.close();

  const Outcome run = RunTool(dir_, {"--config", "display.cfg", "one.map", "one.png"});
  ASSERT_EQ(run.status, 0) << run.errors;
  auto picture = LoadPixmap(Path("one.png"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ReadPixel(0, 0), Colour(7));
  EXPECT_EQ(picture->ReadPixel(3, 0), Colour(8));
}

TEST_F(Cellmap2png, AConfigurationByAbsolutePathFindsTheImagesBesideItFromAnyFolder) {
  // The image paths are relative to the configuration's own folder, not to the working one.
  std::ofstream(dir_ + "/data/graphics.txt") << "width 10\nheight 5\n"
                                             << "tileset image\\tiles.png\n"
                                             << "pallet image/colours.png\n";
  // The working folder has no data or image folder, so the images can be found only through the
  // configuration's folder, dir_/data; the configuration also mixes backslash and slash
  // separators.
  std::filesystem::create_directory(dir_ + "/elsewhere");
  auto map = tilemap::Create(1, 1);
  map->SetTile(0, 0, 'F', 3, 4, 1);
  ASSERT_EQ(map->Save(Path("elsewhere/f.map")), 1);

  const Outcome run =
      RunTool(dir_ + "/elsewhere", {"--config", dir_ + "/data/graphics.txt", "f.map", "f.png"});
  ASSERT_EQ(run.status, 0) << run.errors;
  auto picture = LoadPixmap(Path("elsewhere/f.png"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ReadPixel(0, 0), Colour(3));
  EXPECT_EQ(picture->ReadPixel(3, 0), Colour(4));
}

TEST_F(Cellmap2png, HelpPrintsTheUsageAndSucceeds) {
  const Outcome run = RunTool(dir_, {"--help"});
  EXPECT_EQ(run.status, 0);
  // The usage must not appear on standard error; standard output is not captured.
  EXPECT_EQ(run.errors, "");
}

TEST_F(Cellmap2png, ReportsFilesItCannotReadAndWrongArguments) {
  std::ofstream(dir_ + "/cut.map", std::ios::binary) << "VXTR\2\0\0";  // ends inside the header
  std::ofstream(dir_ + "/foreign.map", std::ios::binary) << "GIF89a and then some more bytes";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Unreadable, foreign or missing files and a missing configuration exit 1 and name the file; a
  // missing picture name, a third argument like "fast" or an unknown option exit 2 and mention
  // usage.
  const Case cases[] = {
      {{"cut.map", "out.png"}, 1, "cut.map"},
      {{"foreign.map", "out.png"}, 1, "foreign.map"},
      {{"missing.map", "out.png"}, 1, "missing.map"},
      {{"--config", "nowhere.txt", "cut.map", "out.png"}, 1, "nowhere.txt"},
      {{"cut.map"}, 2, "usage"},
      {{"cut.map", "out.png", "fast"}, 2, "usage"},
      {{"--colour", "cut.map", "out.png"}, 2, "usage"},
  };
  for (const Case& c : cases) {
    // The label reads, for example, "cut.map ... (1 arguments)"; the cut.map cases differ in
    // argument count, so each label is distinct.
    SCOPED_TRACE(c.args[0] + " ... (" + std::to_string(c.args.size()) + " arguments)");
    const Outcome run = RunTool(dir_, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // No failing run may leave an output picture; a leftover one would also fail every later case.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/out.png"));
  }
}

}  // namespace
