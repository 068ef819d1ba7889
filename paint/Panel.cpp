/*
 * Writes the painter's whole screen grid every frame and answers clicks in the right-hand panel.
 * BuildScreen fills the grid, frames the panel, then calls one helper per region: the shading, the
 * title row, the status row, the glyph picker, the tool list, the palette and the ink box. Each
 * helper reads the App's state, draws its cells and labels them with NameCells. InkBox also writes
 * back into App whatever its check boxes show after drawing. PanelClicks maps the pointer's cell
 * back to the same layouts, so drawing and clicking agree on where each glyph, colour and tool
 * sits.
 */
#include "Panel.h"

#include <algorithm>
#include <vector>

#include "App.h"
#include "Layout.h"
#include "Tools.h"

namespace {

String Number(int n) {
  return IntToString(n);
}

// Colours default to the interface's plain text on black.
void Write(tilemap& screen, int x, int y, const String& text, uint8_t fg = kText,
           uint8_t bg = kBlack) {
  screen.InsertString(x, y, text, fg, bg, 0, 1, 0);
}

// Keeps only what follows the last slash of either kind, so both "/" and "\" separators work:
// "art/maps\cave.xp" gives "cave.xp". An empty path reads as "untitled".
String FileName(const App& app) {
  const String& path = app.document.Path();
  if (path.empty()) return u"untitled";
  const size_t slash = path.find_last_of(u"/\\");
  return slash == String::npos ? path : path.substr(slash + 1);
}

// The view area past the canvas's edges, shaded so the canvas's size shows.
void ShadeBeyondCanvas(const App& app, tilemap& screen) {
  const tilemap& canvas = *app.document.Canvas();
  const int zoom = app.view.Zoom();
  // Sizes in window cells: the shown columns and rows times the zoom. A 40-column canvas at zoom 1
  // gives w = 40, so x 40 to 61 are shaded. At zoom 2 only 31 columns fit (62 / 2), so w = 62 and
  // that strip is empty.
  const int w = app.view.Columns(canvas) * zoom, h = app.view.Rows(canvas) * zoom;
  screen.SetTiles(kViewArea.x + w, kViewArea.y, kViewArea.w - w, kViewArea.h, 176, kDim, kBlack, 1);
  // The strip below the canvas spans only the canvas's width; the corner below and to the right is
  // already covered by the strip on the right.
  screen.SetTiles(kViewArea.x, kViewArea.y + h, w, kViewArea.h - h, 176, kDim, kBlack, 1);
}

void TitleRow(const App& app, tilemap& screen) {
  screen.SetTiles(0, kTitleRow, kViewArea.w, 1, 0, kText, kFrame, 1);
  const tilemap& canvas = *app.document.Canvas();
  const String mark = app.document.Unsaved() ? u"*" : u"";
  // Reads like "*cave.xp  80 x 25  zoom 2  from 10,4"; the star marks unsaved changes.
  const String title = mark + FileName(app) + u"  " + Number(canvas.tmapw) + u" x " +
                       Number(canvas.tmaph) + u"  zoom " + Number(app.view.Zoom()) + u"  from " +
                       Number(app.view.Scroll().x) + u"," + Number(app.view.Scroll().y);
  Write(screen, 1, kTitleRow, title, kText, kFrame);
  screen.NameCells(ControlRole::Text, 0, kTitleRow, kViewArea.w, 1, title);
}

String ToolVariant(const App& app) {
  switch (app.tool) {
    case Tool::kRect:
      return app.filledrect ? u" (filled)" : u" (outline)";
    case Tool::kOval:
      return app.filledoval ? u" (filled)" : u" (outline)";
    case Tool::kBox:
      // Any boxstroke other than 2 reads as single.
      return app.boxstroke == 2 ? u" (double)" : u" (single)";
    default:
      return u"";
  }
}

void StatusRow(const App& app, tilemap& screen) {
  screen.SetTiles(0, kStatusRow, kViewArea.w, 1, 0, kText, kBlack, 1);
  // Later steps override earlier ones: pasting replaces the tool's name, typing replaces that, the
  // hover details are appended to whichever text is left, and a message replaces everything.
  String text = InfoOf(app.tool).name + ToolVariant(app);
  if (app.pasting) text = u"Paste: click to place, H or V flips, Escape stops";
  if (app.typing) text = u"Typing: Enter for a new line, Escape to stop";
  if (app.hovering) {
    int ch = 0, fg = 0, bg = 0;
    app.document.Canvas()->GrabTileInt(app.hover.x, app.hover.y, ch, fg, bg);
    text += u"  " + Number(app.hover.x) + u"," + Number(app.hover.y) + u" glyph " + Number(ch) +
            u" fg " + Number(fg) + u" bg " + Number(bg);
  }
  if (!app.message.empty()) text = app.message;
  // The text starts at x = 1, so it is cut to 60 characters to stay inside the view's width. The
  // full text is still given to NameCells.
  Write(screen, 1, kStatusRow, text.substr(0, kViewArea.w - 2), kText, kBlack);
  screen.NameCells(ControlRole::Text, 0, kStatusRow, kViewArea.w, 1, text);
}

void GlyphPicker(const App& app, tilemap& screen) {
  Write(screen, kGlyphPicker.x, kGlyphPicker.y - 1, u"Glyphs", kTeal);
  screen.SetTiles(kGlyphPicker.x, kGlyphPicker.y, 16, 16, 0, kText, kBlack, 1);
  // The table shows the 256 glyphs in 16 rows of 16. Glyph g sits at column g % 16, row g / 16;
  // glyph 65 is at column 1, row 4.
  screen.InsertCharTable(kGlyphPicker.x, kGlyphPicker.y);
  const int g = app.ink.glyph;
  screen.SetTile(kGlyphPicker.x + g % 16, kGlyphPicker.y + g / 16, 255, kBlack, kHighlight, 0);
  screen.NameCells(ControlRole::Text, kGlyphPicker.x, kGlyphPicker.y, kGlyphPicker.w,
                   kGlyphPicker.h, u"Glyphs: glyph " + Number(g) + u" chosen");
}

void ToolList(const App& app, tilemap& screen) {
  Write(screen, kToolList.x, kToolList.y - 1, u"Tools", kTeal);
  int y = kToolList.y;
  // One row per tool in AllTools' order from the list's top row. PanelClicks relies on that order
  // to find a tool from the row clicked.
  for (const ToolInfo& info : AllTools()) {
    const bool chosen = info.tool == app.tool;
    const uint8_t bg = chosen ? kFrame : kBlack;
    screen.SetTiles(kToolList.x, y, kToolList.w, 1, 0, kText, bg, 1);
    Write(screen, kToolList.x, y, String(1, static_cast<char16_t>(info.key)), kHighlight, bg);
    Write(screen, kToolList.x + 2, y, info.name, kText, bg);
    screen.NameCells(ControlRole::Button, kToolList.x, y, kToolList.w, 1, info.name, chosen);
    ++y;
  }
  // The variant goes one row below the last tool, cut to the list's width.
  Write(screen, kToolList.x, y + 1, ToolVariant(app).substr(0, kToolList.w), kDim);
}

void PalettePicker(const App& app, tilemap& screen) {
  Write(screen, kPalettePicker.x, kPalettePicker.y - 1, u"Palette", kTeal);
  const int rows = PaletteRows();
  // Cell n sits at column n % 16, row n / 16 and has colour n as its background. The foreground is
  // also n, so glyph 0 shows no contrast.
  for (int n = 0; n < rows * 16; ++n) {
    const int x = kPalettePicker.x + n % 16, y = kPalettePicker.y + n / 16;
    // When fg and bg are the same entry, only "F" is shown.
    const uint8_t mark = n == app.ink.fg ? 'F' : n == app.ink.bg ? 'B' : 0;
    // The marker is black on bright colours and text-coloured on dark ones, so it stays readable.
    const uint8_t ink = PalletBrightness(n) > 128 ? kBlack : kText;
    screen.SetTile(x, y, mark, mark ? ink : static_cast<uint8_t>(n), static_cast<uint8_t>(n), 1);
  }
  screen.NameCells(
      ControlRole::Text, kPalettePicker.x, kPalettePicker.y, 16, rows,
      u"Palette: foreground " + Number(app.ink.fg) + u", background " + Number(app.ink.bg));
}

void InkBox(App& app, tilemap& screen) {
  Write(screen, kInkX, kInkY - 1, u"Ink", kTeal);
  const Ink& ink = app.ink;
  screen.SetTile(kInkX, kInkY, ink.glyph, ink.fg, ink.bg, 1);
  Write(screen, kInkX + 2, kInkY, u"glyph " + Number(ink.glyph), kDim);
  // Check boxes of the engine: drawn with the state they show, read back after drawing.
  struct Switch {
    bool& on;
    const char16_t* title;
    int y;
  };
  const Switch switches[] = {
      {app.ink.applyglyph, u"1 Glyph", kInkY + 2},
      {app.ink.applyfg, u"2 Fore", kInkY + 3},
      {app.ink.applybg, u"3 Back", kInkY + 4},
  };
  for (const Switch& s : switches) {
    auto box = gadget::CreateCheckbox(s.title, kInkX, s.y, nullptr);
    box->TextColor = kText;
    box->bgcolor = kFrame;
    box->state = s.on ? 1 : 0;
    box->draw(screen, 0, 0);
    // Reading the state back after draw lets a click the engine handled while drawing become the
    // new switch value.
    s.on = box->state == 1;
  }
  Write(screen, kInkX, kInkY + 6, u"Fill matches", kTeal);
  const char16_t* names[] = {u"4 Glyph", u"5 Fore", u"6 Back"};
  for (int k = 0; k < 3; ++k) {
    auto box = gadget::CreateCheckbox(names[k], kInkX, kInkY + 7 + k, nullptr);
    box->TextColor = kText;
    box->bgcolor = kFrame;
    // Bit k of fillmatch belongs to box k: 0 glyph, 1 fore, 2 back. For example, fillmatch 5
    // (binary 101) ticks Glyph and Back, and ticking Fore then makes it 7.
    box->state = app.fillmatch >> k & 1;
    box->draw(screen, 0, 0);
    app.fillmatch = (app.fillmatch & ~(1 << k)) | (box->state == 1 ? 1 << k : 0);
  }
}

}  // namespace

// Treats palletdata as three runs of 256 entries, at n, 256 + n and 512 + n, and finds the last
// entry with any non-zero part. A last index of 37 gives 3 rows. An all-black palette still gives
// 1 row.
int PaletteRows() {
  int last = 0;
  for (int n = 0; n < 256; ++n)
    if (palletdata[n] || palletdata[256 + n] || palletdata[512 + n]) last = n;
  return last / 16 + 1;
}

void BuildScreen(App& app, tilemap& screen) {
  // Colour 255 everywhere first, so cells no region writes show the canvas view beneath.
  screen.Fill(0, 255, 255, 1);
  screen.SetTiles(kPanel.x, kPanel.y, kPanel.w, kPanel.h, 0, kText, kBlack, 1);
  auto frame =
      gadget::CreateWindow(u"Gloamreach paint", kPanel.x, kPanel.y, kPanel.w, kPanel.h, nullptr);
  frame->bordercolor = kFrame;
  // The frame is drawn before the regions, so their cells are written over it.
  frame->draw(screen, 0, 0);
  ShadeBeyondCanvas(app, screen);
  TitleRow(app, screen);
  StatusRow(app, screen);
  GlyphPicker(app, screen);
  ToolList(app, screen);
  PalettePicker(app, screen);
  // InkBox comes last among the regions because it can change app.ink and app.fillmatch. The rows
  // drawn before it show the values from before this frame's change.
  InkBox(app, screen);
  Write(screen, kPanel.x + 2, kPanel.y + kPanel.h - 2, u"F1 help  Esc quit", kDim);
}

void PanelClicks(App& app) {
  // Reads the engine's pointer cell and button globals for this frame.
  const Cell at{mousecellx, mousecelly};
  // Either button picks a glyph; the index is row * 16 + column, the inverse of GlyphPicker's
  // placement.
  if (kGlyphPicker.Contains(at) && (mouseclick1 || mouseclick2)) {
    app.ink.glyph = static_cast<uint8_t>((at.y - kGlyphPicker.y) * 16 + at.x - kGlyphPicker.x);
  }
  // Only as many rows as PalettePicker shows, so clicks on hidden rows do nothing. The left button
  // sets fg and the right sets bg; both pressed in one frame set both.
  const Rect palette{kPalettePicker.x, kPalettePicker.y, 16, PaletteRows()};
  if (palette.Contains(at)) {
    const int n = (at.y - palette.y) * 16 + at.x - palette.x;
    if (mouseclick1) app.ink.fg = static_cast<uint8_t>(n);
    if (mouseclick2) app.ink.bg = static_cast<uint8_t>(n);
  }
  // One row per tool, so the row offset indexes AllTools directly. Only the left button picks a
  // tool.
  const Rect tools{kToolList.x, kToolList.y, kToolList.w, static_cast<int>(AllTools().size())};
  if (tools.Contains(at) && mouseclick1) ChooseTool(app, AllTools()[at.y - tools.y].tool);
}
