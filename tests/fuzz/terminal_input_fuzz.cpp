// The terminal's input parser on any bytes, as they may come over SSH: it never crashes, hangs
// or reads past its input, holds back only a bounded number of bytes, gives the same events
// however the bytes are split between reads, and every event it gives is well formed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/TerminalInput.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckHeld(const TerminalInputParser& parser) {
  FuzzCheck(parser.HeldBytes() <= TerminalInputParser::kMaxSequence + 8,
            "the parser holds back a bounded number of bytes");
}

void CheckEvent(const TerminalEvent& e) {
  FuzzCheck(e.mods >= 0 && e.mods <= 7, "modifiers are Shift, Ctrl and Alt only");
  switch (e.kind) {
    case TerminalEvent::Key:
      FuzzCheck(e.key > 0 && e.key < 256, "a key has a key code");
      break;
    case TerminalEvent::Text:
      FuzzCheck(e.text > 0 && e.text <= 0x10FFFF && !(e.text >= 0xD800 && e.text < 0xE000),
                "text is a Unicode character");
      FuzzCheck(e.text >= 0x20 || e.text == 8 || e.text == 9 || e.text == 13 || e.text == 27,
                "text holds no control character but a key's own");
      break;
    case TerminalEvent::MouseDown:
    case TerminalEvent::MouseUp:
      FuzzCheck(e.button >= 1 && e.button <= 3, "a press or release has its button");
      [[fallthrough]];
    case TerminalEvent::MouseMove:
      FuzzCheck(e.button >= 0 && e.button <= 3, "a move's button is one of three or none");
      FuzzCheck(e.x >= 0 && e.y >= 0 && e.x < 100000 && e.y < 100000, "mouse cells are bounded");
      break;
    case TerminalEvent::Wheel:
      FuzzCheck(e.wheel == 1 || e.wheel == -1, "the wheel turns one notch");
      break;
    case TerminalEvent::Focus:
      FuzzCheck(e.key == 0 || e.key == 1, "focus is gained or lost");
      break;
  }
}

// Feeds `bytes` in pieces whose sizes follow `pattern` (cycled; 0 means the rest at once).
std::vector<TerminalEvent> FeedInPieces(const std::uint8_t* bytes, size_t size,
                                        const std::vector<size_t>& pattern) {
  TerminalInputParser parser;
  std::vector<TerminalEvent> events;
  size_t at = 0;
  for (size_t k = 0; at < size; ++k) {
    const size_t piece = pattern[k % pattern.size()];
    const size_t count = piece == 0 ? size - at : std::min(piece, size - at);
    // A copy of exactly the piece, so a read past it is a read past its buffer.
    const std::vector<std::uint8_t> copy(bytes + at, bytes + at + count);
    parser.Feed(copy.data(), copy.size(), events);
    CheckHeld(parser);
    at += count;
  }
  parser.Flush(events);
  CheckHeld(parser);
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::vector<TerminalEvent> whole = FeedInPieces(bytes, size, {0});
  // At most a key and its character per byte, and the Escape key a flush gives out.
  FuzzCheck(whole.size() <= 2 * size + 2, "no more events than the bytes can make");
  for (const TerminalEvent& e : whole) CheckEvent(e);

  // Splits chosen from the input itself, and one byte at a time.
  std::vector<size_t> pattern;
  for (size_t i = 0; i < size && i < 4; ++i) pattern.push_back(1 + bytes[i] % 9);
  if (pattern.empty()) pattern.push_back(1);
  FuzzCheck(FeedInPieces(bytes, size, pattern) == whole, "split reads give the same events");
  FuzzCheck(FeedInPieces(bytes, size, {1}) == whole, "byte by byte gives the same events");

  // A flush anywhere (the Escape timeout between two reads) leaves nothing held outside a
  // paste, and a long silence ends a paste too.
  TerminalInputParser parser;
  std::vector<TerminalEvent> events;
  const size_t cut = size == 0 ? 0 : bytes[size - 1] % (size + 1);
  parser.Feed(bytes, cut, events);
  parser.Flush(events);
  CheckHeld(parser);
  FuzzCheck(parser.InPaste() || !parser.Pending(), "a flush gives out everything held back");
  for (int i = 0; i < TerminalInputParser::kPasteFlushes; ++i) parser.Flush(events);
  FuzzCheck(!parser.Pending(), "a paste ends after a long silence");
  parser.Feed(bytes + cut, size - cut, events);
  parser.Flush(events);
  for (const TerminalEvent& e : events) CheckEvent(e);
  return 0;
}
