// The configuration reader: every line of the input through ParseLine, the whole input as one
// line of 16-bit characters, and the input as a configuration file through ReadConfig. Each is
// compared with the rule taken literally: keyword, argument count and all ten tokens after
// every line; the settings read, or the fatal message; and the notices shown, one for each
// quoted string left open, with the rule's text. (Notify only records them here: see
// NoticeRecorded.cpp. The reader goes on after a notice, as it must after the player closes it.)
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Config.h"
#include "engine/display/DisplaySettings.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/LiteralConfig.h"

namespace {

std::string Quote(const String& s) {
  return "\"" + ToUtf8(s) + "\"";
}

// `where` names the call in a failure message; it is only built when a check fails.
using Where = std::function<std::string()>;

void CheckSameStore(const LiteralTokens& store, const Where& where) {
  if (tokencount != store.count)
    FuzzFail(where() + ": tokencount " + std::to_string(tokencount) + ", the rule gives " +
             std::to_string(store.count));
  for (int i = 0; i < maxtokens; ++i)
    if (tokens[i] != store.tokens[i])
      FuzzFail(where() + ": token " + std::to_string(i) + " is " + Quote(tokens[i]) +
               ", the rule gives " + Quote(store.tokens[i]));
}

// The notices shown are the rule's, each serious (a warning).
void CheckNotices(const std::vector<String>& expected, const Where& where) {
  const auto& shown = RecordedNotices();
  if (shown.size() != expected.size())
    FuzzFail(where() + ": " + std::to_string(shown.size()) + " notices, the rule gives " +
             std::to_string(expected.size()));
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].text != expected[i])
      FuzzFail(where() + ": notice " + Quote(shown[i].text) + ", the rule's " + Quote(expected[i]));
    if (shown[i].serious == 0) FuzzFail(where() + ": the notice is not a warning");
  }
}

void CheckLines(const std::vector<String>& lines) {
  ClearTokens();
  LiteralTokens store;
  int number = 0;
  for (const String& line : lines) {
    const String place = u"on line " + IntToString(++number) + u" of fuzz";
    std::optional<String> notice;
    const String expected = LiteralParseLine(store, line, place, notice);
    RecordedNotices().clear();
    const String keyword = ParseLine(line, place);
    const Where where = [&line] { return "ParseLine(" + Quote(line) + ")"; };
    CheckNotices(notice ? std::vector<String>{*notice} : std::vector<String>{}, where);
    if (keyword != expected)
      FuzzFail(where() + " gives keyword " + Quote(keyword) + ", the rule gives " +
               Quote(expected));
    CheckSameStore(store, where);
  }
}

void CheckFile(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const String path = WriteScratchFile("display.cfg", data, size);
  LiteralTokens store;
  const LiteralConfigResult expected = LiteralReadConfig(store, bytes, path);
  display = DisplaySettings{};
  ClearTokens();
  std::optional<String> fatal;
  RecordedNotices().clear();
  try {
    ReadConfig(path);
  } catch (const FuzzFatal& error) {
    fatal = error.message;
  }
  FuzzCheck(fatal == expected.fatal, "ReadConfig ends with " + Quote(fatal.value_or(u"(none)")) +
                                         ", the rule with " +
                                         Quote(expected.fatal.value_or(u"(none)")));
  CheckNotices(expected.notices, [] { return std::string("ReadConfig"); });
  FuzzCheck(display.configloaded == !fatal, "configloaded is set exactly when the file was read");
  CheckSameStore(store, [] { return std::string("after ReadConfig"); });
  if (fatal) return;
  FuzzCheck(display.width == expected.width && display.height == expected.height &&
                display.scale == expected.scale,
            "ReadConfig's width, height and scale equal the rule's");
  FuzzCheck(display.tileset == expected.tileset && display.pallet == expected.pallet &&
                display.title == expected.title,
            "ReadConfig's tileset, pallet and title equal the rule's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<String> lines = LiteralLines(std::vector<uint8_t>(data, data + size));
  lines.push_back(Utf16Text(data, size));
  CheckLines(lines);
  CheckFile(data, size);
  return 0;
}
