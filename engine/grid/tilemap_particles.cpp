// Adding and removing a grid's particles; Draw moves, ages and removes them.
#include "engine/grid/tilemap.h"

std::shared_ptr<tparticle> tilemap::AddParticle(float x, float y, float xv, float yv, int blinkrate,
                                                int life, uint8_t ch, uint8_t color,
                                                uint8_t bgcolor) {
  auto p = std::make_shared<tparticle>();
  p->x = x;
  p->y = y;
  p->xv = xv;
  p->yv = yv;
  p->blinkrate = blinkrate;
  p->life = life;
  p->char_ = ch;
  p->color = color;
  p->bgcolor = bgcolor;
  tplist.AddLast(p);
  return p;
}

int tilemap::ClearParticles() {
  tplist.Clear();
  return 0;
}
