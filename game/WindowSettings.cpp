#include "game/WindowSettings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/ProgressPath.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/NativeFile.h"
#include "platform/files/Path.h"
#include "platform/files/PersistentFiles.h"
#include "platform/window/WindowControl.h"

namespace {

// Sizes past this are not a window anyone had; such a file is taken as damaged.
constexpr int kLargestSide = 1 << 15;

WindowSettings remembered;  // what the file holds, as read or last written

std::string ReadSmallFile(const String& path) {
  std::FILE* file = OpenNativeFile(ToUtf8(NormalisePath(path)), "rb");
  if (!file) return {};
  std::string text;
  char buffer[256];
  size_t got = 0;
  // A settings file is a few dozen bytes; anything much longer is not one.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 4096) {
    text.append(buffer, got);
  }
  std::fclose(file);
  return text;
}

void RememberAtExit() {
  RememberWindow();
}

// The line's words, split at white space.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    std::size_t end = at;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A whole word as a decimal number that fits an int ("1x", "0x1" and "" are none).
bool WholeNumber(const std::string& word, int& value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

// Read by hand rather than through a string stream: the stream and locale machinery would be
// most of the web build's library code for these two lines.
WindowSettings ParseWindowSettings(const std::string& text) {
  WindowSettings settings;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> words = Words(text.substr(start, end - start));
    start = end + 1;
    if (words.empty()) continue;
    const std::string& key = words[0];
    if (key == "fullscreen") {
      int on = -1;
      if (words.size() != 2 || !WholeNumber(words[1], on) || (on != 0 && on != 1)) return {};
      settings.fullscreen = on == 1;
    } else if (key == "window") {
      int width = 0, height = 0;
      if (words.size() != 3 || !WholeNumber(words[1], width) || !WholeNumber(words[2], height) ||
          width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        return {};  // "window 800 600 maximised", "window 800x600"
      }
      settings.width = width;
      settings.height = height;
    } else {
      return {};
    }
  }
  return settings;
}

std::string FormatWindowSettings(const WindowSettings& settings) {
  std::string text = "fullscreen " + std::to_string(settings.fullscreen ? 1 : 0) + "\n";
  if (settings.width > 0 && settings.height > 0) {
    text +=
        "window " + std::to_string(settings.width) + " " + std::to_string(settings.height) + "\n";
  }
  return text;
}

String WindowSettingsPath() {
  const String progress = NormalisePath(ProgressPath());
  const size_t slash = progress.rfind(u'/');
  return (slash == String::npos ? String() : progress.substr(0, slash + 1)) + u"settings.txt";
}

void UseRememberedWindow() {
  remembered = ParseWindowSettings(ReadSmallFile(WindowSettingsPath()));
  WindowStyle style = CurrentWindowStyle();
  style.resizable = true;
  style.fullscreen = remembered.fullscreen;
  style.width = remembered.width;
  style.height = remembered.height;
  SetWindowStyle(style);
}

void RememberWindowAtExit() {
  std::atexit(RememberAtExit);
}

bool RememberWindow() {
  WindowSettings now;
  now.fullscreen = IsFullScreen();
  if (!WindowedSize(now.width, now.height)) return false;
  if (now == remembered) return true;
  const std::string text = FormatWindowSettings(now);
  std::string failure;
  if (!WriteFileAtomically(ToUtf8(NormalisePath(WindowSettingsPath())),
                           std::vector<uint8_t>(text.begin(), text.end()), failure)) {
    return false;
  }
  std::string reason;
  KeepWrittenFiles(reason);
  remembered = now;
  return true;
}
