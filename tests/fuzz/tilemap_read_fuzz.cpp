// Cell-map files: the input is a file of either layout ("VXTM" plain, "VXTR" run-length) and
// goes through tilemap::Read. The outcome is compared with the file read literally, one byte
// at a time: a grid exactly when the literal reading gives one, with the same size and cells
// and a checksum that matches; none where it gives none; and for a file that ends too early,
// the stream read error or none (the reader may refuse such a file before reading its cells).
// Every grid read is then saved and read back: the same cells, and a file of the size that
// rlesize promises, which the literal reading accepts as well.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/grid/tilemap.h"
#include "platform/streams/TStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/LiteralGrid.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class Outcome { kGrid, kNone, kReadError };

struct Literal {
  Outcome outcome = Outcome::kNone;
  int32_t w = 0, h = 0;
  Bytes cells;
};

// Reads a byte stream as the reader's rules say, one byte at a time.
class ByteReader {
 public:
  explicit ByteReader(const Bytes& bytes) : bytes_(bytes) {}
  bool Byte(uint8_t& b) {
    if (at_ >= bytes_.size()) return false;
    b = bytes_[at_++];
    return true;
  }
  bool Int(int32_t& value) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= uint32_t{b} << (8 * i);
    }
    value = static_cast<int32_t>(v);
    return true;
  }
  bool AtEnd() const { return at_ >= bytes_.size(); }

 private:
  const Bytes& bytes_;
  size_t at_ = 0;
};

Literal Failed(Outcome outcome) {
  Literal r;
  r.outcome = outcome;
  return r;
}

Literal ReadLiterally(const Bytes& file) {
  Literal r;
  ByteReader in(file);
  uint8_t magic[4];
  int32_t stored = 0;
  for (uint8_t& m : magic)
    if (!in.Byte(m)) return Failed(Outcome::kReadError);
  if (!in.Int(r.w) || !in.Int(r.h) || !in.Int(stored)) return Failed(Outcome::kReadError);
  const bool runlength = std::memcmp(magic, "VXTR", 4) == 0;
  if (!runlength && std::memcmp(magic, "VXTM", 4) != 0) return Failed(Outcome::kNone);
  // The engine's limits: no negative size, and the cell bytes counted in 32 bits.
  if (r.w < 0 || r.h < 0) return Failed(Outcome::kNone);
  if (r.h != 0 && r.w > INT32_MAX / 3 / r.h) return Failed(Outcome::kNone);
  const int64_t n = 3 * int64_t{r.w} * r.h;
  // A file too short for its cells is known before they are stored (and before a huge size
  // is allocated): a run-length file runs out inside its runs; a plain one ends inside its
  // cells (none: Eof after a cell byte) or right after the header (the read error).
  const int64_t remaining = static_cast<int64_t>(file.size()) - 16;
  if (runlength && n > remaining / 2 * 256) return Failed(Outcome::kReadError);
  if (!runlength && n > 0 && remaining == 0) return Failed(Outcome::kReadError);
  if (!runlength && n > 0 && remaining <= n) return Failed(Outcome::kNone);
  r.cells.assign(static_cast<size_t>(n), 0);
  if (runlength) {
    for (int64_t p = 0; p < n;) {  // a grid without cells has no runs
      uint8_t c = 0, v = 0;
      if (!in.Byte(c) || !in.Byte(v)) return Failed(Outcome::kReadError);
      for (int64_t k = p; k <= p + c && k < n; ++k) r.cells[static_cast<size_t>(k)] = v;
      p += c + 1;
    }
  } else {
    for (int64_t p = 0; p < n; ++p) {
      if (!in.Byte(r.cells[static_cast<size_t>(p)])) return Failed(Outcome::kReadError);
      if (in.AtEnd()) return Failed(Outcome::kNone);
    }
  }
  uint8_t trailer[3];
  for (uint8_t& t : trailer)
    if (!in.Byte(t)) return Failed(Outcome::kReadError);
  if (std::memcmp(trailer, "EOF", 3) != 0) return Failed(Outcome::kNone);
  if (LiteralChecksum(r.cells) != stored) return Failed(Outcome::kNone);
  r.outcome = Outcome::kGrid;
  return r;
}

// Read, with the stream read error as an outcome of its own.
std::shared_ptr<tilemap> ReadFile(const String& path, Outcome& outcome) {
  try {
    auto map = tilemap::Read(path);
    outcome = map ? Outcome::kGrid : Outcome::kNone;
    return map;
  } catch (const TStreamReadException&) {
    outcome = Outcome::kReadError;
    return nullptr;
  }
}

const char* Name(Outcome o) {
  return o == Outcome::kGrid ? "a grid" : o == Outcome::kNone ? "none" : "the read error";
}

void CheckSaveAndReadBack(tilemap& map) {
  const std::string saved = ScratchPath("saved.map");
  FuzzCheck(map.Save(FromUtf8(saved)) == 1, "Save of a grid read gives 1");
  const Bytes file = ReadWholeFile(saved);
  FuzzCheck(file.size() == 16 + static_cast<size_t>(map.rlesize()) + 3,
            "the saved file is 16 + rlesize() + 3 bytes long");
  const Literal literal = ReadLiterally(file);
  FuzzCheck(literal.outcome == Outcome::kGrid && literal.cells == map.tmap,
            "the saved file read literally gives the same cells");
  Outcome outcome;
  auto again = ReadFile(FromUtf8(saved), outcome);
  FuzzCheck(again != nullptr, "a saved grid reads back");
  FuzzCheck(again->tmapw == map.tmapw && again->tmaph == map.tmaph && again->tmap == map.tmap,
            "Save then Read gives the same size and cells");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(data, data + size);
  const Literal literal = ReadLiterally(file);
  Outcome outcome;
  auto map = ReadFile(WriteScratchFile("input.map", data, size), outcome);
  const bool agrees = outcome == literal.outcome ||
                      (literal.outcome == Outcome::kReadError && outcome == Outcome::kNone);
  FuzzCheck(agrees, std::string("Read gives ") + Name(outcome) + ", the literal reading " +
                        Name(literal.outcome));
  if (!map) return 0;
  FuzzCheck(map->tmapw == literal.w && map->tmaph == literal.h, "the grid has the header's size");
  FuzzCheck(map->tmap == literal.cells, "the grid holds the cells read literally");
  FuzzCheck(map->GetChecksum() == LiteralChecksum(map->tmap),
            "GetChecksum equals the checksum summed byte by byte");
  FuzzCheck(map->tplist.Count() == 0 && map->drawtime == 0 && map->transparentcolor == 9,
            "a grid read has no particles, drawtime 0 and transparentcolor 9");
  CheckSaveAndReadBack(*map);
  return 0;
}
