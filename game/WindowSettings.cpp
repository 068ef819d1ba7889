#include "game/WindowSettings.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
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

}  // namespace

WindowSettings ParseWindowSettings(const std::string& text) {
  WindowSettings settings;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "fullscreen") {
      int on = -1;
      if (!(words >> on) || (on != 0 && on != 1)) return {};
      settings.fullscreen = on == 1;
    } else if (key == "window") {
      int width = 0, height = 0;
      if (!(words >> width >> height) || width < 1 || height < 1 || width > kLargestSide ||
          height > kLargestSide) {
        return {};
      }
      settings.width = width;
      settings.height = height;
    } else if (!key.empty()) {
      return {};
    }
    std::string more;
    if (words >> more) return {};  // "window 800 600 maximised", "fullscreen 1x"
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
