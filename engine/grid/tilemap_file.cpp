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
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "engine/grid/CellRuns.h"
#include "engine/grid/tilemap.h"
#include "platform/streams/TCStream.h"
#include "platform/streams/TStream.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using cellruns::kMaxRun;

// Counts the runs.
struct RunCounter {
  int runs = 0;
  void Run(int, uint8_t) { ++runs; }
  void Singles(const uint8_t*, size_t n) { runs += static_cast<int>(n); }
};

// Gathers the run bytes in a block and writes each full block with one stream call: the same
// bytes as writing each count and value on its own, without two stream calls per run.
class RunBlock {
 public:
  explicit RunBlock(TStream& stream) : stream_(stream), end_(buffer_.data()) {}

  void Run(int count, uint8_t value) {
    if (end_ == buffer_.data() + kBlock) Flush();
    // Count then value, composed in a register: two separate byte stores get merged through
    // the stack by the compiler, which stalls on every run.
    const uint16_t pair = static_cast<uint16_t>(count | value << 8);
    end_[0] = static_cast<uint8_t>(pair);
    end_[1] = static_cast<uint8_t>(pair >> 8);
    end_ += 2;
  }

  void Singles(const uint8_t* values, size_t n) {
#if defined(__SSE2__)
    if (end_ + 32 <= buffer_.data() + kBlock) {
      // (0, value) pairs for sixteen values; the pairs past n are overwritten later.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(end_), _mm_unpacklo_epi8(zero, v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(end_ + 16), _mm_unpackhi_epi8(zero, v));
      end_ += 2 * n;
      return;
    }
#endif
    for (size_t i = 0; i < n; ++i) Run(0, values[i]);
  }

  void Flush() {
    stream_.WriteBytes(buffer_.data(), static_cast<int>(end_ - buffer_.data()));
    end_ = buffer_.data();
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;  // an even number

  TStream& stream_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kBlock);
  uint8_t* end_;
};

// Number of cell bytes a header's size stands for, or -1 when the size is negative or the
// bytes would not fit a 32-bit signed count.
int64_t CellByteCount(int32_t w, int32_t h) {
  if (w < 0 || h < 0) return -1;
  // Both sides below 2^31 keep w * h below 2^62; the factor 3 is checked before it is applied.
  const int64_t cells = static_cast<int64_t>(w) * h;
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  return cells > kMost / 3 ? -1 : 3 * cells;
}

// Whether the rest of the file, `remaining` bytes, could hold `cells` cell bytes. A run of two
// bytes covers at most 256 cell bytes. A plain file needs every cell byte plus at least one
// byte after them; one that ends at or before its last cell byte is refused.
bool FileCanHold(bool runlength, int64_t cells, int64_t remaining) {
  if (cells == 0) return true;
  if (runlength) return cells <= remaining / 2 * static_cast<int64_t>(kMaxRun);
  return cells < remaining;
}

// Reads a stream byte by byte through a block buffer, so that the run data costs one stream
// call per block instead of one per byte. Running out of data raises the stream read error,
// as ReadByte does. It may read past the bytes it hands out; Read closes the stream after.
class BlockReader {
 public:
  explicit BlockReader(TStream& stream) : stream_(stream) {}

  uint8_t Next() {
    if (at_ == end_) Refill();
    return buffer_[at_++];
  }

  // The bytes buffered and not yet handed out (at least one: it refills when none are left).
  // Skip(n) hands out the first n of them.
  const uint8_t* Buffered(size_t& count) {
    if (at_ == end_) Refill();
    count = end_ - at_;
    return buffer_.data() + at_;
  }
  void Skip(size_t n) { at_ += n; }

 private:
  void Refill() {
    const int n = stream_.Read(buffer_.data(), static_cast<int>(buffer_.size()));
    if (n <= 0) throw TStreamReadException();
    at_ = 0;
    end_ = static_cast<size_t>(n);
  }

  TStream& stream_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(64 * 1024);
  size_t at_ = 0, end_ = 0;
};

// Writes `copies` bytes of value at `at` of the `size` cell bytes, cut short at the end, and
// returns the position after them. Most runs are short: a run of up to eight (sixteen) bytes
// with room for it is stored as one (two) eight-byte words. The bytes set past the run are
// rewritten by the runs that follow, which cover every byte up to the end in order.
size_t PutRun(uint8_t* cells, size_t size, size_t at, size_t copies, uint8_t value) {
  const uint64_t word = value * uint64_t{0x0101010101010101};
  if (copies <= 16 && at + 16 <= size) {
    std::memcpy(cells + at, &word, sizeof word);
    std::memcpy(cells + at + 8, &word, sizeof word);
    return at + copies;
  }
  const size_t length = std::min(copies, size - at);
  std::memset(cells + at, value, length);
  return at + length;
}

// When the sixteen pairs at `pairs` are all runs of one byte, as in text, writes their values
// to `to` and says so; otherwise writes nothing.
bool PutSixteenSingles(const uint8_t* pairs, uint8_t* to) {
#if defined(__SSE2__)
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 16));
  const __m128i countBytes = _mm_set1_epi16(0xFF);
  const __m128i counts = _mm_and_si128(_mm_or_si128(low, high), countBytes);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(counts, _mm_setzero_si128())) != 0xFFFF) return false;
  const __m128i values = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), values);
  return true;
#else
  for (int i = 0; i < 16; ++i)
    if (pairs[2 * i]) return false;
  for (int i = 0; i < 16; ++i) to[i] = pairs[2 * i + 1];
  return true;
#endif
}

// Fills `cells` from (count, value) runs; a last run that goes past the end is cut short.
// The runs are decoded straight from the reader's buffer, whole pairs at a time; a pair split
// between two buffer loads is read a byte at a time.
void ReadRuns(BlockReader& reader, std::vector<uint8_t>& cells) {
  uint8_t* const out = cells.data();
  const size_t size = cells.size();
  size_t at = 0;
  while (at < size) {
    size_t buffered = 0;
    const uint8_t* pairs = reader.Buffered(buffered);
    if (buffered < 2) {
      const size_t copies = reader.Next() + size_t{1};
      at = PutRun(out, size, at, copies, reader.Next());
      continue;
    }
    size_t used = 0;
    while (used + 2 <= buffered && at < size) {
      if (used + 32 <= buffered && at + 16 <= size && PutSixteenSingles(pairs + used, out + at)) {
        used += 32, at += 16;
        continue;
      }
      at = PutRun(out, size, at, pairs[used] + size_t{1}, pairs[used + 1]);
      used += 2;
    }
    reader.Skip(used);
  }
}

String ReadTrailer(BlockReader& reader) {
  String trailer;
  for (int i = 0; i < 3; ++i) trailer += static_cast<char16_t>(reader.Next());
  return trailer;
}

// The checksum's two sums, one byte t at a time: a = ((a + t) mod 65535) * 2 and
// b = -|b - t|, both wrapping around in 32 bits.
struct ChecksumState {
  int32_t a = 0;
  int32_t b = 1048576;
};

// One byte's step, with every operation wrapping around in 32 bits: b - t wraps before its
// absolute value is taken, and |-2^31| and -(-2^31) stay -2^31.
void ChecksumStep(ChecksumState& s, int t) {
  s.a = static_cast<int32_t>((static_cast<int64_t>(s.a) + t) % 65535 * 2);
  const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(s.b) - static_cast<uint32_t>(t));
  const uint32_t magnitude =
      diff < 0 ? 0u - static_cast<uint32_t>(diff) : static_cast<uint32_t>(diff);
  s.b = static_cast<int32_t>(0u - magnitude);
}

// Why the checksum can be summed in blocks:
// - a stays in 0..131068, so a + t never wraps and a = 2 * ((a + t) mod 65535) exactly. Modulo
//   65535, a' = 2a + 2t, and 2^16 = 1, so after n bytes a = 2 * R with
//   R = sum of t_k * 2^((n - k) mod 16) reduced mod 65535 (k = 1..n). R only needs the sums of
//   the bytes whose positions are alike modulo 16.
// - Once b <= 0, b - t <= 0 and b' = b - t, as long as that does not pass the 32-bit minimum.
//   A block whose byte sum keeps b above it therefore just subtracts its sum; any other block
//   (b still positive at the start, or a wrap inside) takes the exact per-byte steps.
constexpr size_t kChecksumBlock = 4096;  // a multiple of 16

class ChecksumSummer {
 public:
  void Add(const uint8_t* bytes, size_t size) {
    uint32_t classes[16] = {};
    AddGroups(bytes, size / 16, classes);
    for (size_t at = size / 16 * 16; at < size; ++at) classes[at % 16] += bytes[at];
    uint64_t total = 0;
    for (int c = 0; c < 16; ++c) {
      class_sums_[c] += classes[c];
      total += classes[c];
    }
    if (b_ <= 0 && int64_t{b_} - static_cast<int64_t>(total) >= INT32_MIN) {
      b_ -= static_cast<int32_t>(total);
    } else {
      ChecksumState exact{0, b_};
      for (size_t at = 0; at < size; ++at) ChecksumStep(exact, bytes[at]);
      b_ = exact.b;
    }
    count_ += size;
  }

  // Adds byte c of each of `groups` groups of sixteen bytes to classes[c]. With SSE2 the sums
  // are kept in sixteen-bit lanes for up to 256 groups (256 * 255 < 65536) at a time.
  static void AddGroups(const uint8_t* bytes, size_t groups, uint32_t classes[16]) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (groups > 0) {
      const size_t batch = std::min<size_t>(groups, 256);
      __m128i low = zero, high = zero;  // classes 0..7 and 8..15
      for (size_t g = 0; g < batch; ++g, bytes += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        low = _mm_add_epi16(low, _mm_unpacklo_epi8(v, zero));
        high = _mm_add_epi16(high, _mm_unpackhi_epi8(v, zero));
      }
      alignas(16) uint16_t sums[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(sums), low);
      _mm_store_si128(reinterpret_cast<__m128i*>(sums + 8), high);
      for (int c = 0; c < 16; ++c) classes[c] += sums[c];
      groups -= batch;
    }
#else
    for (size_t g = 0; g < groups; ++g, bytes += 16)
      for (int c = 0; c < 16; ++c) classes[c] += bytes[c];
#endif
  }

  // a - b over every byte added so far, each block starting at a multiple of 16.
  int32_t Result() const {
    uint64_t r = 0;
    for (uint64_t c = 0; c < 16 && c < count_; ++c) {
      const uint64_t weight = uint64_t{1} << ((count_ - 1 - c) % 16);
      r += class_sums_[c] % 65535 * weight;
    }
    const int32_t a = static_cast<int32_t>(r % 65535 * 2);
    return static_cast<int32_t>(static_cast<uint32_t>(int64_t{a} - b_));
  }

 private:
  uint64_t class_sums_[16] = {};
  int32_t b_ = 1048576;
  uint64_t count_ = 0;
};

}  // namespace

int32_t tilemap::GetChecksum() const {
  ChecksumSummer summer;
  const size_t size = 3 * PlaneSize();
  for (size_t at = 0; at < size; at += kChecksumBlock)
    summer.Add(tmap.data() + at, std::min(kChecksumBlock, size - at));
  return summer.Result();
}

int tilemap::rlesize() const {
  RunCounter counter;
  cellruns::ForEachRun(tmap.data(), 3 * PlaneSize(), counter);
  return 2 * counter.runs;
}

// The cell bytes are the 3 * tmapw * tmaph bytes the fields describe; a grid whose fields no
// longer agree with its cells writes none (see PlaneSize), so nothing past `tmap` is read.
int tilemap::WriteRLE(TStream& stream) {
  stream.WriteString(u"VXTR");
  stream.WriteInt(tmapw);
  stream.WriteInt(tmaph);
  stream.WriteInt(GetChecksum());
  RunBlock block(stream);
  cellruns::ForEachRun(tmap.data(), 3 * PlaneSize(), block);
  block.Flush();
  stream.WriteString(u"EOF");
  return 0;
}

int tilemap::WritePlain(TStream& stream) {
  stream.WriteString(u"VXTM");
  stream.WriteInt(tmapw);
  stream.WriteInt(tmaph);
  stream.WriteInt(GetChecksum());
  stream.WriteBytes(tmap.data(), static_cast<int>(3 * PlaneSize()));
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

namespace {

// What reading a cell-map file came to.
enum class ReadOutcome { kRead, kForeign, kTooLarge, kCutShort, kNoTrailer, kChecksum };

// Reads a whole cell-map file from the stream into `map`. A file too short for the cells its
// header announces is refused before anything is allocated; one that ends inside the header,
// the runs or the trailer raises the stream read error. `magicfirst` refuses a foreign file
// before the rest of its header is read (a short one is not cut short, it is no cell map).
ReadOutcome ReadCellMap(TStream& stream, int64_t maxw, int64_t maxh, bool magicfirst,
                        std::shared_ptr<tilemap>& map) {
  const String magic = stream.ReadString(4);
  if (magicfirst && magic != u"VXTR" && magic != u"VXTM") return ReadOutcome::kForeign;
  const int32_t w = stream.ReadInt();
  const int32_t h = stream.ReadInt();
  const int32_t stored = stream.ReadInt();
  const bool runlength = magic == u"VXTR";
  if (!runlength && magic != u"VXTM") return ReadOutcome::kForeign;
  if (w > maxw || h > maxh) return ReadOutcome::kTooLarge;

  const int64_t cells = CellByteCount(w, h);
  const int64_t remaining = static_cast<int64_t>(stream.Size()) - stream.Pos();
  if (cells < 0) return ReadOutcome::kForeign;
  if (!FileCanHold(runlength, cells, remaining)) return ReadOutcome::kCutShort;

  map = std::make_shared<tilemap>();
  try {
    map->tmap.assign(static_cast<size_t>(cells), 0);
  } catch (const std::bad_alloc&) {
    return ReadOutcome::kTooLarge;
  }
  map->tmapw = w;
  map->tmaph = h;

  String trailer;
  if (runlength) {
    BlockReader reader(stream);
    ReadRuns(reader, map->tmap);
    trailer = ReadTrailer(reader);
  } else {
    stream.ReadBytes(map->tmap.data(), static_cast<int>(cells));
    trailer = stream.ReadString(3);
  }
  if (trailer != u"EOF") return ReadOutcome::kNoTrailer;
  stream.Close();
  return map->GetChecksum() == stored ? ReadOutcome::kRead : ReadOutcome::kChecksum;
}

String OutcomeText(ReadOutcome outcome, int64_t maxw, int64_t maxh) {
  switch (outcome) {
    case ReadOutcome::kForeign:
      return u"The file is not a cell-map file.";
    case ReadOutcome::kTooLarge:
      return u"The file holds a grid larger than " + IntToString(static_cast<int>(maxw)) + u" x " +
             IntToString(static_cast<int>(maxh)) + u" cells.";
    case ReadOutcome::kCutShort:
      return u"The file is cut short.";
    case ReadOutcome::kNoTrailer:
      return u"The file is damaged: its end marker is missing.";
    case ReadOutcome::kChecksum:
      return u"The file is damaged: its checksum does not match its cells.";
    case ReadOutcome::kRead:
      break;
  }
  return u"";
}

}  // namespace

std::shared_ptr<tilemap> tilemap::Read(const String& path) {
  auto stream = OpenReadStream(path);
  if (!stream) return nullptr;
  std::shared_ptr<tilemap> map;
  return ReadCellMap(*stream, INT32_MAX, INT32_MAX, false, map) == ReadOutcome::kRead ? map
                                                                                      : nullptr;
}

std::shared_ptr<tilemap> tilemap::Load(const String& path, String& error, int maxw, int maxh) {
  auto stream = OpenReadStream(path);
  if (!stream) {
    error = u"The file cannot be opened.";
    return nullptr;
  }
  std::shared_ptr<tilemap> map;
  try {
    const ReadOutcome outcome = ReadCellMap(*stream, maxw, maxh, true, map);
    error = OutcomeText(outcome, maxw, maxh);
    return outcome == ReadOutcome::kRead ? map : nullptr;
  } catch (const TStreamReadException&) {
    error = u"The file is cut short.";
    return nullptr;
  }
}
