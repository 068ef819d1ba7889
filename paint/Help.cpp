/*
 * Builds the help box once as a 72 x 22 grid drawn by the engine's gadgets: two columns of key
 * lines and a closing hint. It then shows the box over the painter in a loop of its own until a
 * closing key or a click.
 */
#include "Help.h"

#include <gloamreach/engine.h>

#include "Layout.h"

namespace {

// Two columns of keys and what they do.
const char16_t* const kLeft[] = {
    u"B  brush          L  line",
    u"R  rectangle (again: filled)",
    u"O  oval (again: filled)",
    u"F  flood fill     T  text",
    u"S  select         X  box lines",
    u"   (X again: single or double)",
    u"",
    u"Left click   draw, pick",
    u"Right click  pick up a cell;",
    u"             palette: background",
    u"Middle drag, Space+drag  scroll",
    u"Arrows, wheel  scroll",
    u"Shift+wheel    scroll across",
    u"+ -, Ctrl+wheel  zoom",
    u"1 2 3  apply glyph, fore, back",
    u"4 5 6  fill matches glyph,",
    u"       fore, back",
};
const char16_t* const kRight[] = {
    u"Ctrl+Z  undo     Ctrl+Y  redo",
    u"Ctrl+C  copy     Ctrl+X  cut",
    u"Ctrl+V  paste    Delete  clear",
    u"H  flip across   V  flip down",
    u"",
    u"Ctrl+N  new canvas (W x H)",
    u"Ctrl+R  resize canvas",
    u"Ctrl+O  open",
    u"Ctrl+S  save   Ctrl+Shift+S  as",
    u"Ctrl+E  export: .png .xp .txt",
    u"  .vxtr run-length, .vxtm plain",
    u"",
    u"F1  this help   F11  full screen",
    u"Escape  stop a tool, or quit",
    u"",
    u"Your drawing is kept safe a",
    u"moment after every change.",
};

std::shared_ptr<tilemap> HelpBox() {
  constexpr int w = 72, h = 22;
  auto box = tilemap::Create(w, h);
  box->Fill(0, kText, kBlack, 1);
  auto window = gadget::CreateWindow(u"Help: the keys of the painter", 0, 0, w, h, nullptr);
  window->bordercolor = kFrame;
  window->TextColor = kText;
  int y = 2;
  // Rows start at 2 in both columns; each column's 17 lines end at row 18, clear of the hint at
  // row h - 2 = 20.
  for (const char16_t* line : kLeft) gadget::CreateLabel(line, 2, y++, 34, 1, window);
  y = 2;
  for (const char16_t* line : kRight) gadget::CreateLabel(line, 37, y++, 34, 1, window);
  auto close =
      gadget::CreateLabel(u"F1, Escape or a click closes this help.", 2, h - 2, 60, 1, window);
  close->TextColor = kHighlight;
  // Every label but the hint gets the text colour, so only the hint stands out.
  for (auto& child : window->child)
    if (child != close) child->TextColor = kText;
  window->draw(*box, 0, 0);
  return box;
}

}  // namespace

void ShowHelp(const std::function<void()>& background) {
  auto box = HelpBox();
  // Clearing keys first keeps the F1 that opened the help from closing it at once; clearing after
  // keeps the closing key from reaching the painter.
  ClearKeys();
  for (;;) {
    UpdateMouse();
    if (KeyHitCount(KEY_F1) || KeyHitCount(KEY_ESCAPE) || KeyHitCount(KEY_ENTER) || mouseclick1)
      break;
    Cls();
    // The painter is drawn beneath each frame, then the box is centred at (kScreenW - 72) / 2
    // across and (kScreenH - 22) / 2 down.
    background();
    box->Draw((kScreenW - box->tmapw) / 2, (kScreenH - box->tmaph) / 2, 0, 0, -1, -1);
    Flip(-1);
    SleepMillis(20);
  }
  ClearKeys();
}
