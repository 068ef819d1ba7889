#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/grid/tilemap.h"
#include "platform/streams/TBankStream.h"
#include "tests/support/LiteralGrid.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TempDir {
 public:
  TempDir() {
    std::string pattern = ::testing::TempDir() + "cellmap_XXXXXX";
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~TempDir() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Native(const std::string& name) const { return dir_ + "/" + name; }
  String Path(const std::string& name) const { return FromUtf8(Native(name)); }

  String Put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(Native(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Path(name);
  }
  Bytes Get(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string dir_;
};

void Append(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

void AppendInt(Bytes& out, int32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A cell-map file: header, then `body` (cell bytes or runs), then `trailer`.
Bytes MapFile(const std::string& magic, int32_t w, int32_t h, int32_t checksum, const Bytes& body,
              const std::string& trailer = "EOF") {
  Bytes out;
  Append(out, magic);
  AppendInt(out, w);
  AppendInt(out, h);
  AppendInt(out, checksum);
  out.insert(out.end(), body.begin(), body.end());
  Append(out, trailer);
  return out;
}

std::shared_ptr<tilemap> GridOf(int w, int h, const Bytes& cells) {
  auto map = tilemap::Create(w, h);
  map->tmap = cells;
  return map;
}

// The 2 x 1 grid of the worked example: both cells glyph 65, foreground 14, background 0.
const Bytes kTwoCells = {65, 65, 14, 14, 0, 0};
constexpr int32_t kTwoCellsSum = 1055180;

TEST(TilemapFile, ChecksumsOfKnownGrids) {
  struct Case {
    int w, h;
    Bytes cells;
    int32_t sum;
  };
  const Case cases[] = {
      {2, 1, kTwoCells, kTwoCellsSum},
      {1, 1, {65, 14, 0}, 1049101},
      {1, 1, {65, 14, 1}, 1049104},
      {3, 2, Bytes(18, 0), 1048576},
      {0, 0, {}, -1048576},
      {0, 5, {}, -1048576},
      // b - t passes the 32-bit minimum and wraps before its absolute value is taken.
      {1700, 1700, Bytes(3 * 1700 * 1700, 255), 2147483536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridOf(c.w, c.h, c.cells)->GetChecksum(), c.sum) << c.w << " x " << c.h;
  }
}

TEST(TilemapFile, SaveWritesTheWorkedExampleByteForByte) {
  TempDir dir;
  ASSERT_EQ(GridOf(2, 1, kTwoCells)->Save(dir.Path("two.map")), 1);
  const Bytes expected = {'V',  'X',  'T',  'R', 2,    0, 0,    0, 1, 0,   0,   0,  0xCC,
                          0x19, 0x10, 0x00, 1,   0x41, 1, 0x0E, 1, 0, 'E', 'O', 'F'};
  EXPECT_EQ(dir.Get("two.map"), expected);
}

TEST(TilemapFile, SaveToAnUnopenableFileGivesZero) {
  TempDir dir;
  EXPECT_EQ(GridOf(2, 1, kTwoCells)->Save(dir.Path("no/such/dir.map")), 0);
}

// Grids chosen so that the runs show the 256-byte limit and runs crossing planes.
TEST(TilemapFile, RunsFollowTheWriterRule) {
  struct Case {
    const char* name;
    int w, h;
    Bytes cells;
    Bytes runs;
  };
  Bytes sevens_256(300, 7);  // 256 sevens across all three planes, then 44 zeros
  std::fill(sevens_256.begin() + 256, sevens_256.end(), 0);
  Bytes sevens_257(300, 0);  // 257 sevens: one full run and a run of one
  std::fill(sevens_257.begin(), sevens_257.begin() + 257, 7);
  const Case cases[] = {
      {"TwoCells", 2, 1, kTwoCells, {1, 65, 1, 14, 1, 0}},
      {"ThreeHundredZeroCells", 300, 1, Bytes(900, 0), {255, 0, 255, 0, 255, 0, 131, 0}},
      {"ExactlyTwoHundredFiftySix", 100, 1, sevens_256, {255, 7, 43, 0}},
      {"TwoHundredFiftySeven", 100, 1, sevens_257, {255, 7, 0, 7, 42, 0}},
      {"NoCells", 0, 0, {}, {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = GridOf(c.w, c.h, c.cells);
    ASSERT_EQ(map->Save(dir.Path("runs.map")), 1);
    const Bytes file = dir.Get("runs.map");
    ASSERT_EQ(file.size(), 16 + c.runs.size() + 3);
    EXPECT_EQ(Bytes(file.begin() + 16, file.end() - 3), c.runs);
    EXPECT_EQ(map->rlesize(), static_cast<int>(c.runs.size()));
  }
}

TEST(TilemapFile, SaveThenReadGivesAnEqualFreshGrid) {
  struct Case {
    int w, h;
  };
  const Case cases[] = {{7, 5}, {1, 1}, {300, 1}, {0, 0}, {0, 4}, {6, 0}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    auto map = tilemap::Create(c.w, c.h);
    // Short runs of varied bytes, plus long stretches of zeros left from Create.
    for (size_t i = 0; i < map->tmap.size() / 2; ++i)
      map->tmap[i] = static_cast<uint8_t>(i / 3 * 37);
    map->drawtime = 12;
    map->transparentcolor = 4;
    map->AddParticle(1, 1, 0, 0, 0, 10, 42, 1, 2);
    ASSERT_EQ(map->Save(dir.Path("round.map")), 1);
    auto back = tilemap::Read(dir.Path("round.map"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tmapw, c.w);
    EXPECT_EQ(back->tmaph, c.h);
    EXPECT_EQ(back->tmap, map->tmap);
    EXPECT_EQ(back->drawtime, 0);
    EXPECT_TRUE(back->tplist.IsEmpty());
    EXPECT_EQ(back->transparentcolor, 9);
  }
}

// Files a foreign or damaged writer could leave, each with the outcome Read gives it:
// `cells` empty and `w` -1 mean null.
struct ReadCase {
  const char* name;
  Bytes file;
  int w, h;
  Bytes cells;
};

class TilemapReadFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TilemapReadFile, GivesTheExpectedGridOrNull) {
  TempDir dir;
  auto map = tilemap::Read(dir.Put("case.map", GetParam().file));
  if (GetParam().w < 0) {
    EXPECT_EQ(map, nullptr);
    return;
  }
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->tmapw, GetParam().w);
  EXPECT_EQ(map->tmaph, GetParam().h);
  EXPECT_EQ(map->tmap, GetParam().cells);
}

constexpr int kNull = -1;
ReadCase Refused(const char* name, const Bytes& file) {
  return {name, file, kNull, 0, {}};
}
const Bytes kOneCell = {65, 14, 0};
constexpr int32_t kOneCellSum = 1049101;
const Bytes kTwoCellRuns = {1, 65, 1, 14, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Layouts, TilemapReadFile,
    ::testing::Values(
        ReadCase{"PlainOneCell", MapFile("VXTM", 1, 1, kOneCellSum, kOneCell), 1, 1, kOneCell},
        Refused("PlainLastByteChanged", MapFile("VXTM", 1, 1, kOneCellSum, {65, 14, 1})),
        Refused("PlainTrailerMissing", MapFile("VXTM", 1, 1, kOneCellSum, kOneCell, "")),
        Refused("PlainEndsInsideCells", MapFile("VXTM", 1, 1, kOneCellSum, {65}, "")),
        Refused("PlainEndsAfterHeader", MapFile("VXTM", 1, 1, kOneCellSum, {}, "")),
        Refused("PlainWrongTrailer", MapFile("VXTM", 1, 1, kOneCellSum, kOneCell, "EOX")),
        ReadCase{"RunLength", MapFile("VXTR", 2, 1, kTwoCellsSum, kTwoCellRuns), 2, 1, kTwoCells},
        Refused("RunLengthWrongChecksum", MapFile("VXTR", 2, 1, kTwoCellsSum + 1, kTwoCellRuns)),
        Refused("RunLengthWrongTrailer", MapFile("VXTR", 2, 1, kTwoCellsSum, kTwoCellRuns, "eof")),
        Refused("LowerCaseMagic", MapFile("vxtr", 2, 1, kTwoCellsSum, kTwoCellRuns)),
        Refused("ForeignMagic", MapFile("PNG!", 2, 1, kTwoCellsSum, kTwoCellRuns)),
        // Runs past the cell bytes are cut at the end of the grid; the trailer follows.
        ReadCase{"LastRunPastTheEnd", MapFile("VXTR", 1, 1, kOneCellSum, {0, 65, 0, 14, 200, 0}), 1,
                 1, kOneCell},
        ReadCase{"FirstRunPastTheEnd", MapFile("VXTR", 1, 1, 1048576, {255, 0}), 1, 1, {0, 0, 0}},
        ReadCase{"NoCells", MapFile("VXTR", 0, 0, -1048576, {}), 0, 0, {}},
        ReadCase{"NoCellsPlain", MapFile("VXTM", 0, 3, -1048576, {}), 0, 3, {}},
        // No runs for an empty grid: bytes where runs would be are the trailer, which is wrong.
        Refused("NoCellsWithARun", MapFile("VXTR", 0, 0, -1048576, {0, 0})),
        // Sizes the file cannot justify are refused before anything is allocated.
        Refused("NegativeWidth", MapFile("VXTR", -2, 1, kTwoCellsSum, kTwoCellRuns)),
        Refused("NegativeHeight", MapFile("VXTM", 1, -1, kOneCellSum, kOneCell)),
        Refused("BothNegative", MapFile("VXTM", -1, -1, kOneCellSum, kOneCell)),
        Refused("ProductOverflows", MapFile("VXTR", 65536, 65536, 0, kTwoCellRuns)),
        // 3 x w x h passes even 64 bits.
        Refused("ProductOverflows64Bits", MapFile("VXTR", 2147483647, 2147483647, 0, kTwoCellRuns)),
        Refused("ProductOverflows64BitsPlain", MapFile("VXTM", 2147483600, 2147483000, 0, {})),
        // 3 x 6 x 715827883 wraps to 6 in 32 bits: the six cell bytes that are in the file.
        Refused("SizeWrapsToTheBytesInTheFile",
                MapFile("VXTR", 6, 715827883, kTwoCellsSum, kTwoCellRuns)),
        Refused("RunsCannotCoverClaim", MapFile("VXTR", 1000, 1000, 0, {255, 0, 255, 0})),
        Refused("PlainLongerThanFile", MapFile("VXTM", 100, 100, 0, kOneCell))),
    [](const auto& info) { return std::string(info.param.name); });

// A file of nothing but full runs holds 128 cell bytes per file byte: the size check that
// refuses impossible claims must still let it through.
TEST(TilemapFile, FileOfFullRunsIsNotRefused) {
  TempDir dir;
  auto zeros = tilemap::Create(256, 1);  // 768 zero bytes: three runs (255, 0)
  ASSERT_EQ(zeros->Save(dir.Path("zeros.map")), 1);
  auto back = tilemap::Read(dir.Path("zeros.map"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmap, zeros->tmap);
}

void ReadUncaught(const String& path) noexcept {
  tilemap::Read(path);
}

// A file cut short where Read cannot tell it from a longer one ends the process with the
// stream read error, as in the program itself (nothing catches it).
TEST(TilemapFile, FilesEndingTooSoonRaiseTheStreamReadError) {
  struct Case {
    const char* name;
    Bytes file;
  };
  const Bytes whole = MapFile("VXTR", 2, 1, kTwoCellsSum, kTwoCellRuns);
  const Case cases[] = {
      {"InsideMagic", Bytes(whole.begin(), whole.begin() + 3)},
      {"InsideHeader", Bytes(whole.begin(), whole.begin() + 10)},
      {"InsideRuns", Bytes(whole.begin(), whole.begin() + 19)},
      {"BetweenRuns", Bytes(whole.begin(), whole.begin() + 20)},
      {"InsideTrailer", Bytes(whole.begin(), whole.end() - 1)},
      {"PlainInsideTrailer", MapFile("VXTM", 1, 1, kOneCellSum, kOneCell, "EO")},
      {"NoCellsNoTrailer", MapFile("VXTR", 0, 0, -1048576, {}, "")},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = dir.Put("short.map", c.file);
    EXPECT_EXIT(ReadUncaught(path), ::testing::ExitedWithCode(255),
                "^Error reading from stream\n$");
  }
}

Bytes Scrambled(size_t size, uint32_t seed) {
  Bytes bytes(size);
  for (uint8_t& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

// Grids sized to end mid-block and off the 16-byte grouping, and grids large enough for the
// second sum to pass the 32-bit minimum (all 255: about 8.4 million bytes are needed), where
// it no longer only subtracts.
TEST(TilemapFile, ChecksumEqualsTheByteByByteLoop) {
  struct Case {
    const char* name;
    int w, h;
    Bytes cells;
  };
  Bytes wraps_mid_block(3 * 1700 * 1700, 255);
  std::fill(wraps_mid_block.begin(), wraps_mid_block.begin() + 5000, 3);
  const Case cases[] = {
      {"OneCellPlusOddBytes", 37, 29, Scrambled(3 * 37 * 29, 1)},
      {"ManyBlocks", 300, 117, Scrambled(3 * 300 * 117, 2)},
      {"AllMaximal", 1700, 1700, Bytes(3 * 1700 * 1700, 255)},
      {"WrapsMidBlock", 1700, 1700, wraps_mid_block},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridOf(c.w, c.h, c.cells)->GetChecksum(), LiteralChecksum(c.cells)) << c.name;
  }
}

// Runs filling many write and read blocks: every byte survives the trip, the file holds the
// run bytes the writer's rule gives, and a file cut inside a later block still raises the
// read error.
TEST(TilemapFile, LargeRunDataCrossesBlocks) {
  auto map = GridOf(400, 300, Scrambled(3 * 400 * 300, 3));
  std::fill(map->tmap.begin() + 1000, map->tmap.begin() + 2000, 9);  // a few full runs
  TempDir dir;
  ASSERT_EQ(map->Save(dir.Path("big.map")), 1);
  const Bytes file = dir.Get("big.map");
  Bytes runs;  // the writer's rule, taken literally
  for (size_t at = 0; at < map->tmap.size();) {
    size_t length = 1;
    while (at + length < map->tmap.size() && length < 256 &&
           map->tmap[at + length] == map->tmap[at])
      ++length;
    runs.push_back(static_cast<uint8_t>(length - 1));
    runs.push_back(map->tmap[at]);
    at += length;
  }
  ASSERT_EQ(file.size(), 16 + runs.size() + 3);
  EXPECT_EQ(Bytes(file.begin() + 16, file.end() - 3), runs);
  auto back = tilemap::Read(dir.Path("big.map"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmap, map->tmap);

  const String cut = dir.Put("cut.map", Bytes(file.begin(), file.begin() + file.size() * 3 / 4));
  EXPECT_EXIT(ReadUncaught(cut), ::testing::ExitedWithCode(255), "^Error reading from stream\n$");
}

// The writer's rule taken literally.
Bytes LiteralRuns(const Bytes& cells) {
  Bytes runs;
  for (size_t at = 0; at < cells.size();) {
    size_t length = 1;
    while (at + length < cells.size() && length < 256 && cells[at + length] == cells[at]) ++length;
    runs.push_back(static_cast<uint8_t>(length - 1));
    runs.push_back(cells[at]);
    at += length;
  }
  return runs;
}

// Stretches of equal bytes of every length that matters (one, a few, 255 to 257, multiples of
// 256 and beyond) and text-like spans where every byte differs from the one before, in random
// order and at random offsets: the file holds exactly
// the literal runs, reads back to the same cells, and rlesize counts them.
TEST(TilemapFile, MixedStretchesGiveTheLiteralRuns) {
  uint32_t random = 11;
  auto next = [&random](uint32_t range) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % range;
  };
  const size_t lengths[] = {1, 1, 1, 1, 2, 3, 15, 16, 17, 255, 256, 257, 512, 513, 700};
  TempDir dir;
  for (int trial = 0; trial < 4; ++trial) {
    const int w = 97 + trial * 151, h = 61;
    Bytes cells;
    while (cells.size() < size_t{3} * w * h) {
      if (next(2)) {  // text: each byte differs from the one before
        for (uint32_t n = 10 + next(60); n > 0; --n)
          cells.push_back(static_cast<uint8_t>((cells.empty() ? 0 : cells.back()) + 1 + next(255)));
        continue;
      }
      const size_t length = next(3) ? 1 + next(2) : lengths[next(15)];
      const uint8_t value = static_cast<uint8_t>(next(3) ? next(256) : next(2));
      cells.insert(cells.end(), length, value);
    }
    cells.resize(size_t{3} * w * h);
    auto map = GridOf(w, h, cells);
    ASSERT_EQ(map->Save(dir.Path("mixed.map")), 1);
    const Bytes file = dir.Get("mixed.map");
    const Bytes runs = LiteralRuns(cells);
    ASSERT_EQ(file.size(), 16 + runs.size() + 3);
    EXPECT_EQ(Bytes(file.begin() + 16, file.end() - 3), runs);
    EXPECT_EQ(map->rlesize(), static_cast<int>(runs.size()));
    auto back = tilemap::Read(dir.Path("mixed.map"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tmap, cells);
  }
}

TEST(TilemapFile, ReadOfAMissingFileGivesNull) {
  TempDir dir;
  EXPECT_EQ(tilemap::Read(dir.Path("missing.map")), nullptr);
}

// The plain writer gives the worked example's cells as they are, and reads back through both
// readers; its bytes go to any stream, here one in memory.
TEST(TilemapFile, WritePlainGivesThePlainLayout) {
  auto grid = tilemap::Create(2, 1);
  grid->Fill(65, 14, 0, 1);
  auto bank = TBankStream::Create();
  EXPECT_EQ(grid->WritePlain(*bank), 0);
  EXPECT_EQ(bank->Bytes(), MapFile("VXTM", 2, 1, kTwoCellsSum, kTwoCells));
  TempDir dir;
  String error;
  auto back = tilemap::Load(dir.Put("plain.map", bank->Bytes()), error);
  ASSERT_NE(back, nullptr) << ToUtf8(error);
  EXPECT_EQ(back->tmap, kTwoCells);
  EXPECT_EQ(error, u"");
}

// Load goes on where Read would end the program, and says why a file was refused.
TEST(TilemapFile, LoadRefusesDamagedFilesWithTheReason) {
  struct Case {
    const char* name;
    Bytes file;
    const char16_t* error;
  };
  const Bytes whole = MapFile("VXTR", 2, 1, kTwoCellsSum, kTwoCellRuns);
  const Case cases[] = {
      {"InsideHeader", Bytes(whole.begin(), whole.begin() + 10), u"The file is cut short."},
      {"InsideRuns", Bytes(whole.begin(), whole.begin() + 19), u"The file is cut short."},
      {"ClaimPastTheFile", MapFile("VXTM", 4, 4, 0, {1, 2}), u"The file is cut short."},
      {"Foreign", MapFile("PNG!", 2, 1, kTwoCellsSum, kTwoCellRuns),
       u"The file is not a cell-map file."},
      {"ShortForeign", {'h', 'e', 'l', 'l', 'o'}, u"The file is not a cell-map file."},
      {"Checksum", MapFile("VXTR", 2, 1, kTwoCellsSum + 1, kTwoCellRuns),
       u"The file is damaged: its checksum does not match its cells."},
      {"Trailer", MapFile("VXTM", 1, 1, kOneCellSum, kOneCell, "EOX"),
       u"The file is damaged: its end marker is missing."},
      {"TooWide", MapFile("VXTR", 5, 1, 0, {14, 0}),
       u"The file holds a grid larger than 4 x 4 cells."},
      {"TooTall", MapFile("VXTM", 1, 5, 0, Bytes(15, 0)),
       u"The file holds a grid larger than 4 x 4 cells."},
  };
  TempDir dir;
  for (const Case& c : cases) {
    String error;
    EXPECT_EQ(tilemap::Load(dir.Put("bad.map", c.file), error, 4, 4), nullptr) << c.name;
    EXPECT_EQ(ToUtf8(error), ToUtf8(c.error)) << c.name;
  }
  String error;
  EXPECT_EQ(tilemap::Load(dir.Path("missing.map"), error), nullptr);
  EXPECT_EQ(error, u"The file cannot be opened.");
  auto fits = tilemap::Load(dir.Put("fits.map", MapFile("VXTR", 2, 1, kTwoCellsSum, kTwoCellRuns)),
                            error, 2, 1);
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(fits->tmap, kTwoCells);
}

// A stream in memory reads what was written, grows as it is written past its end, and never
// reads or seeks past its end.
TEST(TilemapFile, BankStreamReadsWhatWasWritten) {
  auto bank = TBankStream::Create();
  bank->WriteInt(0x04030201);
  bank->WriteString(u"ab");
  EXPECT_EQ(bank->Size(), 6);
  EXPECT_EQ(bank->Seek(2), 2);
  bank->WriteByte(9);
  EXPECT_EQ(bank->Seek(99), 3);  // refused: stays
  EXPECT_EQ(bank->Seek(0), 0);
  EXPECT_EQ(bank->ReadInt(), 0x04090201);
  EXPECT_EQ(bank->ReadString(2), u"ab");
  EXPECT_EQ(bank->Eof(), 1);
  uint8_t byte = 0;
  EXPECT_EQ(bank->Read(&byte, 1), 0);
  auto reader = TBankStream::Create({7, 8});
  EXPECT_EQ(reader->ReadShort(), 0x0807);
}

}  // namespace
