// TerminalInput: the bytes a terminal sends for keys, the mouse and pasted text, as events.
// Keys carry the system's key codes (Windows virtual-key codes, as platform/input/KeyCodes.h
// names them) and modifier bits, so a key gives the same event in a terminal as in a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TerminalEvent {
  enum Kind { Key, Text, MouseDown, MouseUp, MouseMove, Wheel, Focus } kind = Key;
  int key = 0;        // the key's code, for Key; for Focus 1 when the terminal gained focus, 0 lost
  int mods = 0;       // 1 Shift, 2 Ctrl, 4 Alt, as the terminal reports them
  char32_t text = 0;  // for Text: one character typed or pasted (a key that makes a character
                      // gives a Key AND a Text event, as a keyboard does)
  int x = 0, y = 0;   // 0-based cell, for mouse events
  int button = 0;     // 1 left, 2 right, 3 middle, for MouseDown/MouseUp; for MouseMove the
                      // button held (a drag), 0 for none
  int wheel = 0;      // +1 away from the player, -1 towards, for Wheel
  bool pasted = false;  // Text that arrived inside bracketed paste

  bool operator==(const TerminalEvent&) const = default;
};

class TerminalInputParser {
 public:
  // The longest escape sequence waited for; a longer one is broken and is swallowed whole.
  static constexpr std::size_t kMaxSequence = 64;
  // Flush calls with no byte between after which an open paste ends (about a second of
  // silence at a timeout of 25 ms).
  static constexpr int kPasteFlushes = 40;

  // Takes any bytes at all (a broken or hostile sequence never crashes, hangs, or reads past a
  // buffer; pending state is bounded). The events do not depend on how the bytes are split
  // between calls.
  void Feed(const std::uint8_t* bytes, std::size_t count, std::vector<TerminalEvent>& out);
  // Whether bytes are held back waiting for the rest of a sequence (a lone ESC), or a paste
  // waits for its end.
  bool Pending() const;
  // Called when no byte arrived for the Escape timeout: what is held back is given out as keys
  // (a lone ESC is the Escape key). A paste's end may come later on a slow link, so a paste
  // stays open over kPasteFlushes calls with no byte between; then it ends there, so that a
  // paste whose end was lost never leaves the keys typing text for good.
  void Flush(std::vector<TerminalEvent>& out);
  // Whether a bracketed paste has begun and not ended.
  bool InPaste() const { return pasting_; }
  // How many bytes are held back, never more than kMaxSequence + 8.
  std::size_t HeldBytes() const { return held_.size(); }

 private:
  // Parses one item at held_[at]: the bytes it took, or 0 when it may still go on (only where
  // `final` is false). Events are added only for a whole item.
  std::size_t Step(std::size_t at, bool final, std::vector<TerminalEvent>& out);
  std::size_t Escape(std::size_t at, bool final, std::vector<TerminalEvent>& out);
  std::size_t ControlSequence(std::size_t at, bool final, int alt, std::vector<TerminalEvent>& out);
  std::size_t PastedStep(std::size_t at, std::vector<TerminalEvent>& out);
  void Parse(bool final, std::vector<TerminalEvent>& out);

  std::string held_;
  bool pasting_ = false;
  bool pasted_return_ = false;  // the last pasted byte was CR (CR LF is one line break)
  bool discarding_ = false;     // inside an overlong control sequence, up to its final byte
  int x10_button_ = 0;          // the button of the last legacy mouse press
  int paste_flushes_ = 0;       // Flush calls inside a paste since the last byte
};
