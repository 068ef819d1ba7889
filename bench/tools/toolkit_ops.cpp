// The grid toolkit on a 1000 x 1000 grid, each operation's median time as a multiple of a memcpy
// of the grid's three planes: FloodFill of the whole grid, CopyRect of the whole grid into
// another, InsertString of a long coloured text, and Save plus Read of the run-length cell-map
// file. Prints "<name> <median ms> <ratio>" lines, then "memcpy <median ms> 1". "FileAlone" is
// the floor under Save + Read: the same file's bytes written with stdio and read back into a new
// grid-sized buffer, with no encoding or decoding.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/tools/BenchClock.h"
#include "engine/grid/tilemap.h"

namespace {

constexpr int kSide = 1000, kRuns = 9;

// Rows of text with a colour code every few words and a line break (255) after each row.
String LongColouredText() {
  String text;
  for (int row = 0; row < kSide; ++row) {
    for (int word = 0; word < kSide / 10; ++word) text += word % 4 ? u"abcdefghi " : u"@12@wor@@d ";
    text += static_cast<char16_t>(255);
  }
  return text;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    uint8_t block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
      bytes.insert(bytes.end(), block, block + n);
    std::fclose(file);
  }
  return bytes;
}

void WriteThenReadBack(const std::string& path, const std::vector<uint8_t>& bytes,
                       size_t grid_bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  std::vector<uint8_t> grid(grid_bytes);
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return;
  if (std::fread(grid.data(), 1, std::min(grid.size(), bytes.size()), in) != bytes.size())
    std::fprintf(stderr, "short read\n");
  std::fclose(in);
  asm volatile("" ::"r"(grid.data()) : "memory");
}

}  // namespace

int main() {
  auto grid = tilemap::Create(kSide, kSide);
  auto other = tilemap::Create(kSide, kSide);
  std::vector<uint8_t> planes(grid->tmap.size()), copy(grid->tmap.size(), 1);
  const double memcpy_ms = MedianMs(
      kRuns, [] {},
      [&] {
        std::memcpy(planes.data(), copy.data(), planes.size());
        asm volatile("" ::"r"(planes.data()) : "memory");
      });

  auto nothing = [] {};
  const String text = LongColouredText();
  const String path = FromUtf8("/tmp/toolkit_ops_" + std::to_string(getpid()) + ".vxt");
  const std::string bare_path = "/tmp/toolkit_ops_" + std::to_string(getpid()) + ".bytes";
  std::vector<uint8_t> saved;
  struct Row {
    const char* name;
    std::function<void()> prepare, run;
  } rows[] = {
      {"FloodFill", [&] { grid->Fill(0, 1, 2, 1); },
       [&] { grid->FloodFill(grid, 500, 500, 7, 8, 9, 0, 0, 1); }},
      {"CopyRect", nothing, [&] { tilemap::CopyRect(grid, 0, 0, kSide, kSide, other, 0, 0, 1); }},
      {"InsertString", nothing, [&] { grid->InsertString(0, 0, text, 3, 4, 1, 1, 1); }},
      {"Save+Read", nothing,
       [&] {
         grid->Save(path);
         auto back = tilemap::Read(path);
         if (!back) std::fprintf(stderr, "Read failed\n");
       }},
      {"FileAlone",
       [&] {
         if (saved.empty()) saved = FileBytes(ToUtf8(path));
       },
       [&] { WriteThenReadBack(bare_path, saved, planes.size()); }},
  };
  for (const Row& row : rows) {
    const double ms = MedianMs(kRuns, row.prepare, row.run);
    std::printf("%s %.3f %.1f\n", row.name, ms, ms / memcpy_ms);
  }
  std::remove(ToUtf8(path).c_str());
  std::remove(bare_path.c_str());
  std::printf("memcpy %.3f 1\n", memcpy_ms);
  return 0;
}
