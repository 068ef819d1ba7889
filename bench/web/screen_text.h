// A screen of text without a font: 96 x 40 cells of 6 x 12 pixels, most holding a glyph-like
// mark (a few random strokes in the cell's 5 x 9 ink box) in one of eight colours on black.
// plain.html draws the same picture from the same generator, written again in JavaScript.
#ifndef SCREEN_TEXT_H
#define SCREEN_TEXT_H
#include <stdint.h>
#include <string.h>

enum { SCREEN_TEXT_WIDTH = 96 * 6, SCREEN_TEXT_HEIGHT = 40 * 12 };

static uint32_t ScreenTextNext(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 16;
}

// RGBA, rows from the top.
static void ScreenText(uint8_t* pixels) {
  static const uint8_t colours[8][3] = {{170, 170, 170}, {255, 255, 255}, {85, 255, 85},
                                        {255, 255, 85},  {85, 255, 255},  {255, 85, 85},
                                        {170, 85, 0},    {85, 85, 255}};
  memset(pixels, 0, SCREEN_TEXT_WIDTH * SCREEN_TEXT_HEIGHT * 4);
  for (int i = 0; i < SCREEN_TEXT_WIDTH * SCREEN_TEXT_HEIGHT; ++i) pixels[i * 4 + 3] = 255;
  uint32_t state = 32;
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 96; ++column) {
      if (ScreenTextNext(&state) % 10 < 3) continue;  // a space
      const uint8_t* colour = colours[ScreenTextNext(&state) % 8];
      const uint32_t strokes = ScreenTextNext(&state) << 16 | ScreenTextNext(&state);
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 5; ++x) {
          if (!(strokes >> ((y * 5 + x) % 32) & 1)) continue;
          uint8_t* p = pixels + (((row * 12 + 2 + y) * SCREEN_TEXT_WIDTH) + column * 6 + x) * 4;
          p[0] = colour[0];
          p[1] = colour[1];
          p[2] = colour[2];
        }
      }
    }
  }
}
#endif
