// Cell-map files: a 16-byte header (magic, tmapw, tmaph, checksum, 32-bit little-endian), the
// 3 * tmapw * tmaph cell bytes in plane order, then "EOF". "VXTM" stores the cell bytes as
// they are; "VXTR" stores them as runs of (count, value) byte pairs, each standing for
// count + 1 copies of value. Saving writes "VXTR"; reading accepts both.
//
// A grid with no cells is written as the header and "EOF" with no runs at all, and reads back
// as a grid with the header's size and no cell bytes.
//
// Reading a damaged or foreign file never writes outside the new grid's cell bytes and never
// allocates more than the file can justify: a negative size, a size whose cell bytes overflow
// 32 bits, or one needing more cell data than the rest of the file could hold gives null before
// anything is allocated. A run-length file whose last run goes past the cell bytes is read with
// that run cut short at the end of the grid; the trailer and the checksum still decide.
// A file that ends inside the header, the runs or the trailer raises the stream read error.
#include <cstdint>
#include <limits>
#include <new>

#include "engine/grid/tilemap.h"
#include "platform/TCStream.h"
#include "platform/TStream.h"

namespace {

constexpr int kMaxRun = 256;  // one count byte: 0..255 stands for 1..256 copies

// Calls emit(count byte, value) for each run of `bytes` by the writer's run rule: a run takes
// the following bytes while they equal its value and it holds fewer than 256.
template <typename Emit>
void ForEachRun(const uint8_t* bytes, size_t size, Emit emit) {
  size_t at = 0;
  while (at < size) {
    const uint8_t value = bytes[at];
    size_t length = 1;
    while (at + length < size && length < kMaxRun && bytes[at + length] == value) ++length;
    emit(static_cast<int>(length - 1), value);
    at += length;
  }
}

// Number of cell bytes a header's size stands for, or -1 when the size is negative or the
// bytes would not fit a 32-bit signed count.
int64_t CellByteCount(int32_t w, int32_t h) {
  if (w < 0 || h < 0) return -1;
  const int64_t bytes = 3 * static_cast<int64_t>(w) * h;
  return bytes > std::numeric_limits<int32_t>::max() ? -1 : bytes;
}

// Whether the rest of the file, `remaining` bytes, could hold `cells` cell bytes. A run of two
// bytes covers at most 256 cell bytes. A plain file needs every cell byte plus at least one
// byte after them; one that ends at or before its last cell byte is refused.
bool FileCanHold(bool runlength, int64_t cells, int64_t remaining) {
  if (cells == 0) return true;
  if (runlength) return cells <= remaining / 2 * kMaxRun;
  return cells < remaining;
}

// Fills `cells` from (count, value) runs; a last run that goes past the end is cut short.
void ReadRuns(TStream& stream, std::vector<uint8_t>& cells) {
  size_t at = 0;
  while (at < cells.size()) {
    const int count = stream.ReadByte();
    const uint8_t value = static_cast<uint8_t>(stream.ReadByte());
    for (int i = 0; i <= count && at < cells.size(); ++i) cells[at++] = value;
  }
}

}  // namespace

int32_t tilemap::GetChecksum() const {
  // Both sums wrap around in 32 bits, so they are kept in 64 bits and cut back after each step.
  int32_t a = 0;
  int32_t b = 1048576;
  const size_t size = 3 * PlaneSize();
  for (size_t i = 0; i < size; ++i) {
    const int t = tmap[i];
    a = static_cast<int32_t>((static_cast<int64_t>(a) + t) % 65535 * 2);
    int64_t diff = static_cast<int64_t>(b) - t;
    if (diff < 0) diff = -diff;
    b = static_cast<int32_t>(static_cast<uint32_t>(-diff));
  }
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) - b));
}

int tilemap::rlesize() const {
  int runs = 0;
  ForEachRun(tmap.data(), 3 * PlaneSize(), [&runs](int, uint8_t) { ++runs; });
  return 2 * runs;
}

// The cell bytes are the 3 * tmapw * tmaph bytes the fields describe; a grid whose fields no
// longer agree with its cells writes none (see PlaneSize), so nothing past `tmap` is read.
int tilemap::WriteRLE(TStream& stream) {
  stream.WriteString(u"VXTR");
  stream.WriteInt(tmapw);
  stream.WriteInt(tmaph);
  stream.WriteInt(GetChecksum());
  ForEachRun(tmap.data(), 3 * PlaneSize(), [&stream](int count, uint8_t value) {
    stream.WriteByte(count);
    stream.WriteByte(value);
  });
  stream.WriteString(u"EOF");
  return 0;
}

int tilemap::Save(const String& path) {
  auto stream = OpenWriteStream(path);
  if (!stream) return 0;
  WriteRLE(*stream);
  stream->Close();
  return 1;
}

std::shared_ptr<tilemap> tilemap::Read(const String& path) {
  auto stream = OpenReadStream(path);
  if (!stream) return nullptr;
  const String magic = stream->ReadString(4);
  const int32_t w = stream->ReadInt();
  const int32_t h = stream->ReadInt();
  const int32_t stored = stream->ReadInt();
  const bool runlength = magic == u"VXTR";
  if (!runlength && magic != u"VXTM") return nullptr;

  const int64_t cells = CellByteCount(w, h);
  const int64_t remaining = static_cast<int64_t>(stream->Size()) - stream->Pos();
  if (cells < 0 || !FileCanHold(runlength, cells, remaining)) return nullptr;

  auto map = std::make_shared<tilemap>();
  try {
    map->tmap.assign(static_cast<size_t>(cells), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  map->tmapw = w;
  map->tmaph = h;

  if (runlength)
    ReadRuns(*stream, map->tmap);
  else
    stream->ReadBytes(map->tmap.data(), static_cast<int>(cells));
  if (stream->ReadString(3) != u"EOF") return nullptr;
  stream->Close();
  if (map->GetChecksum() != stored) return nullptr;
  return map;
}
