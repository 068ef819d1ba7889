// The Windows painter as its user meets it, run under Wine: the packaged gloamreach-paint.exe in
// a folder whose name is not ASCII, started with a drawing, driven by real X input and read back
// as cells. It finds its tileset beside itself, opens the file named on its command line, draws,
// saves over the file in one step, exports a picture and quits.
// Needs GLOAM_WINE_GAME, the unpacked package folder (scripts/windows/test.sh sets it, with
// WINEPREFIX); without it the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/grid/tilemap.h"
#include "tests/game/GameProcess.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"
#include "tests/windows/WinePackage.h"

namespace {

using namespace gamerun;

constexpr int kStartMs = 60000;  // Wine starts slowly, the more so on a busy machine
constexpr int kCanvasTop = 1;    // the canvas's cell (0, 0) stands at screen cell (0, 1)

std::string ScreenText(const DecodedGrid& grid) {
  return GameDecoder().Text(grid);
}

class WinePaint : public ::testing::Test {
 protected:
  void SetUp() override {
    package_ = WinePackage();
    if (package_.empty()) GTEST_SKIP() << "GLOAM_WINE_GAME is not set";
    ASSERT_FALSE(EnsureDisplay().empty());
  }

  // The painter and its data/, with a 12 x 5 drawing, in a folder named in several scripts.
  fs::path MakePaintDirectory() const {
    const fs::path dir = CopyFromWinePackage(package_, "Maler Ordner 畫", "gloamreach-paint.exe");
    fs::copy_file(fs::path(GLOAM_SOURCE_DIR) / "tests/fuzz/corpus/tilemap_read/runlength-12x5.map",
                  dir / "Karte.map");
    return dir;
  }

  // Waits until the screen shows `text` somewhere.
  static bool Shows(GameProcess& paint, const std::string& text) {
    return paint.WaitForScreen(
        [&](const DecodedGrid& grid) { return ScreenText(grid).find(text) != std::string::npos; },
        kStartMs);
  }

  fs::path package_;
};

TEST_F(WinePaint, OpensDrawsSavesExportsAndQuits) {
  const fs::path dir = MakePaintDirectory();
  const std::shared_ptr<tilemap> before = tilemap::Read(FromUtf8((dir / "Karte.map").string()));
  ASSERT_NE(before, nullptr);
  // Started in its folder, so that names typed at the prompt land there.
  GameProcess paint(
      dir, nullptr,
      {"sh", "-c", "cd \"$0\" && exec wine gloamreach-paint.exe Karte.map", dir.string()});
  ASSERT_TRUE(WaitUntil([&] { return paint.WaitForWindow(); }, kStartMs)) << paint.Errors();
  ASSERT_TRUE(Shows(paint, "Gloamreach paint")) << paint.LastText() << paint.Errors();
  ASSERT_TRUE(Shows(paint, "Opened Karte.map")) << paint.LastText();

  // A click of the brush, then Ctrl+S: the file is replaced with the drawing, one cell changed.
  ASSERT_TRUE(paint.ClickCell(3, kCanvasTop + 2));
  ASSERT_TRUE(paint.Press("ctrl+s"));
  ASSERT_TRUE(Shows(paint, "Saved Karte.map")) << paint.LastText();
  const std::shared_ptr<tilemap> saved = tilemap::Read(FromUtf8((dir / "Karte.map").string()));
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->tmapw, 12);
  ASSERT_EQ(saved->tmaph, 5);
  int changed = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 12; ++x) {
      int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
      before->GrabTileInt(x, y, a, b, c);
      saved->GrabTileInt(x, y, d, e, f);
      if (a != d || b != e || c != f) {
        ++changed;
        EXPECT_TRUE(x == 3 && y == 2) << "cell " << x << ", " << y << " changed";
      }
    }
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(fs::exists(dir / "Karte.map.tmp"));

  // Ctrl+E to a PNG: 12 x 5 cells of 6 x 12 pixels.
  ASSERT_TRUE(paint.Press("ctrl+e"));
  ASSERT_TRUE(Shows(paint, "Export to")) << paint.LastText();
  ASSERT_TRUE(XTypeText("Bild.png"));
  ASSERT_TRUE(Shows(paint, "Bild.png")) << paint.LastText();
  ASSERT_TRUE(paint.Press("Return"));
  ASSERT_TRUE(Shows(paint, "Exported to Bild.png")) << paint.LastText();
  const Bytes png = ReadBytes(dir / "Bild.png");
  ASSERT_GE(png.size(), 24u);
  const Bytes header(png.begin() + 12, png.begin() + 24);
  EXPECT_EQ(header, (Bytes{'I', 'H', 'D', 'R', 0, 0, 0, 72, 0, 0, 0, 60}));

  // Nothing unsaved: Escape quits at once.
  ASSERT_TRUE(paint.Press("Escape"));
  EXPECT_EQ(paint.ExitStatus(kStartMs), 0) << paint.LastText();
}

}  // namespace
