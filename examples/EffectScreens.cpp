// Screens about drawing effects: particles and the scan-line flicker.
#include <array>

#include "engine/grid/Scanlines.h"
#include "engine/grid/tilemap.h"
#include "examples/Screens.h"
#include "platform/input/Input.h"
#include "platform/time/Random.h"

namespace {

using namespace demo_colour;

float RandomBetween(float lo, float hi) {
  return lo + static_cast<float>(RandomUnit()) * (hi - lo);
}

constexpr std::array<uint8_t, 4> kFlameColours = {5, 32, 10, 18};

// Sparks with a limited life: each is shown in `life` draws and then removed by Draw itself.
void SprayFountain(tilemap& screen, float x, float y) {
  for (int i = 0; i < 2; ++i) {
    screen.AddParticle(x, y, RandomBetween(-0.3f, 0.3f), RandomBetween(-0.9f, -0.5f), 0,
                       RandomInt(15, 35), '*', kFlameColours[RandomInt(0, 3)], 255);
  }
}

// A blinking burst. Particles that leave the view are no longer drawn, moved or aged, so they
// would stay in the list for good: the speeds are kept low enough for the life to run out first.
void Burst(tilemap& screen, float x, float y) {
  for (int i = 0; i < 60; ++i) {
    screen.AddParticle(x, y, RandomBetween(-0.4f, 0.4f), RandomBetween(-0.3f, 0.3f), 6, 40, 4,
                       kFlameColours[RandomInt(0, 3)], 255);
  }
}

// Stars that never go out: life 0 becomes -1 at the first draw, and a negative life is endless.
// Each blinks with a period of its own: shown in the first half of every period.
void AddStars(tilemap& screen) {
  for (int i = 0; i < 24; ++i) {
    screen.AddParticle(static_cast<float>(RandomInt(2, screen.tmapw - 3)),
                       static_cast<float>(RandomInt(5, 10)), 0, 0, RandomInt(20, 90), 0, 15, 37,
                       255);
  }
}

// Colour bands with a message, for the scan lines to run over.
void DrawBands(tilemap& screen) {
  constexpr std::array<uint8_t, 8> kBands = {41, 20, 12, 28, 46, 6, 36, 16};
  for (size_t band = 0; band < kBands.size(); ++band) {
    screen.SetTiles(4, 5 + static_cast<int>(band) * 3, screen.tmapw - 8, 3, 0, kBands[band],
                    kBands[band], 1);
  }
}

}  // namespace

Navigation ParticlesScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Particles", page, u"Enter: burst  C: clear all");
  WriteText(*screen, 4, 2, u"Stars: endless life, blinking.  Comet: endless, moving.", kHeading);
  WriteText(*screen, 4, 3, u"Fountain and bursts: limited life, removed by Draw when it ends.",
            kHeading);
  screen->SetTiles(2, 36, screen->tmapw - 4, 1, 223, 21, kNone, 1);  // the ground
  AddStars(*screen);
  // AddParticle returns the particle, so the program can steer it later.
  std::shared_ptr<tparticle> comet = screen->AddParticle(2, 12, 0.25f, 0, 0, -1, 16, 5, 255);
  const float middle = static_cast<float>(screen->tmapw / 2);
  const float fountain = static_cast<float>(screen->tmapw * 3 / 4);
  return RunScreen(*screen, [&] {
    if (comet->x >= screen->tmapw - 3) comet->x = 2;                     // round again
    if (!screen->tplist.Contains(comet)) screen->tplist.AddLast(comet);  // after C
    SprayFountain(*screen, fountain, 35);
    if (KeyHitCount(KEY_ENTER)) Burst(*screen, middle, 20);
    if (KeyHitCount(KEY_C)) screen->ClearParticles();
    WriteField(*screen, 4, 33, 30, u"Particles alive: " + IntToString(screen->tplist.Count()));
  });
}

Navigation ScanlinesScreen(const std::shared_ptr<tilemap>& screen, const String& page) {
  DrawScreenFrame(*screen, u"Scan lines", page, u"Enter: scan lines on/off");
  DrawBands(*screen);
  WriteText(*screen, 4, 2, u"DrawScanlines darkens random pixel rows of the window each frame;",
            kHeading);
  WriteText(*screen, 4, 3, u"call it after drawing the grid, before Flip.", kHeading);
  bool on = true;
  return RunScreen(
      *screen,
      [&] {
        if (KeyHitCount(KEY_ENTER)) on = !on;
        WriteField(*screen, 4, 32, 20, on ? u"Scan lines: on" : u"Scan lines: off");
      },
      [&] {
        if (on) DrawScanlines();
      });
}
