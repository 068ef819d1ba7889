#include "platform/terminal/TerminalInput.h"

#include <algorithm>

namespace {

// The key codes this parser gives: Windows virtual-key codes, the values of
// platform/input/KeyCodes.h (a later service than this one, so not included here).
enum : int {
  kBackspace = 8,
  kTab = 9,
  kEnter = 13,
  kEscape = 27,
  kSpace = 32,
  kPageUp = 33,
  kPageDown = 34,
  kEnd = 35,
  kHome = 36,
  kLeft = 37,
  kUp = 38,
  kRight = 39,
  kDown = 40,
  kInsert = 45,
  kDelete = 46,
  kDigit0 = 48,
  kLetterA = 65,
  kF1 = 112,
  kSemicolon = 186,
  kEquals = 187,
  kComma = 188,
  kMinus = 189,
  kPeriod = 190,
  kSlash = 191,
  kTilde = 192,
  kOpenBracket = 219,
  kBackslash = 220,
  kCloseBracket = 221,
  kQuotes = 222,
};

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr std::uint8_t kEsc = 0x1B;
constexpr char kPasteEnd[] = "\x1b[201~";
constexpr std::size_t kPasteEndLength = sizeof(kPasteEnd) - 1;
constexpr int kMaxParameter = 100000;  // larger numbers are held at this
constexpr std::size_t kMaxParameters = 8;

TerminalEvent KeyEvent(int key, int mods) {
  TerminalEvent event;
  event.kind = TerminalEvent::Key;
  event.key = key;
  event.mods = mods;
  return event;
}

TerminalEvent TextEvent(char32_t text, bool pasted = false) {
  TerminalEvent event;
  event.kind = TerminalEvent::Text;
  event.text = text;
  event.pasted = pasted;
  return event;
}

// The character a key makes besides its key event, as a window gives it for these keys
// whatever the modifiers.
char32_t ControlCharacter(int key) {
  switch (key) {
    case kBackspace:
    case kTab:
    case kEnter:
    case kEscape:
      return static_cast<char32_t>(key);
    default:
      return 0;
  }
}

void AddKey(int key, int mods, std::vector<TerminalEvent>& out) {
  out.push_back(KeyEvent(key, mods));
  if (char32_t character = ControlCharacter(key)) out.push_back(TextEvent(character));
}

struct CharacterKey {
  int key = 0;
  bool shift = false;
};

// The key of a US keyboard that types printable ASCII character `c`, and whether Shift is held.
CharacterKey KeyTyping(char c) {
  if (c >= 'a' && c <= 'z') return {kLetterA + (c - 'a'), false};
  if (c >= 'A' && c <= 'Z') return {kLetterA + (c - 'A'), true};
  if (c >= '0' && c <= '9') return {kDigit0 + (c - '0'), false};
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  for (int digit = 0; digit < 10; ++digit) {
    if (kShiftedDigits[digit] == c) return {kDigit0 + digit, true};
  }
  struct Punctuation {
    char plain, shifted;
    int key;
  };
  static constexpr Punctuation kPunctuation[] = {
      {' ', ' ', kSpace},       {'-', '_', kMinus},        {'=', '+', kEquals},
      {'[', '{', kOpenBracket}, {']', '}', kCloseBracket}, {'\\', '|', kBackslash},
      {';', ':', kSemicolon},   {'\'', '"', kQuotes},      {'`', '~', kTilde},
      {',', '<', kComma},       {'.', '>', kPeriod},       {'/', '?', kSlash}};
  for (const Punctuation& p : kPunctuation) {
    if (p.plain == c) return {p.key, false};
    if (p.shifted == c) return {p.key, true};
  }
  return {};
}

// A byte outside escape sequences and UTF-8 (below 0x80, not ESC), with `alt` held when it
// came after an ESC.
void AddByte(std::uint8_t byte, int alt, std::vector<TerminalEvent>& out) {
  switch (byte) {
    case '\r':
    case '\n':  // Enter where the terminal turns CR into LF
      AddKey(kEnter, alt, out);
      return;
    case '\t':
      AddKey(kTab, alt, out);
      return;
    case 0x7F:
    case 0x08:  // Backspace on some terminals; Ctrl+H sends the same byte and is taken for it
      AddKey(kBackspace, alt, out);
      return;
    case 0x00:  // Ctrl+Space and Ctrl+@
      out.push_back(KeyEvent(kSpace, kCtrl | alt));
      return;
    case 0x1C:
      out.push_back(KeyEvent(kBackslash, kCtrl | alt));
      return;
    case 0x1D:
      out.push_back(KeyEvent(kCloseBracket, kCtrl | alt));
      return;
    case 0x1E:
      out.push_back(KeyEvent(kDigit0 + 6, kCtrl | alt));
      return;
    case 0x1F:
      out.push_back(KeyEvent(kMinus, kCtrl | alt));
      return;
    default:
      break;
  }
  if (byte < 0x20) {
    out.push_back(KeyEvent(kLetterA + byte - 1, kCtrl | alt));
    return;
  }
  const CharacterKey typed = KeyTyping(static_cast<char>(byte));
  out.push_back(KeyEvent(typed.key, (typed.shift ? kShift : 0) | alt));
  // A shortcut with Alt types nothing.
  if (!alt) out.push_back(TextEvent(byte));
}

// The length of the UTF-8 character starting at text[at], checking its continuation bytes as
// far as they have come: >0 a whole valid character, 0 a valid start still incomplete, <0 an
// invalid lead or continuation (the lead byte is to be dropped).
int Utf8Length(const std::string& text, std::size_t at, char32_t& code) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  int length;
  std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range, narrower for some leads
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (at + i >= text.size()) return 0;
    const auto byte = static_cast<std::uint8_t>(text[at + i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return -1;
    code = code << 6 | (byte & 0x3F);
  }
  return length;
}

// The modifier bits of an xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8).
int ModsOf(int parameter) {
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  return (bits & 1 ? kShift : 0) | (bits & 4 ? kCtrl : 0) | (bits & 10 ? kAlt : 0);
}

// The key of "CSI n ~".
int TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kF1 + n - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kF1 + 5 + n - 17;
    case 23:
    case 24:
      return kF1 + 10 + n - 23;
    default:
      return 0;
  }
}

// The key of the letter ending "CSI 1;m X" or "SS3 X".
int LetterKey(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + final_byte - 'P';
    case 'M':  // the keypad's Enter in application mode
      return kEnter;
    default:
      return 0;
  }
}

// A key reported by its character (the "CSI code ; mods u" and "CSI 27 ; mods ; code ~" forms
// of terminals that tell every modifier).
void AddCodedKey(int code, int mods, std::vector<TerminalEvent>& out) {
  switch (code) {
    case 13:
      AddKey(kEnter, mods, out);
      return;
    case 9:
      AddKey(kTab, mods, out);
      return;
    case 27:
      AddKey(kEscape, mods, out);
      return;
    case 8:
    case 127:
      AddKey(kBackspace, mods, out);
      return;
    default:
      break;
  }
  if (code >= 0x20 && code < 0x7F) {
    const CharacterKey typed = KeyTyping(static_cast<char>(code));
    out.push_back(KeyEvent(typed.key, mods | (typed.shift ? kShift : 0)));
    if (!(mods & (kCtrl | kAlt))) out.push_back(TextEvent(static_cast<char32_t>(code)));
  } else if (code >= 0xA0 && code <= 0x10FFFF && !(mods & (kCtrl | kAlt))) {
    out.push_back(TextEvent(static_cast<char32_t>(code)));
  }
}

struct Sequence {
  std::uint8_t marker = 0;  // a private marker ('<', '=', '>', '?') before the parameters
  int parameters[kMaxParameters] = {};
  std::size_t count = 0;      // parameters given
  bool intermediate = false;  // bytes 0x20-0x2F before the final byte
  std::uint8_t final_byte = 0;
};

int Parameter(const Sequence& sequence, std::size_t index, int otherwise) {
  return index < sequence.count ? sequence.parameters[index] : otherwise;
}

// An xterm SGR mouse report, "CSI < b ; x ; y M" (press, motion, wheel) or "... m" (release).
void AddSgrMouse(const Sequence& sequence, std::vector<TerminalEvent>& out) {
  if (sequence.count != 3 || sequence.intermediate) return;
  const int b = sequence.parameters[0];
  TerminalEvent event;
  event.x = std::max(sequence.parameters[1] - 1, 0);
  event.y = std::max(sequence.parameters[2] - 1, 0);
  event.mods = (b & 4 ? kShift : 0) | (b & 8 ? kAlt : 0) | (b & 16 ? kCtrl : 0);
  const int low = b & 3;
  static constexpr int kButtons[4] = {1, 3, 2, 0};  // xterm's left, middle, right, none
  const bool press = sequence.final_byte == 'M';
  if (b & 128) return;  // buttons 8-11
  if (b & 64) {
    if (!press || low > 1) return;  // sideways scrolling is not a wheel turn
    event.kind = TerminalEvent::Wheel;
    event.wheel = low == 0 ? 1 : -1;
  } else if (b & 32) {
    event.kind = TerminalEvent::MouseMove;
    event.button = kButtons[low];
  } else {
    if (low == 3) return;
    event.kind = press ? TerminalEvent::MouseDown : TerminalEvent::MouseUp;
    event.button = kButtons[low];
  }
  out.push_back(event);
}

void AddSequence(const Sequence& sequence, int alt, std::vector<TerminalEvent>& out) {
  if (sequence.marker == '<') {
    if (sequence.final_byte == 'M' || sequence.final_byte == 'm') AddSgrMouse(sequence, out);
    return;
  }
  if (sequence.marker != 0 || sequence.intermediate) return;
  const int mods = ModsOf(Parameter(sequence, 1, 1)) | alt;
  switch (sequence.final_byte) {
    case '~':
      if (Parameter(sequence, 0, 0) == 27) {
        AddCodedKey(Parameter(sequence, 2, 0), ModsOf(Parameter(sequence, 1, 1)) | alt, out);
      } else if (int key = TildeKey(Parameter(sequence, 0, 0))) {
        out.push_back(KeyEvent(key, mods));
      }
      return;
    case 'u':
      AddCodedKey(Parameter(sequence, 0, 0), mods, out);
      return;
    case 'Z':
      AddKey(kTab, mods | kShift, out);
      return;
    case 'I':
    case 'O':
      if (sequence.count == 0) {
        TerminalEvent event;
        event.kind = TerminalEvent::Focus;
        event.key = sequence.final_byte == 'I' ? 1 : 0;
        out.push_back(event);
      }
      return;
    default:
      if (int key = LetterKey(sequence.final_byte)) {
        if (sequence.final_byte != 'M') out.push_back(KeyEvent(key, mods));
      }
      return;
  }
}

}  // namespace

void TerminalInputParser::Feed(const std::uint8_t* bytes, std::size_t count,
                               std::vector<TerminalEvent>& out) {
  if (bytes == nullptr || count == 0) return;
  paste_flushes_ = 0;
  held_.append(reinterpret_cast<const char*>(bytes), count);
  Parse(false, out);
}

bool TerminalInputParser::Pending() const {
  return pasting_ || !held_.empty();
}

void TerminalInputParser::Flush(std::vector<TerminalEvent>& out) {
  if (pasting_) {
    if (++paste_flushes_ < kPasteFlushes) return;
    // The paste's end is taken as lost: a part of it held back is dropped with it.
    pasting_ = false;
    paste_flushes_ = 0;
    held_.clear();
  }
  Parse(true, out);
}

void TerminalInputParser::Parse(bool final, std::vector<TerminalEvent>& out) {
  std::size_t at = 0;
  while (at < held_.size()) {
    const std::size_t taken = Step(at, final, out);
    if (taken == 0) break;
    at += taken;
  }
  held_.erase(0, at);
}

std::size_t TerminalInputParser::Step(std::size_t at, bool final, std::vector<TerminalEvent>& out) {
  const auto byte = static_cast<std::uint8_t>(held_[at]);
  if (discarding_) {
    // The rest of an overlong sequence: its parameter and intermediate bytes, then its final
    // byte. Anything else ends it unread.
    if (byte >= 0x20 && byte <= 0x3F) return 1;
    discarding_ = false;
    return byte >= 0x40 && byte <= 0x7E ? 1 : Step(at, final, out);
  }
  if (pasting_) return PastedStep(at, out);
  if (byte == kEsc) return Escape(at, final, out);
  if (byte < 0x80) {
    AddByte(byte, 0, out);
    return 1;
  }
  char32_t code = 0;
  const int length = Utf8Length(held_, at, code);
  if (length > 0) {
    if (code >= 0xA0) out.push_back(TextEvent(code));  // C1 control characters are dropped
    return static_cast<std::size_t>(length);
  }
  if (length == 0 && !final) return 0;
  return 1;  // an invalid byte, or a character cut short, is dropped
}

std::size_t TerminalInputParser::Escape(std::size_t at, bool final,
                                        std::vector<TerminalEvent>& out) {
  if (at + 1 >= held_.size()) {
    if (!final) return 0;
    AddKey(kEscape, 0, out);
    return 1;
  }
  const auto next = static_cast<std::uint8_t>(held_[at + 1]);
  if (next == '[' || next == 'O') {
    const std::size_t taken = ControlSequence(at + 1, final, 0, out);
    return taken == 0 ? 0 : taken + 1;
  }
  if (next == kEsc) {
    // Alt with a key that sends an escape sequence of its own, or Alt+Escape.
    if (at + 2 >= held_.size() && !final) return 0;
    const auto third = at + 2 < held_.size() ? static_cast<std::uint8_t>(held_[at + 2]) : 0;
    if (third == '[' || third == 'O') {
      const std::size_t taken = ControlSequence(at + 2, final, kAlt, out);
      return taken == 0 ? 0 : taken + 2;
    }
    AddKey(kEscape, kAlt, out);
    return 2;
  }
  if (next < 0x80) {
    AddByte(next, kAlt, out);
    return 2;
  }
  AddKey(kEscape, 0, out);  // ESC before a non-ASCII character: the two keys
  return 1;
}

// The sequence whose introducer ('[' for CSI, 'O' for SS3) is at held_[at], after an ESC; the
// bytes it took from the introducer on, or 0 when it may still go on.
std::size_t TerminalInputParser::ControlSequence(std::size_t at, bool final, int alt,
                                                 std::vector<TerminalEvent>& out) {
  const bool ss3 = held_[at] == 'O';
  const std::size_t size = held_.size();
  std::size_t i = at + 1;
  if (i >= size) {
    if (!final) return 0;
    // ESC [ or ESC O with nothing after it in time: Alt with that key.
    AddByte(static_cast<std::uint8_t>(held_[at]), kAlt, out);
    return 1;
  }
  if (!ss3 && held_[i] == '[') {
    // The Linux console's F1-F5: ESC [ [ A-E.
    if (i + 1 >= size) {
      if (!final) return 0;
      return 2;
    }
    const auto letter = static_cast<std::uint8_t>(held_[i + 1]);
    if (letter >= 'A' && letter <= 'E') out.push_back(KeyEvent(kF1 + letter - 'A', alt));
    return 3;
  }
  if (!ss3 && held_[i] == 'M') {
    // A legacy mouse report: ESC [ M and three bytes, button, column and row, each plus 32.
    if (i + 3 >= size) {
      if (!final) return 0;
      return size - at;
    }
    const int b = static_cast<std::uint8_t>(held_[i + 1]) - 32;
    TerminalEvent event;
    event.x = std::max(static_cast<std::uint8_t>(held_[i + 2]) - 33, 0);
    event.y = std::max(static_cast<std::uint8_t>(held_[i + 3]) - 33, 0);
    event.mods = (b & 4 ? kShift : 0) | (b & 8 ? kAlt : 0) | (b & 16 ? kCtrl : 0);
    static constexpr int kButtons[4] = {1, 3, 2, 0};
    if (b >= 0 && (b & 64)) {
      if ((b & 3) < 2) {
        event.kind = TerminalEvent::Wheel;
        event.wheel = (b & 3) == 0 ? 1 : -1;
        out.push_back(event);
      }
    } else if (b >= 0 && (b & 32)) {
      event.kind = TerminalEvent::MouseMove;
      event.button = kButtons[b & 3];
      out.push_back(event);
    } else if (b >= 0 && (b & 3) == 3) {
      event.kind = TerminalEvent::MouseUp;
      event.button = x10_button_;
      if (x10_button_ != 0) out.push_back(event);
      x10_button_ = 0;
    } else if (b >= 0) {
      event.kind = TerminalEvent::MouseDown;
      event.button = x10_button_ = kButtons[b & 3];
      out.push_back(event);
    }
    return i + 4 - at;
  }

  Sequence sequence;
  bool in_number = false;
  const auto marker = static_cast<std::uint8_t>(held_[i]);
  if (!ss3 && marker >= 0x3C && marker <= 0x3F) {
    sequence.marker = marker;
    ++i;
  }
  for (; i < size; ++i) {
    const auto byte = static_cast<std::uint8_t>(held_[i]);
    if (i - at >= kMaxSequence) {
      // Too long to be a key or a report: the rest of it is swallowed as it comes.
      discarding_ = true;
      return i - at;
    }
    if (byte >= '0' && byte <= '9') {
      if (!in_number) {
        if (sequence.count < kMaxParameters) sequence.parameters[sequence.count] = 0;
        ++sequence.count;
        in_number = true;
      }
      if (sequence.count <= kMaxParameters) {
        int& value = sequence.parameters[sequence.count - 1];
        value = std::min(value * 10 + (byte - '0'), kMaxParameter);
      }
    } else if (byte == ';' || byte == ':') {
      if (!in_number) {
        if (sequence.count < kMaxParameters) sequence.parameters[sequence.count] = 0;
        ++sequence.count;
      }
      in_number = false;
    } else if (byte >= 0x3C && byte <= 0x3F) {
      sequence.intermediate = true;  // a marker out of place: the sequence is not one we know
    } else if (byte >= 0x20 && byte <= 0x2F) {
      sequence.intermediate = true;
    } else if (byte >= 0x40 && byte <= 0x7E) {
      sequence.final_byte = byte;
      break;
    } else {
      // A control byte, ESC or a non-ASCII byte inside the sequence breaks it off; that byte
      // starts what comes next.
      return i - at;
    }
  }
  if (i >= size) {
    if (!final) return 0;
    return size - at;  // cut short: swallowed
  }
  // "CSI ... ;" ends a parameter list with an empty one.
  if (!in_number && i > at + 1 && held_[i - 1] == ';' && sequence.count < kMaxParameters) {
    sequence.parameters[sequence.count++] = 0;
  }
  sequence.count = std::min(sequence.count, kMaxParameters);
  const std::size_t taken = i + 1 - at;
  if (ss3) {
    if (sequence.marker == 0 && !sequence.intermediate) {
      if (int key = LetterKey(sequence.final_byte)) {
        AddKey(key, ModsOf(Parameter(sequence, sequence.count > 1 ? 1 : 0, 1)) | alt, out);
      }
    }
    return taken;
  }
  if (sequence.marker == 0 && sequence.final_byte == '~' && Parameter(sequence, 0, 0) == 200) {
    pasting_ = true;
    pasted_return_ = false;
    return taken;
  }
  AddSequence(sequence, alt, out);
  return taken;
}

std::size_t TerminalInputParser::PastedStep(std::size_t at, std::vector<TerminalEvent>& out) {
  const auto byte = static_cast<std::uint8_t>(held_[at]);
  const bool after_return = pasted_return_;
  pasted_return_ = false;
  if (byte == kEsc) {
    const std::size_t available = std::min(held_.size() - at, kPasteEndLength);
    if (held_.compare(at, available, kPasteEnd, available) == 0) {
      if (available < kPasteEndLength) {
        pasted_return_ = after_return;
        return 0;  // perhaps the paste's end, still coming
      }
      pasting_ = false;
      return kPasteEndLength;
    }
    return 1;  // other escape sequences inside a paste are dropped
  }
  if (byte == '\r' || byte == '\n') {
    // A line break is Enter's character, once for CR LF; a program taking text gets it as
    // typed, and no Enter key is pressed.
    if (!(byte == '\n' && after_return)) out.push_back(TextEvent(U'\r', true));
    pasted_return_ = byte == '\r';
    return 1;
  }
  if (byte == '\t') {
    out.push_back(TextEvent(U'\t', true));
    return 1;
  }
  if (byte < 0x20 || byte == 0x7F) return 1;  // other control characters are dropped
  if (byte < 0x80) {
    out.push_back(TextEvent(byte, true));
    return 1;
  }
  char32_t code = 0;
  const int length = Utf8Length(held_, at, code);
  if (length > 0) {
    if (code >= 0xA0) out.push_back(TextEvent(code, true));
    return static_cast<std::size_t>(length);
  }
  if (length == 0) {
    pasted_return_ = after_return;
    return 0;
  }
  return 1;
}
