/*
 * Per frame, advances the band phase, then tests each pixel row with random draws and draws each
 * chosen row as a black line across the window.
 */
#include "engine/grid/Scanlines.h"

#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/time/Random.h"

int32_t scanphase = 0;

namespace {

bool RowIsDarkened(int row) {
  if (RandomInt(0, 227) == 0) return true;
  if (RandomInt(0, 2) != 0) return false;
  const int n = RandomInt(24, 25);
  // row % n never exceeds 24, so once scanphase passes 24, only the draw of 0 in 0..227 darkens a
  // row until the phase is reset.
  return row % n == scanphase;
}

}  // namespace

int DrawScanlines() {
  if (RandomInt(0, 9500) == 0 || scanphase == 0) scanphase = RandomInt(1, 78);
  scanphase += RandomInt(1, 2);
  const int width = ScreenWidth(), height = ScreenHeight();
  for (int r = 0; r < height; ++r) {
    if (!RowIsDarkened(r)) continue;
    SetColor(0, 0, 0);
    DrawLine(0, static_cast<float>(r), static_cast<float>(width - 1), static_cast<float>(r), 1);
  }
  return 0;
}
