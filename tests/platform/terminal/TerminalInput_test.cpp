#include "platform/terminal/TerminalInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input/KeyCodes.h"

namespace {

std::string KeyName(int key) {
  static const std::map<int, std::string> kNames = {
      {KEY_BACKSPACE, "Backspace"}, {KEY_TAB, "Tab"},       {KEY_ENTER, "Enter"},
      {KEY_ESCAPE, "Escape"},       {KEY_SPACE, "Space"},   {KEY_PAGEUP, "PageUp"},
      {KEY_PAGEDOWN, "PageDown"},   {KEY_END, "End"},       {KEY_HOME, "Home"},
      {KEY_LEFT, "Left"},           {KEY_UP, "Up"},         {KEY_RIGHT, "Right"},
      {KEY_DOWN, "Down"},           {KEY_INSERT, "Insert"}, {KEY_DELETE, "Delete"},
      {KEY_MINUS, "Minus"},         {KEY_SLASH, "Slash"},   {KEY_OPENBRACKET, "OpenBracket"},
      {KEY_BACKSLASH, "Backslash"}, {KEY_QUOTES, "Quotes"}};
  if (auto name = kNames.find(key); name != kNames.end()) return name->second;
  if ((key >= KEY_A && key <= KEY_Z) || (key >= KEY_0 && key <= KEY_9)) return std::string(1, key);
  if (key >= KEY_F1 && key <= KEY_F12) return "F" + std::to_string(key - KEY_F1 + 1);
  return "key" + std::to_string(key);
}

std::string Mods(int mods) {
  return std::string(mods & 1 ? "Shift+" : "") + (mods & 2 ? "Ctrl+" : "") +
         (mods & 4 ? "Alt+" : "");
}

std::string Character(char32_t c) {
  if (c < 0x20) return "#" + std::to_string(c);
  std::string utf8;
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | c >> 6);
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | c >> 12);
    utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return "'" + utf8 + "'";
}

// Events as one line of words: "Ctrl+Up", "'a'", "paste'b'", "down left 2,3", "wheel +1 1,1".
std::string Describe(const std::vector<TerminalEvent>& events) {
  static const char* const kButtons[] = {"", "left", "right", "middle"};
  std::string text;
  for (const TerminalEvent& e : events) {
    if (!text.empty()) text += ' ';
    const std::string at = std::to_string(e.x) + "," + std::to_string(e.y);
    const std::string button = e.button >= 0 && e.button <= 3 ? kButtons[e.button] : "?";
    switch (e.kind) {
      case TerminalEvent::Key:
        text += Mods(e.mods) + KeyName(e.key);
        break;
      case TerminalEvent::Text:
        text += (e.pasted ? "paste" : "") + Character(e.text);
        break;
      case TerminalEvent::MouseDown:
        text += Mods(e.mods) + "down " + button + " " + at;
        break;
      case TerminalEvent::MouseUp:
        text += Mods(e.mods) + "up " + button + " " + at;
        break;
      case TerminalEvent::MouseMove:
        text += Mods(e.mods) + (e.button ? "drag " + button : std::string("move")) + " " + at;
        break;
      case TerminalEvent::Wheel:
        text +=
            Mods(e.mods) + "wheel " + (e.wheel > 0 ? "+" : "") + std::to_string(e.wheel) + " " + at;
        break;
      case TerminalEvent::Focus:
        text += e.key ? "focus in" : "focus out";
        break;
    }
  }
  return text;
}

std::vector<TerminalEvent> FeedAll(TerminalInputParser& parser, const std::string& bytes) {
  std::vector<TerminalEvent> events;
  parser.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), events);
  return events;
}

// The events of `bytes` fed in one piece and then flushed, as the Escape timeout would.
std::vector<TerminalEvent> Parse(const std::string& bytes) {
  TerminalInputParser parser;
  std::vector<TerminalEvent> events = FeedAll(parser, bytes);
  parser.Flush(events);
  return events;
}

struct InputCase {
  std::string bytes;
  std::string events;
};

const InputCase kCases[] = {
    // Characters: their key (as a US keyboard types them) and the character.
    {"a", "A 'a'"},
    {"Z", "Shift+Z 'Z'"},
    {"7", "7 '7'"},
    {"!", "Shift+1 '!'"},
    {" ", "Space ' '"},
    {"_", "Shift+Minus '_'"},
    {"\"", "Shift+Quotes '\"'"},
    {"\xc3\xa9\xe2\x94\x80", "'é' '─'"},
    // Keys with a control character, which comes with the key as a window gives it.
    {"\r", "Enter #13"},
    {"\n", "Enter #13"},
    {"\t", "Tab #9"},
    {"\x7f", "Backspace #8"},
    {"\x08", "Backspace #8"},
    {"\x1b[Z", "Shift+Tab #9"},
    // Ctrl with letters and the keys of the other control bytes.
    {"\x01\x1a", "Ctrl+A Ctrl+Z"},
    {std::string(1, '\0') + "\x1c", "Ctrl+Space Ctrl+Backslash"},
    // The arrows, Home and End in both of xterm's modes, with modifiers.
    {"\x1b[A\x1b[B\x1b[C\x1b[D", "Up Down Right Left"},
    {"\x1bOA\x1bOD\x1bOH\x1bOF", "Up Left Home End"},
    {"\x1b[1;2A\x1b[1;5C\x1b[1;3D\x1b[1;8B", "Shift+Up Ctrl+Right Alt+Left Shift+Ctrl+Alt+Down"},
    {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "Home End Home End Home End"},
    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6;5~", "Insert Delete PageUp Ctrl+PageDown"},
    // F1-F12: SS3 and CSI forms, the Linux console's, with modifiers.
    {"\x1bOP\x1bOS\x1b[1;2P\x1b[[A\x1b[[E", "F1 F4 Shift+F1 F1 F5"},
    {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24;2~", "F5 F6 F10 F11 Shift+F12"},
    // Alt as an ESC before the key.
    {"\x1b"
     "a\x1b\x01\x1b\r",
     "Alt+A Ctrl+Alt+A Alt+Enter #13"},
    {"\x1b\x1b[A\x1b\x1bOB", "Alt+Up Alt+Down"},
    // Keys reported with every modifier.
    {"\x1b[97;5u\x1b[27;6;65~", "Ctrl+A Shift+Ctrl+A"},
    // xterm's SGR mouse reports.
    {"\x1b[<0;3;4M\x1b[<0;3;4m", "down left 2,3 up left 2,3"},
    {"\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<1;1;1m", "down right 0,0 down middle 0,0 up middle 0,0"},
    {"\x1b[<32;5;6M\x1b[<34;5;6M\x1b[<35;5;6M", "drag left 4,5 drag right 4,5 move 4,5"},
    {"\x1b[<64;2;2M\x1b[<65;2;2M\x1b[<66;2;2M", "wheel +1 1,1 wheel -1 1,1"},
    {"\x1b[<4;1;1M\x1b[<24;1;1M", "Shift+down left 0,0 Ctrl+Alt+down left 0,0"},
    {"\x1b[<0;99999999999;0M", "down left 99999,0"},
    // Legacy mouse reports (no SGR): the button, then column and row plus 33.
    {"\x1b[M !!\x1b[M#\"#", "down left 0,0 up left 1,2"},
    // Pasted text: characters only, a line break once for CR LF, no keys.
    {"\x1b[200~a\r\nb\nc\t\x1b[201~d",
     "paste'a' paste#13 paste'b' paste#13 paste'c' paste#9 D 'd'"},
    {"\x1b[200~\xe2\x94\x80\x01\x1b[201~", "paste'─'"},
    // Focus reports.
    {"\x1b[I\x1b[O", "focus in focus out"},
    // Broken input: dropped, and the parser goes on with what follows.
    {"\xff\xc3"
     "a\xed\xa0\x80",
     "A 'a'"},
    {"\x1b[99;99q\x1b[?1;2c\x1b[>0;1;2mx", "X 'x'"},
    {"\x1b[1;\ra", "Enter #13 A 'a'"},
    {"\x1b[<1;2M\x1b[<0;1;1;1Mx", "X 'x'"},
};

TEST(TerminalInput, BytesBecomeTheirEvents) {
  for (const InputCase& c : kCases) {
    EXPECT_EQ(Describe(Parse(c.bytes)), c.events) << "bytes: " << ::testing::PrintToString(c.bytes);
  }
}

// However the bytes are split between reads, the events are the same.
TEST(TerminalInput, SplittingTheBytesAnywhereGivesTheSameEvents) {
  std::string all;
  for (const InputCase& c : kCases) all += c.bytes;
  const std::string whole = Describe(Parse(all));
  for (size_t cut = 0; cut <= all.size(); ++cut) {
    TerminalInputParser parser;
    std::vector<TerminalEvent> events = FeedAll(parser, all.substr(0, cut));
    for (const TerminalEvent& e : FeedAll(parser, all.substr(cut))) events.push_back(e);
    parser.Flush(events);
    ASSERT_EQ(Describe(events), whole) << "cut at " << cut;
  }
  TerminalInputParser parser;
  std::vector<TerminalEvent> events;
  for (char byte : all) {
    for (const TerminalEvent& e : FeedAll(parser, std::string(1, byte))) events.push_back(e);
  }
  parser.Flush(events);
  EXPECT_EQ(Describe(events), whole);
}

TEST(TerminalInput, EscapeAloneWaitsForTheTimeoutAndASequenceDoesNot) {
  TerminalInputParser parser;
  EXPECT_EQ(Describe(FeedAll(parser, "\x1b")), "");
  EXPECT_TRUE(parser.Pending());
  EXPECT_EQ(Describe(FeedAll(parser, "[A")), "Up");
  EXPECT_FALSE(parser.Pending());

  std::vector<TerminalEvent> events = FeedAll(parser, "\x1b");
  parser.Flush(events);
  EXPECT_EQ(Describe(events), "Escape #27");
  EXPECT_FALSE(parser.Pending());

  // What had begun a sequence, or a character, when the time ran out.
  struct Cut {
    std::string bytes, events;
  };
  for (const Cut& cut : {Cut{"\x1b\x1b", "Alt+Escape #27"}, Cut{"\x1b[", "Alt+OpenBracket"},
                         Cut{"\x1b[1;5", ""}, Cut{"\xe2\x94", ""}}) {
    TerminalInputParser cut_parser;
    events = FeedAll(cut_parser, cut.bytes);
    EXPECT_TRUE(cut_parser.Pending()) << ::testing::PrintToString(cut.bytes);
    cut_parser.Flush(events);
    EXPECT_EQ(Describe(events), cut.events) << ::testing::PrintToString(cut.bytes);
    EXPECT_FALSE(cut_parser.Pending());
    EXPECT_EQ(Describe(FeedAll(cut_parser, "a")), "A 'a'");
  }
}

// A paste's end may still come after a pause, but one that never comes is taken as lost after
// a long silence, so that keys are keys again.
TEST(TerminalInput, APasteWaitsForItsEndForALongSilenceOnly) {
  TerminalInputParser parser;
  std::vector<TerminalEvent> events = FeedAll(parser, "\x1b[200~a\x1b[20");
  for (int i = 1; i < TerminalInputParser::kPasteFlushes; ++i) parser.Flush(events);
  EXPECT_TRUE(parser.Pending());
  for (const TerminalEvent& e : FeedAll(parser, "1~b")) events.push_back(e);
  EXPECT_EQ(Describe(events), "paste'a' B 'b'");

  events = FeedAll(parser, "\x1b[200~a\x1b[20");
  for (int i = 0; i < TerminalInputParser::kPasteFlushes; ++i) parser.Flush(events);
  EXPECT_FALSE(parser.Pending());
  for (const TerminalEvent& e : FeedAll(parser, "b\x1b[201~")) events.push_back(e);
  EXPECT_EQ(Describe(events), "paste'a' B 'b'");
}

// A sequence with no end is swallowed, however long, while the bytes held stay few.
TEST(TerminalInput, AnEndlessSequenceIsSwallowedWithinBoundedMemory) {
  TerminalInputParser parser;
  std::vector<TerminalEvent> events = FeedAll(parser, "\x1b[<");
  for (int i = 0; i < 100000; ++i) {
    for (const TerminalEvent& e : FeedAll(parser, i % 2 ? ";" : "12")) events.push_back(e);
    ASSERT_LE(parser.HeldBytes(), TerminalInputParser::kMaxSequence + 8);
  }
  for (const TerminalEvent& e : FeedAll(parser, "Mx")) events.push_back(e);
  EXPECT_EQ(Describe(events), "X 'x'");
}

}  // namespace
