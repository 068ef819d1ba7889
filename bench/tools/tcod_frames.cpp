// The same frames through libtcod, for comparison only (never linked into the engine or game):
// a columns x rows console of random glyphs and colours with the shipped tileset, a fraction of
// the cells changed before each present (CHANGE "full": every cell's glyph and colours change
// before every present), vsync off. Prints "<median wall ms> <median cpu ms>
// <VmHWM kB after the first frame> <VmHWM kB at the end>". With BENCH_STAMP set, the clock is
// written there right after the first present (start-up measurement).
//
//   tcod_frames TILESET_PNG COLUMNS ROWS SCALE FRAMES CHANGE|full sdl|sdl2|opengl2|opengl [HOLD]
//               [fullscreen|WIDTHxHEIGHT]
//
// "sdl" is libtcod's software renderer (TCOD_RENDERER_SDL: the SDL2 renderer on SDL's software
// rendering), "sdl2" its SDL2 renderer on SDL's accelerated rendering.
// The last argument opens the window full screen on the desktop's mode, or resizable at that
// client size, and presents with libtcod's whole-number scaling: the console at the largest
// whole scale that fits, aspect kept, centred on black.
#include <SDL.h>
#include <libtcod.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/tools/BenchClock.h"

namespace {

int Renderer(const std::string& name) {
  if (name == "opengl2") return TCOD_RENDERER_OPENGL2;
  if (name == "opengl") return TCOD_RENDERER_OPENGL;
  if (name == "sdl") return TCOD_RENDERER_SDL;
  return TCOD_RENDERER_SDL2;
}

void ChangeCells(TCOD_Console& console, std::mt19937& random, int count) {
  for (int n = 0; n < count; ++n) {
    TCOD_ConsoleTile& tile = console.tiles[random() % (console.w * console.h)];
    tile.ch = static_cast<int>(random() % 256);
    tile.fg = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
               static_cast<uint8_t>(random()), 255};
    tile.bg = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
               static_cast<uint8_t>(random()), 255};
  }
}

// Every cell gets another glyph, foreground and background.
void ChangeEveryCell(TCOD_Console& console, std::mt19937& random) {
  auto other = [&](uint8_t& value) { value = static_cast<uint8_t>(value + 1 + random() % 255); };
  for (int n = 0; n < console.w * console.h; ++n) {
    TCOD_ConsoleTile& tile = console.tiles[n];
    tile.ch = (tile.ch + 1 + static_cast<int>(random() % 255)) % 256;
    other(tile.fg.r), other(tile.fg.g), other(tile.fg.b);
    other(tile.bg.r), other(tile.bg.g), other(tile.bg.b);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr, "usage: %s TILESET COLUMNS ROWS SCALE FRAMES CHANGE RENDERER [HOLD]\n",
                 argv[0]);
    return 2;
  }
  const int columns = std::atoi(argv[2]), rows = std::atoi(argv[3]), scale = std::atoi(argv[4]);
  const int frames = std::atoi(argv[5]);
  const bool full = std::string(argv[6]) == "full";
  const double change = full ? 1 : std::atof(argv[6]);
  const double hold = argc > 8 ? std::atof(argv[8]) : 0;
  const std::string window = argc > 9 ? argv[9] : "";

  TCOD_Tileset* tileset = TCOD_tileset_load(argv[1], 16, 16, 256, TCOD_CHARMAP_CP437);
  if (!tileset) {
    std::fprintf(stderr, "tileset: %s\n", TCOD_get_error());
    return 1;
  }
  TCOD_ContextParams params{};
  params.tcod_version = TCOD_COMPILEDVERSION;
  params.columns = columns;
  params.rows = rows;
  params.pixel_width = columns * tileset->tile_width * scale;
  params.pixel_height = rows * tileset->tile_height * scale;
  params.renderer_type = Renderer(argv[7]);
  params.tileset = tileset;
  params.vsync = 0;
  params.window_title = "tcod frames";
  TCOD_ViewportOptions scaled{};
  const TCOD_ViewportOptions* viewport = nullptr;  // the window is the console's size
  if (!window.empty()) {
    int width = 0, height = 0;
    params.sdl_window_flags = SDL_WINDOW_RESIZABLE;
    if (window == "fullscreen") {
      params.sdl_window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (std::sscanf(window.c_str(), "%dx%d", &width, &height) == 2) {
      params.pixel_width = width;
      params.pixel_height = height;
    } else {
      std::fprintf(stderr, "WINDOW is fullscreen or WIDTHxHEIGHT, not %s\n", window.c_str());
      return 2;
    }
    scaled.tcod_version = TCOD_COMPILEDVERSION;
    scaled.keep_aspect = true;
    scaled.integer_scaling = true;
    scaled.clear_color = {0, 0, 0, 255};
    scaled.align_x = scaled.align_y = 0.5f;
    viewport = &scaled;
  }
  TCOD_Context* context = nullptr;
  if (TCOD_context_new(&params, &context) != TCOD_E_OK) {
    std::fprintf(stderr, "context: %s\n", TCOD_get_error());
    return 1;
  }
  TCOD_Console* console = TCOD_console_new(columns, rows);
  std::mt19937 random(12345);
  ChangeCells(*console, random, columns * rows * 4);
  TCOD_context_present(context, console, viewport);
  WriteStamp();
  const long hwm_start = StatusKb("self", "VmHWM");
  for (int n = 0; n < 10; ++n) TCOD_context_present(context, console, viewport);
  if (SDL_Window* shown = TCOD_context_get_sdl_window(context)) {
    int width = 0, height = 0;
    SDL_GetWindowSize(shown, &width, &height);
    std::fprintf(stderr, "window %d x %d\n", width, height);
  }

  const int changes = static_cast<int>(columns * rows * change);
  std::vector<double> wall, cpu;
  for (int n = 0; n < frames; ++n) {
    if (full) {
      ChangeEveryCell(*console, random);
    } else {
      ChangeCells(*console, random, changes);
    }
    const double w0 = WallSeconds(), c0 = CpuSeconds();
    TCOD_context_present(context, console, viewport);
    wall.push_back((WallSeconds() - w0) * 1000);
    cpu.push_back((CpuSeconds() - c0) * 1000);
  }
  // Idle like a game loop: present and sleep 20 ms, nothing changing.
  for (const double end = WallSeconds() + hold; WallSeconds() < end;) {
    TCOD_context_present(context, console, viewport);
    usleep(20000);
  }
  std::printf("%.3f %.3f %ld %ld\n", Median(wall), Median(cpu), hwm_start,
              StatusKb("self", "VmHWM"));
  TCOD_console_delete(console);
  TCOD_context_delete(context);
  TCOD_tileset_delete(tileset);
  return 0;
}
