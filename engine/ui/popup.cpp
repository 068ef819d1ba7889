// The pop-up dialog: a 38 x 8 box grid drawn in the middle of the screen by a frame loop of its
// own until the player answers.
//
// Box layout: the window frame on every row with the title on row 0, the message word-wrapped
// in rows 1-5, columns 1-36, the option texts on row 6 (foreground 0 on 22) and a marker under
// each on row 7: "XX" under the selected option, "--" under the others (foreground 14 on the
// transparent 9). Options are spaced by T / N columns, where N counts every entry and T is
// 2 * N plus the length of all option texts. Markers written in one frame are drawn in the
// next, as the box is drawn before the keys of the frame are read.
//
// Keys, in this order each frame: Escape picks the last entry, Enter the selection; then one of
// Left, A, Up, W moves the selection back (only the first of them that was hit counts this
// frame; the others keep their hits for later frames) and one of Right, D, Tab, Down, S moves
// it on, wrapping round. A left-button release over an option's text, the row above it or its
// marker row picks that option.
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Popup.h"
#include "engine/ui/gadget.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"

namespace {

constexpr int kBoxW = 38;
constexpr int kBoxH = 8;
constexpr int kOptionRow = 6;
constexpr int kMarkerRow = 7;

constexpr int kEscape = 27, kEnter = 13;
constexpr int kBackKeys[] = {37, 65, 38, 87};   // Left, A, Up, W
constexpr int kOnKeys[] = {39, 68, 9, 40, 83};  // Right, D, Tab, Down, S

// A string entry: its text and its box column.
struct Option {
  String text;
  int boxx = 0;
};

// True when one of `keys` was hit; asks in order and stops at the first hit, so the keys not
// asked keep their hits.
template <size_t n>
bool AnyHit(const int (&keys)[n]) {
  for (int key : keys)
    if (KeyHitCount(key) != 0) return true;
  return false;
}

// The string entries with their places. T and N as described at the top of the file.
std::vector<Option> LayOutOptions(const List<std::optional<String>>& options) {
  const int32_t n = options.Count();
  int32_t t = 2 * n;
  for (const auto& entry : options)
    if (entry) t += static_cast<int32_t>(entry->size());
  std::vector<Option> laid;
  int32_t k = 0;
  for (const auto& entry : options) {
    if (!entry) continue;
    laid.push_back({*entry, k * (t / n) - t / 2 + kBoxW / 2});
    ++k;
  }
  return laid;
}

std::shared_ptr<tilemap> BuildBox(const String& title, const String& message,
                                  const std::vector<Option>& options) {
  std::shared_ptr<tilemap> box = tilemap::Create(kBoxW, kBoxH);
  box->Fill(0, 0, 9, 0);
  box->DrawWindow(title, 0, 0, kBoxW, kBoxH);
  box->DrawLabel(message, 1, 1, kBoxW - 2, 5);
  for (const Option& option : options)
    box->InsertString(option.boxx, kOptionRow, option.text, 0, 22, 0, 0, 1);
  return box;
}

// Brings the selection back into 0 .. n - 1.
int32_t Wrap(int32_t selection, int32_t n) {
  while (selection < 0) selection += n;
  if (selection >= n) selection %= n;
  return selection;
}

}  // namespace

int32_t gadget::popup(const String& title, const String& message,
                      const List<std::optional<String>>& options) {
  const int32_t n = options.Count();
  if (n < 1) return -1;
  ClearKeys();
  const std::vector<Option> laid = LayOutOptions(options);
  std::shared_ptr<tilemap> box = BuildBox(title, message, laid);
  int32_t selection = 0;
  for (;;) {
    UpdateMouse();
    // In the middle of the grid, which may follow the window to another size meanwhile.
    const int boxx = display.width / 2 - kBoxW / 2;
    const int boxy = display.height / 2 - kBoxH / 2;
    Cls();
    box->Draw(boxx, boxy, 0, 0, -1, -1);
    if (KeyHitCount(kEscape) != 0) {
      ClearKeys();
      return n - 1;
    }
    if (KeyHitCount(kEnter) != 0) {
      ClearKeys();
      return selection;
    }
    if (AnyHit(kBackKeys)) --selection;
    if (AnyHit(kOnKeys)) ++selection;
    selection = Wrap(selection, n);
    for (int32_t k = 0; k < static_cast<int32_t>(laid.size()); ++k) {
      const Option& option = laid[k];
      const int length = static_cast<int>(option.text.size());
      box->InsertString(option.boxx + length / 2 - 1, kMarkerRow, k == selection ? u"XX" : u"--",
                        14, 9, 0, 0, 1);
      // The option's text, the row above it and its marker row, in screen cells.
      if (MouseInRect(boxx + option.boxx, boxy + kOptionRow - 1, length, 3) && mouseclick1) {
        return k;
      }
    }
    Flip(-1);
  }
}

int32_t PopupOk(const String& title, const String& message) {
  gadget::popup(title, message, oklist);
  return 1;
}

int32_t PopupYesNo(const String& title, const String& message) {
  return gadget::popup(title, message, yesnolist);
}
