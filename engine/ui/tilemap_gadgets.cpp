// The grid's shortcuts into the interface layer: each creates a fresh gadget (no parent),
// draws it into this grid at offset (0, 0) and returns it.
#include "engine/grid/tilemap.h"
#include "engine/ui/gadget.h"

std::shared_ptr<gadget> tilemap::DrawWindow(const String& title, int x, int y, int w, int h) {
  std::shared_ptr<gadget> window = gadget::CreateWindow(title, x, y, w, h, nullptr);
  window->draw(*this, 0, 0);
  return window;
}

std::shared_ptr<gadget> tilemap::DrawLabel(const String& title, int x, int y, int w, int h) {
  std::shared_ptr<gadget> label = gadget::CreateLabel(title, x, y, w, h, nullptr);
  label->draw(*this, 0, 0);
  return label;
}
