// Nothing lost: a painter killed a few seconds after drawing offers the drawing at its next
// start and gives it back; a save that fails (a full disk, a read-only place) keeps the old file,
// says so and leaves the drawing marked unsaved; quitting with unsaved changes asks first; a bad
// file is reported in a pop-up and the painter goes on.
#include <cstdio>

#include "tests/paint/PaintSession.h"

namespace {

using paint_test::PaintSession;
using paint_test::Picture;

class PaintSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDisplay();
    ASSERT_TRUE(dir_.Make("paint_safety_"));
  }
  TempDir dir_;
};

TEST_F(PaintSafety, KilledAfterDrawingTheDrawingComesBack) {
  std::shared_ptr<tilemap> drawn;
  {
    PaintSession paint(dir_);
    ASSERT_TRUE(paint.Start());
    paint.DragCanvas(2, 2, 9, 2);
    paint.Keys("t");
    paint.ClickCanvas(2, 4);
    paint.Type("kept");
    paint.Keys("Escape");
    ASSERT_TRUE(paint.Shows("*untitled"));
    drawn = paint.Export("drawn.vxtr");
    ASSERT_NE(drawn, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the recovery file's delay
    paint.Kill();
  }
  PaintSession again(dir_);
  ASSERT_TRUE(again.Start({}, {}, "Recover the drawing?"));
  again.Keep("paint_recovery.png");
  again.Keys("Return");  // "Yes"
  ASSERT_TRUE(again.Shows("*untitled"));
  auto back = again.Export("back.vxtr");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmap, drawn->tmap);
  EXPECT_EQ(Picture(*back, 2, 4, 4, 1), "kept\n");

  // Quitting asks about the unsaved drawing; "No" stays, "Yes" ends without saving, and then
  // nothing is offered at the next start.
  again.Keys("Escape");
  ASSERT_TRUE(again.Shows("Quit without saving"));
  again.Keys("Escape");  // "No"
  ASSERT_TRUE(again.Shows("*untitled"));
  again.Keys("Escape");
  ASSERT_TRUE(again.Shows("Quit without saving"));
  again.Keys("Return");
  EXPECT_EQ(again.WaitForExit(5000), 0);
  PaintSession third(dir_);
  ASSERT_TRUE(third.Start());
  EXPECT_TRUE(third.Shows("untitled  80 x 25"));
  EXPECT_EQ(third.Text().find("Recover"), std::string::npos);
}

// A full disk fails the temporary file's write; a read-only place fails the replacement. Either
// way the file keeps its old bytes, the pop-up names the file and the reason, and the drawing
// stays unsaved until a save works.
TEST_F(PaintSafety, AFailedSaveKeepsTheOldFileAndSaysSo) {
  auto old = tilemap::Create(80, 25);
  old->Fill(65, 3, 4, 1);
  ASSERT_EQ(old->Save(dir_.PathOf("keep.vxtr")), 1);
  const std::string before = dir_.Bytes("keep.vxtr");
  struct Fault {
    std::string spec, reason;
  } faults[] = {{"write:ENOSPC:keep.vxtr.tmp", "No space left"},
                {"rename:EROFS:keep.vxtr", "Read-only file"}};
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.spec);
    std::remove(dir_.Native("gloamreach-paint/paint-recovery.vxtr").c_str());  // the last run's
    PaintSession paint(dir_);
    // A sanitized painter wants its runtime first in the library list; the shim comes before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ASSERT_TRUE(
        paint.Start({"keep.vxtr"}, {"LD_PRELOAD=" GLOAM_FAILING_IO, "GLOAM_FAIL=" + fault.spec,
                                    "ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                                        (asan ? ":" : "") + "verify_asan_link_order=0"}));
    ASSERT_TRUE(paint.Shows("keep.vxtr  80 x 25"));
    paint.ClickCanvas(0, 0);
    ASSERT_TRUE(paint.Shows("*keep.vxtr"));
    paint.Keys("ctrl+s");
    ASSERT_TRUE(paint.Shows("Save failed"));
    EXPECT_TRUE(paint.Shows(fault.reason));
    paint.Keep("paint_save_failed.png");
    paint.Keys("Return");
    EXPECT_TRUE(paint.Shows("*keep.vxtr"));
    EXPECT_EQ(dir_.Bytes("keep.vxtr"), before);
    EXPECT_EQ(dir_.Bytes("keep.vxtr.tmp"), "") << "no temporary file is left";
  }
}

TEST_F(PaintSafety, BadFilesAreReportedAndThePainterGoesOn) {
  auto grid = tilemap::Create(3, 2);
  grid->Fill(66, 1, 2, 1);
  ASSERT_EQ(grid->Save(dir_.PathOf("good.vxtr")), 1);
  const std::string good = dir_.Bytes("good.vxtr");
  std::string badsum = good;
  badsum[12] ^= 1;
  std::string huge = good;
  huge[4] = '\x00', huge[5] = '\x08';  // 2048 cells wide
  dir_.Put("short.vxtr", good.substr(0, good.size() - 5));
  dir_.Put("badsum.vxtr", badsum);
  dir_.Put("huge.vxtr", huge);
  dir_.Put("notmap.vxtr", "hello, world");
  struct Case {
    std::string file, says;
  } cases[] = {{"short.vxtr", "cut short"},
               {"badsum.vxtr", "checksum does not"},
               {"huge.vxtr", "larger than 1024 x"},
               {"notmap.vxtr", "cell-map file."}};
  PaintSession paint(dir_);
  ASSERT_TRUE(paint.Start({"short.vxtr"}, {}, "Cannot open the file"));
  paint.Keys("Return");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    paint.Prompt("ctrl+o", "Open file:", c.file);
    ASSERT_TRUE(paint.Shows("Cannot open the file"));
    EXPECT_TRUE(paint.Shows(c.says));
    paint.Keys("Return");
    EXPECT_TRUE(paint.Shows("untitled  80 x 25"));
  }
  paint.Prompt("ctrl+o", "Open file:", "good.vxtr");
  EXPECT_TRUE(paint.Shows("good.vxtr  3 x 2"));
}

}  // namespace
