#include "engine/ui/gadget.h"

#include <cstdint>

#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"

namespace {

constexpr char16_t kLineBreak = 255;

std::shared_ptr<gadget> Create(uint8_t kind, const String& title, int32_t x, int32_t y, int32_t w,
                               int32_t h, const std::shared_ptr<gadget>& parent) {
  auto g = std::make_shared<gadget>();
  g->kind = kind;
  g->title = title;
  g->x = x;
  g->y = y;
  g->w = w;
  g->h = h;
  if (parent) parent->child.AddLast(g);
  return g;
}

int Length(const String& s) {
  return static_cast<int>(s.size());
}

// Every string a gadget writes: no force, colour codes off, character 255 a line break.
void WriteText(tilemap& grid, int32_t x, int32_t y, const String& text, uint8_t fg, uint8_t bg) {
  grid.InsertString(x, y, text, fg, bg, 0, 0, 1);
}

// The rows of a word-wrapped label, written one below the other from (x, y).
class LabelWrap {
 public:
  LabelWrap(tilemap& grid, const gadget& label, int32_t x, int32_t y)
      : grid_(grid), label_(label), x_(x), y_(y) {}

  // Breaks the title at blanks and at character 255 into rows shorter than the label's width;
  // a word longer than a row is split with a "-". Stops after `h` rows (a label of height 0 still
  // makes its first pass; a negative height writes nothing).
  void Run() {
    if (label_.h < 0) return;
    // The trailing " h" forces the last word out; the "h" itself is never written.
    const String text = label_.title + u" h";
    const int n = Length(text);
    int p = 1;
    do {
      if (Step(text[p - 1], p, n)) ++p;
    } while (row_ < label_.h && p <= n);
  }

 private:
  // One pass over the character c at 1-based position p; false when p must be examined again.
  bool Step(char16_t c, int p, int n) {
    const bool last = p == n;
    if (c != u' ' && c != kLineBreak && !last) {
      word_ += c;
      return true;
    }
    const int w = label_.w;
    if (Length(word_) > w) {  // fits on no row: fill this one and end it with "-"
      if (!row_text_.empty()) row_text_ += u' ';
      const int k = w - Length(row_text_) - 1;
      const String head = k > 0 ? word_.substr(0, k) : String();
      // A row already w - 1 long plus its blank leaves no room for the "-": cut at the label's
      // edge rather than write over whatever stands beside it (a window's side, say).
      WriteRow(Left(row_text_ + head + u"-", w));
      row_text_.clear();
      word_.erase(0, head.size());
      return false;
    }
    if (Length(row_text_) + Length(word_) + 1 >= w || last || c == kLineBreak) {
      if (c == kLineBreak) row_text_ += u' ' + word_;
      WriteRow(row_text_);
      row_text_.clear();
    }
    if (last || c == kLineBreak) {
      if (c != kLineBreak) word_ += c;
      if (!row_text_.empty()) row_text_ += u' ';
      if (last && Length(row_text_) + Length(word_) <= w) {
        row_text_ += word_;
      } else if (last) {
        WriteRow(row_text_);
        row_text_ = word_;
      }
      word_.clear();
    }
    if (!row_text_.empty()) row_text_ += u' ';
    row_text_ += word_;
    word_.clear();
    return true;
  }

  void WriteRow(const String& text) {
    // A label near the end of the int range may count rows past it; they lie outside every
    // grid, and the sum must not overflow on the way.
    const int64_t y = int64_t{y_} + row_;
    if (y <= INT32_MAX) {
      WriteText(grid_, x_, static_cast<int32_t>(y), text, label_.TextColor, label_.bgcolor);
    }
    ++row_;
  }

  tilemap& grid_;
  const gadget& label_;
  const int32_t x_, y_;
  int64_t row_ = 0;  // may pass the height by a row or two in the last pass
  String row_text_;  // the row being filled
  String word_;      // the word being read
};

void DrawFrame(const gadget& g, tilemap& grid, int32_t ax, int32_t ay) {
  const uint8_t fg = g.bordercolor, bg = g.bgcolor;
  const int32_t right = ax + g.w - 1;
  if (g.h == 1) {
    grid.SetTile(ax, ay, 91, fg, bg, 0);
    grid.SetTile(right, ay, 93, fg, bg, 0);
    return;
  }
  const int32_t bottom = ay + g.h - 1;
  grid.SetTile(ax, ay, 214, fg, bg, 0);
  grid.SetTile(right, ay, 183, fg, bg, 0);
  grid.SetTile(ax, bottom, 211, fg, bg, 0);
  grid.SetTile(right, bottom, 189, fg, bg, 0);
  if (g.h > 2) {
    grid.SetTiles(ax, ay + 1, 1, g.h - 2, 186, fg, bg, 0);
    grid.SetTiles(right, ay + 1, 1, g.h - 2, 186, fg, bg, 0);
  }
}

void DrawWindowTitle(const gadget& g, tilemap& grid, int32_t ax, int32_t ay) {
  if (g.w > 2) grid.SetTiles(ax + 1, ay, g.w - 2, 1, 0, g.bordercolor, g.bordercolor, 0);
  if (g.w > 4) WriteText(grid, ax + 2, ay, Left(g.title, g.w - 4), g.TextColor, 255);
}

void DrawLabelText(const gadget& g, tilemap& grid, int32_t ax, int32_t ay) {
  if (Length(g.title) <= g.w && g.title.find(kLineBreak) == String::npos) {
    WriteText(grid, ax, ay, g.title, g.TextColor, g.bgcolor);
    return;
  }
  LabelWrap(grid, g, ax, ay).Run();
}

// The box, the caption, and the toggle when the left button was released over the box.
void DrawCheckbox(gadget& g, tilemap& grid, int32_t ax, int32_t ay) {
  const auto glyph = static_cast<uint8_t>(static_cast<uint32_t>(g.state) * 251u);
  grid.SetTile(ax, ay, glyph, g.TextColor, g.bgcolor, 0);
  WriteText(grid, ax + 2, ay, g.title, g.TextColor, 255);
  if (mousecellx == ax && mousecelly == ay && mouseclick1) g.state = g.state == 0 ? 1 : 0;
}

// What the gadget is to a player who cannot see it: a window a dialog named by its title, a label
// a text, a button a button, a check box a button selected while ticked.
void NameGadget(const gadget& g, tilemap& grid, int32_t ax, int32_t ay) {
  const int32_t length = Length(g.title);
  switch (g.kind) {
    case gadget::WINDOW:
      grid.NameCells(ControlRole::Dialog, ax, ay, g.w, g.h, g.title);
      break;
    case gadget::LABEL:
      if (length > 0) {
        String text = g.title;
        for (char16_t& c : text) {
          if (c == kLineBreak) c = u' ';
        }
        grid.NameCells(ControlRole::Text, ax, ay, g.w, g.h > 0 ? g.h : 1, text);
      }
      break;
    case gadget::BUTTON:
      if (length > 0) grid.NameCells(ControlRole::Button, ax, ay, length, 1, g.title);
      break;
    case gadget::CHECKBOX:
      grid.NameCells(ControlRole::Button, ax, ay, length + 2, 1, g.title, g.state != 0);
      break;
    default:
      break;
  }
}

}  // namespace

std::shared_ptr<gadget> gadget::CreateWindow(const String& title, int32_t x, int32_t y, int32_t w,
                                             int32_t h, const std::shared_ptr<gadget>& parent) {
  return Create(WINDOW, title, x, y, w, h, parent);
}

std::shared_ptr<gadget> gadget::CreateLabel(const String& title, int32_t x, int32_t y, int32_t w,
                                            int32_t h, const std::shared_ptr<gadget>& parent) {
  return Create(LABEL, title, x, y, w, h, parent);
}

std::shared_ptr<gadget> gadget::CreateCheckbox(const String& title, int32_t x, int32_t y,
                                               const std::shared_ptr<gadget>& parent) {
  return Create(CHECKBOX, title, x, y, 0, 0, parent);
}

void gadget::draw(tilemap& grid, int32_t ox, int32_t oy) {
  if (hidden) return;
  const int32_t ax = x + ox, ay = y + oy;
  if (kind == WINDOW) DrawFrame(*this, grid, ax, ay);
  if (!title.empty()) {
    switch (kind) {
      case WINDOW:
        DrawWindowTitle(*this, grid, ax, ay);
        break;
      case LABEL:
        DrawLabelText(*this, grid, ax, ay);
        break;
      case CHECKBOX:
        DrawCheckbox(*this, grid, ax, ay);
        break;
      case BUTTON:
        WriteText(grid, ax, ay, title, TextColor, 255);
        break;
      default:
        break;
    }
  }
  NameGadget(*this, grid, ax, ay);
  for (const std::shared_ptr<gadget>& g : child) {
    if (g) g->draw(grid, ax, ay);
  }
}
