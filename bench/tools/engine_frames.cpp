// Frame time of the engine: a columns x rows grid of random glyphs and colours drawn whole with
// tilemap::Draw and presented with Flip(0), a fraction of the cells changed before each frame.
// Uses the shipped tileset and palette. Prints "<median wall ms> <median cpu ms>".
//
//   engine_frames DATA_DIR COLUMNS ROWS SCALE FRAMES CHANGE canvas|whole|cells
//
// "canvas" is the engine as it is; "whole" draws every changed frame whole, as before changed
// regions were drawn alone; "cells" draws cell by cell (DrawStraightforward), the way the engine
// drew before the canvas. The share of frames drawn only where they changed goes to stderr.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/tools/BenchClock.h"
#include "engine/display/Engine.h"
#include "engine/grid/DrawStraightforward.h"
#include "engine/grid/tilemap.h"
#include "platform/GLVellumDriver.h"
#include "platform/Graphics.h"
#include "platform/Vellum.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s DATA_DIR COLUMNS ROWS SCALE FRAMES CHANGE canvas|whole|cells\n",
                 argv[0]);
    return 2;
  }
  const int columns = std::atoi(argv[2]), rows = std::atoi(argv[3]), scale = std::atoi(argv[4]);
  const int frames = std::atoi(argv[5]);
  const double change = std::atof(argv[6]);
  const std::string mode = argv[7];
  const bool canvas = mode != "cells";

  InitEngine();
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

  GLVellumDriver()->SetDrawChangedRegions(mode != "whole");
  const long regions = GLVellumDriver()->RegionFrames();
  const long presented = GLVellumDriver()->PresentedFrames();
  std::vector<double> wall, cpu;
  for (int n = 0; n < frames; ++n) {
    ChangeCells(*grid, random, changes);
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
