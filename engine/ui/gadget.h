// gadget: an element of the text-mode interface (framed window, word-wrapped label, button
// caption or check box) that writes glyph and colour numbers into a cell grid. Gadgets form a
// tree: children are positioned relative to their parent and drawn after it, in list order.
//
// Glyphs written (code page 437): 214 183 211 189 window corners, 186 window sides, 91 and 93 the
// ends of a one-row window, 0 title-bar cells and the empty check box, 251 the tick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/List.h"
#include "platform/core/String.h"

class tilemap;

class gadget {
 public:
  // Kinds.
  static constexpr uint8_t WINDOW = 0;
  static constexpr uint8_t LABEL = 1;
  static constexpr uint8_t BUTTON = 2;  // no constructor: set `kind` on a plain gadget
  static constexpr uint8_t CHECKBOX = 3;

  uint8_t bordercolor = 28;  // frame and title bar of a window
  uint8_t TextColor = 0;     // all text and the tick
  uint8_t bgcolor = 255;     // 255 keeps the background of the cells underneath
  int32_t kind = WINDOW;
  int32_t x = 0;  // relative to the parent, or to the drawing offset
  int32_t y = 0;
  int32_t w = 0;  // size in cells
  int32_t h = 0;
  List<std::shared_ptr<gadget>> child;  // drawn after this gadget, in order
  int32_t hidden = 0;                   // non-zero: neither this gadget nor its children are drawn
  String title;                         // window title, label text, button or check-box caption
  int32_t state = 0;                    // check box: 1 ticked
  int32_t active = 0;                   // kept for the caller; no gadget operation uses it
  std::shared_ptr<gadget> nextactive;   // likewise

  virtual ~gadget() = default;

  // Each returns a new gadget of its kind, appended to `parent`'s children when one is given.
  static std::shared_ptr<gadget> CreateWindow(const String& title, int32_t x, int32_t y, int32_t w,
                                              int32_t h, const std::shared_ptr<gadget>& parent);
  static std::shared_ptr<gadget> CreateLabel(const String& title, int32_t x, int32_t y, int32_t w,
                                             int32_t h, const std::shared_ptr<gadget>& parent);
  static std::shared_ptr<gadget> CreateCheckbox(const String& title, int32_t x, int32_t y,
                                                const std::shared_ptr<gadget>& parent);

  // The modal pop-up dialog: a framed box with `title`, the word-wrapped `message` and a row of
  // options, shown in the middle of the screen until the player picks one by key or click.
  // Returns the chosen index, or -1 at once for an empty list. Entries that are not strings
  // (std::nullopt) count in the number of options but show nothing. See engine/ui/popup.cpp.
  static int32_t popup(const String& title, const String& message,
                       const List<std::optional<String>>& options);

  // Writes this gadget and its children into `grid`, offset by (ox, oy), and names their cells
  // there (a window a dialog, a label a text, a button a button, a check box a button selected
  // while ticked; see ControlNames.h). Strings are written
  // without force, with colour codes off and character 255 as a line break. A check box drawn
  // at the pointer cell in the update that saw the left button released toggles its `state`.
  virtual void draw(tilemap& grid, int32_t ox, int32_t oy);
};
