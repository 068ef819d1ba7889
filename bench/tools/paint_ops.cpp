// The painter's own work on large canvases, each as a multiple of the same on the game's
// 96 x 32 grid: opening a drawing, filling the whole canvas and undoing the fill (1024 x 1024),
// and a frame while a brush stroke is being painted (256 x 256): the stroke's cells, the view
// with its preview, the screen grid, drawing and presenting (unpaced). Opens a window on the
// display in DISPLAY, else on a private Xvfb it starts. Prints "<name> <ms at 96 x 32>
// <ms large> <ratio>" lines, medians of several runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "App.h"
#include "Document.h"
#include "Files.h"
#include "Frame.h"
#include "Layout.h"
#include "Tools.h"
#include "bench/tools/BenchClock.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kRuns = 9, kFrames = 240;

// A drawing of w x h cells with something in every row, saved where it can be opened.
String DrawingFile(int w, int h) {
  auto grid = tilemap::Create(w, h);
  grid->Fill(0, 0, 7, 1);
  for (int y = 0; y < h; ++y) grid->InsertString(y % 7, y, u"Gloamreach", 5, 7, 0, 1, 0);
  const String path =
      FromUtf8("/tmp/paint_ops_" + std::to_string(getpid()) + "_" + std::to_string(w) + ".vxtr");
  String error;
  if (!WriteDrawing(grid, path, error)) std::fprintf(stderr, "%s\n", ToUtf8(error).c_str());
  return path;
}

struct Figures {
  double open, fill, undo, all;
};

// Opening, a fill of the whole blank area from a blank corner, and its undo.
Figures OpenFillUndo(App& app, int w, int h) {
  const String path = DrawingFile(w, h);
  Figures f{};
  auto open = [&] {
    String error;
    app.document.Adopt(ReadDrawing(path, error), path);
  };
  f.open = MedianMs(
      kRuns, [] {}, open);
  auto fill = [&] {
    app.tool = Tool::kFill;
    PressOnCanvas(app, {w - 1, h - 1});
    ReleaseOnCanvas(app, {w - 1, h - 1});
  };
  f.fill = MedianMs(kRuns, open, fill);
  f.undo = MedianMs(
      kRuns, [&] { open(), fill(); }, [&] { app.document.Undo(); });
  f.all = MedianMs(
      kRuns, [] {}, [&] { open(), fill(), app.document.Undo(); });
  std::remove(ToUtf8(path).c_str());
  return f;
}

// Frames while a brush stroke crosses the view, a new stroke (and its undo step) every 40.
double StrokeFrameMs(App& app, Frame& frame, int w, int h) {
  app.document.New(w, h);
  app.tool = Tool::kBrush;
  std::vector<double> times;
  for (int n = 0; n < kFrames; ++n) {
    const double start = WallSeconds();
    const Cell at{n % 40, (n / 40) * 3 % 30};
    if (n % 40 == 0)
      PressOnCanvas(app, at);
    else
      DragOnCanvas(app, at);
    if (n % 40 == 39) ReleaseOnCanvas(app, at);
    app.hovering = true;
    app.hover = at;
    Cls();
    frame.Draw();
    Flip(0);
    times.push_back((WallSeconds() - start) * 1000);
  }
  return Median(times);
}

void Report(const char* name, double small, double large) {
  std::printf("%s %.3f %.3f %.1f\n", name, small, large, small > 0 ? large / small : 0);
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY") && StartPrivateXvfb().empty()) {
    std::fprintf(stderr, "paint_ops: no X display\n");
    return 1;
  }
  InitEngine();
  DisplayOptions options;
  options.width = kScreenW;
  options.height = kScreenH;
  options.scale = 2;
  options.title = u"paint_ops";
  options.datafolder = FromUtf8(GLOAM_DATA);
  OpenDisplay(options);
  App app(u"");
  Frame frame(app);
  const Figures small = OpenFillUndo(app, 96, 32), large = OpenFillUndo(app, 1024, 1024);
  Report("open_1024", small.open, large.open);
  Report("fill_whole_1024", small.fill, large.fill);
  Report("undo_fill_1024", small.undo, large.undo);
  Report("open_fill_undo_1024", small.all, large.all);
  const double strokesmall = StrokeFrameMs(app, frame, 96, 32);
  Report("stroke_frame_256", strokesmall, StrokeFrameMs(app, frame, 256, 256));
  Report("stroke_frame_1024", strokesmall, StrokeFrameMs(app, frame, 1024, 1024));
  return 0;
}
