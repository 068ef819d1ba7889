// The include graph runs one way, as docs/architecture.md draws it: game (and the painter, through
// the engine's public header) -> engine -> platform;
// in the engine ui -> grid -> grid/canvas -> display; in the platform each service folder
// includes only from itself and the services before it in GLOAM_PLATFORM_SERVICES
// (platform/CMakeLists.txt). Only platform/ includes the system's headers, and a system's own
// file (platform/<service>/<system>/FooWeb.cpp) sits in the service whose Foo.h or Foo.cpp it
// ports, which is also where the web build looks for the Foo.cpp it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = GLOAM_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The services listed in platform/CMakeLists.txt, bottom-up: the words after
// "set(GLOAM_PLATFORM_SERVICES" up to the closing bracket, comments left out.
std::vector<std::string> PlatformServices() {
  std::istringstream lines(ReadFile(kRoot / "platform/CMakeLists.txt"));
  const std::string kStart = "set(GLOAM_PLATFORM_SERVICES";
  std::vector<std::string> services;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    if (!inside) {
      if (line.rfind(kStart, 0) != 0) continue;
      inside = true;
      line = line.substr(kStart.size());
    }
    const size_t close = line.find(')');
    std::istringstream words(line.substr(0, close));
    for (std::string word; words >> word;) services.push_back(word);
    if (close != std::string::npos) break;
  }
  return services;
}

// A file's place in the layers: higher layers may include lower ones and their own.
struct Layers {
  std::vector<std::string> order;  // folders, bottom-up

  // The folder of a repository path, as the order names it; "" outside the layers.
  std::string FolderOf(const std::string& path) const {
    std::string best;
    for (const std::string& folder : order) {
      if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    }
    return best;
  }
  int Rank(const std::string& folder) const {
    return static_cast<int>(std::find(order.begin(), order.end(), folder) - order.begin());
  }
};

Layers TreeLayers() {
  Layers layers;
  for (const std::string& service : PlatformServices()) {
    layers.order.push_back("platform/" + service);
  }
  for (const char* folder :
       {"engine/display", "engine/grid/canvas", "engine/grid", "engine/ui", "game"}) {
    layers.order.push_back(folder);
  }
  return layers;
}

struct Include {
  std::string file;  // repository path of the including file
  int line = 0;
  std::string target;  // as written between the quotes or angle brackets
  bool system = false;
};

std::vector<Include> IncludesUnder(const std::string& top) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    const std::string file = fs::relative(entry.path(), kRoot).generic_string();
    int number = 0;
    for (std::string text; std::getline(in, text);) {
      ++number;
      std::smatch match;
      if (std::regex_search(text, match, kInclude)) {
        out.push_back({file, number, match[2].str(), match[1].str() == "<"});
      }
    }
  }
  return out;
}

std::string Where(const Include& include) {
  return include.file + ":" + std::to_string(include.line) + " includes " + include.target;
}

TEST(Architecture, EveryPlatformFolderIsAServiceInTheOrder) {
  const std::vector<std::string> services = PlatformServices();
  ASSERT_FALSE(services.empty()) << "no GLOAM_PLATFORM_SERVICES in platform/CMakeLists.txt";
  for (const auto& entry : fs::directory_iterator(kRoot / "platform")) {
    if (!entry.is_directory() || fs::is_empty(entry.path())) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(services.begin(), services.end(), name), services.end())
        << "platform/" << name << " is not in GLOAM_PLATFORM_SERVICES";
  }
}

TEST(Architecture, IncludesRunOnlyDownTheLayers) {
  const Layers layers = TreeLayers();
  std::string upward;
  for (const char* top : {"platform", "engine", "game"}) {
    for (const Include& include : IncludesUnder(top)) {
      if (include.system) continue;
      const std::string from = layers.FolderOf(include.file);
      const std::string to = layers.FolderOf(include.target);
      if (from.empty() || to.empty()) continue;
      if (layers.Rank(to) > layers.Rank(from)) upward += "  " + Where(include) + "\n";
    }
  }
  EXPECT_EQ(upward, "") << "includes that run back up";
}

// The painter is a program on the installed engine: its own files include the engine through its
// one public header and nothing of the engine's, the platform's or the game's folders directly.
TEST(Architecture, ThePainterUsesOnlyTheEnginesPublicHeader) {
  std::string reaching;
  for (const Include& include : IncludesUnder("paint")) {
    const std::string& target = include.target;
    const bool inside = target.rfind("engine/", 0) == 0 || target.rfind("platform/", 0) == 0 ||
                        target.rfind("game/", 0) == 0 || target.rfind("SDL", 0) == 0 ||
                        (target.rfind("gloamreach/", 0) == 0 && target != "gloamreach/engine.h");
    if (inside) reaching += "  " + Where(include) + "\n";
  }
  EXPECT_EQ(reaching, "") << "includes past the engine's public header";
}

TEST(Architecture, OnlyThePlatformIncludesTheSystemsHeaders) {
  static const std::regex kSystemHeader(
      R"((SDL.*|GL/.*|GLES.*|png\.h|windows\.h|X11/.*|emscripten.*|unistd\.h|fcntl\.h))");
  for (const char* top : {"engine", "game"}) {
    for (const Include& include : IncludesUnder(top)) {
      EXPECT_FALSE(include.system && std::regex_match(include.target, kSystemHeader))
          << Where(include);
    }
  }
}

TEST(Architecture, ASystemsOwnFileSitsInTheServiceItPorts) {
  static const std::regex kPort(R"((.+)(Posix|Win32|Web|Glx)\.cpp)");
  for (const std::string& service : PlatformServices()) {
    for (const char* system : {"posix", "win32", "web"}) {
      const fs::path folder = kRoot / "platform" / service / system;
      if (!fs::is_directory(folder)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        if (!std::regex_match(name, match, kPort)) continue;
        const fs::path shared = kRoot / "platform" / service / match[1].str();
        EXPECT_TRUE(fs::exists(shared.string() + ".h") || fs::exists(shared.string() + ".cpp"))
            << "platform/" << service << "/" << system << "/" << name << " ports no "
            << match[1].str() << ".h or .cpp of platform/" << service;
      }
    }
  }
}

}  // namespace
