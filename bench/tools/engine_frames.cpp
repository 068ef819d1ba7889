// Frame time of the engine: a columns x rows grid of random glyphs and colours drawn whole with
// tilemap::Draw and presented with Flip(0), a fraction of the cells changed before each frame.
// Uses the shipped tileset and palette. Prints "<median wall ms> <median cpu ms>".
//
//   engine_frames DATA_DIR COLUMNS ROWS SCALE FRAMES CHANGE canvas|whole|cells|memcpy [WINDOW]
//
// CHANGE is the fraction of cells given random values before each frame, or "full": every
// cell's glyph, foreground and background change before every frame.
// "canvas" is the engine as it is; "whole" draws every changed frame whole, as before changed
// regions were drawn alone; "cells" draws cell by cell (DrawStraightforward), the way the engine
// drew before the canvas. "memcpy" draws nothing and times a memcpy of one frame's pixels (the
// window's width x height x 4 bytes), the floor the frame times are compared with. The share of
// frames drawn only where they changed goes to stderr.
// WINDOW "fullscreen" opens the window full screen on the desktop's mode, "WIDTHxHEIGHT" opens
// a resizable window of that client size; the grid then stands at the largest whole scale that
// fits, centred (SCALE only sets the first size). Where it stood goes to stderr.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/tools/BenchClock.h"
#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/DrawStraightforward.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/GLVellumDriver.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/window/WindowControl.h"

namespace {

std::string WriteConfig(const std::string& data, int columns, int rows, int scale) {
  const std::string path = "/tmp/engine_frames_" + std::to_string(getpid()) + ".txt";
  std::ofstream config(path);
  config << "width " << columns << "\nheight " << rows << "\ntileset " << data
         << "/image/curses.png\npallet " << data << "/image/pallet.png\ntitle engine frames\n"
         << "scale " << scale << "\n";
  return path;
}

void ChangeCells(tilemap& grid, std::mt19937& random, int count) {
  for (int n = 0; n < count; ++n) {
    grid.SetTile(static_cast<int>(random() % grid.tmapw), static_cast<int>(random() % grid.tmaph),
                 static_cast<uint8_t>(random()), static_cast<uint8_t>(random() % 255),
                 static_cast<uint8_t>(random() % 255), 1);
  }
}

// Every cell gets another glyph, foreground and background (colours stay below 255, as above).
void ChangeEveryCell(tilemap& grid, std::mt19937& random) {
  const size_t plane = static_cast<size_t>(grid.tmapw) * grid.tmaph;
  uint8_t* glyphs = grid.tmap.data();
  for (size_t n = 0; n < plane; ++n) {
    glyphs[n] = static_cast<uint8_t>(glyphs[n] + 1 + random() % 255);
    for (size_t k = 1; k < 3; ++k) {
      uint8_t& colour = glyphs[k * plane + n];
      colour = static_cast<uint8_t>((colour + 1 + random() % 254) % 255);
    }
  }
}

// Median ms of copying `bytes` bytes between two buffers that were touched before.
double MemcpyMs(size_t bytes, int repeats) {
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  std::vector<double> times;
  for (int n = 0; n < repeats; ++n) {
    from[n % bytes] = static_cast<uint8_t>(n);
    const double w0 = WallSeconds();
    std::memcpy(to.data(), from.data(), bytes);
    times.push_back((WallSeconds() - w0) * 1000);
  }
  volatile uint8_t sink = to[bytes / 2];
  (void)sink;
  return Median(times);
}

// The window asked for by WINDOW, before the display opens; false when WINDOW makes no sense.
bool AskForWindow(const std::string& window) {
  WindowStyle style;
  if (window == "fullscreen") {
    style.fullscreen = true;
  } else if (std::sscanf(window.c_str(), "%dx%d", &style.width, &style.height) == 2 &&
             style.width > 0 && style.height > 0) {
    style.resizable = true;
  } else {
    return false;
  }
  SetWindowStyle(style);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8 && argc != 9) {
    std::fprintf(stderr,
                 "usage: %s DATA_DIR COLUMNS ROWS SCALE FRAMES CHANGE|full "
                 "canvas|whole|cells|memcpy [fullscreen|WIDTHxHEIGHT]\n",
                 argv[0]);
    return 2;
  }
  const int columns = std::atoi(argv[2]), rows = std::atoi(argv[3]), scale = std::atoi(argv[4]);
  const int frames = std::atoi(argv[5]);
  const bool full = std::string(argv[6]) == "full";
  const double change = full ? 1 : std::atof(argv[6]);
  const std::string mode = argv[7];
  const bool canvas = mode != "cells";

  InitEngine();
  if (argc == 9 && !AskForWindow(argv[8])) {
    std::fprintf(stderr, "WINDOW is fullscreen or WIDTHxHEIGHT, not %s\n", argv[8]);
    return 2;
  }
  const std::string config = WriteConfig(argv[1], columns, rows, scale);
  OpenDisplay(FromUtf8(config), u"?USE_DEFAULT");
  std::remove(config.c_str());
  std::mt19937 random(12345);
  auto grid = tilemap::Create(columns, rows);
  ChangeCells(*grid, random, columns * rows * 4);
  const int changes = static_cast<int>(columns * rows * change);
  auto frame = [&] {
    Cls();
    if (canvas) {
      grid->Draw(0, 0, 0, 0, -1, -1);
    } else {
      DrawStraightforward(*grid, 0, 0, 0, 0, -1, -1);
    }
    Flip(0);
  };
  for (int n = 0; n < 10; ++n) frame();  // textures and canvases made, outside the figures
  std::fprintf(stderr, "%d x %d pixels, the grid at scale %d from (%d, %d)\n", ScreenWidth(),
               ScreenHeight(), display.scale, display.originx, display.originy);
  if (mode == "memcpy") {  // after those frames: a full-screen window has its size by then
    const double ms = MemcpyMs(static_cast<size_t>(ScreenWidth()) * ScreenHeight() * 4, frames);
    std::printf("%.3f %.3f\n", ms, ms);
    return 0;
  }

  GLVellumDriver()->SetDrawChangedRegions(mode != "whole");
  const long regions = GLVellumDriver()->RegionFrames();
  const long presented = GLVellumDriver()->PresentedFrames();
  std::vector<double> wall, cpu;
  for (int n = 0; n < frames; ++n) {
    if (full) {
      ChangeEveryCell(*grid, random);
    } else {
      ChangeCells(*grid, random, changes);
    }
    const double w0 = WallSeconds(), c0 = CpuSeconds();
    frame();
    wall.push_back((WallSeconds() - w0) * 1000);
    cpu.push_back((CpuSeconds() - c0) * 1000);
  }
  std::printf("%.3f %.3f\n", Median(wall), Median(cpu));
  std::fprintf(stderr, "%ld of %ld frames drawn where they changed\n",
               GLVellumDriver()->RegionFrames() - regions,
               GLVellumDriver()->PresentedFrames() - presented);
  return 0;
}
