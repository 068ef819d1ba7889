// PNG reading and writing. Test pictures are made here with libpng itself, so every colour
// type and bit depth can be written exactly; damaged files are made from a sound one.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/pixmap/TPixmap.h"
#include "platform/streams/TCStream.h"
#include "tests/support/TempDir.h"

// The largest single request to operator new, to show that a file cannot make the loader
// reserve memory its bytes do not justify.
static std::atomic<size_t> largest_allocation{0};

// Replaces the global operator new for the whole test binary. compare_exchange_weak reloads seen
// when it fails, so the loop stops once the stored maximum is at least size. A zero request asks
// malloc for one byte, since malloc(0) may give null.
void* operator new(size_t size) {
  size_t seen = largest_allocation.load();
  while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that this file's operator new pairs with this free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  // The memory came from std::malloc in the operator new above, so both delete forms free it and
  // ignore the size.
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace std::string_literals;

// A picture exactly as libpng will write it. Rows are already packed at the bit depth, so a 2-bit
// palette row of three pixels is one byte.
struct RawPng {
  int width, height, color_type, bit_depth;
  std::vector<std::string> rows;  // packed rows, as libpng takes them
  std::vector<png_color> palette = {};
  std::string transparency = {};  // tRNS: alpha per palette entry, or a 16-bit grey value
  bool interlaced = false;
};

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  // libpng calls this for each piece of output. Its io pointer is the std::string that
  // png_set_write_fn was given.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

std::string Encode(const RawPng& raw) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng longjmps here on any error. The struct is freed, and whatever was appended so far is
  // returned after the failure is recorded.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "test picture not encodable";
    png_destroy_write_struct(&png, &info);
    return out;
  }
  png_set_write_fn(png, &out, AppendToString, nullptr);
  // The width and height limits are raised to the PNG maximum, so that the 1,100,000-pixel-wide
  // picture can be written past libpng's default limit of a million.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_IHDR(png, info, raw.width, raw.height, raw.bit_depth, raw.color_type,
               raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!raw.palette.empty()) {
    png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
  }
  // For a palette, the bytes are alpha per entry. Otherwise the first two bytes form a big-endian
  // grey, so "\0\x10" makes grey 0x0010 transparent.
  if (!raw.transparency.empty()) {
    auto* bytes = reinterpret_cast<png_bytep>(const_cast<char*>(raw.transparency.data()));
    if (raw.color_type == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, bytes, static_cast<int>(raw.transparency.size()), nullptr);
    } else {
      png_color_16 grey = {};
      grey.gray = static_cast<png_uint_16>((bytes[0] << 8) | bytes[1]);
      png_set_tRNS(png, info, nullptr, 0, &grey);
    }
  }
  png_write_info(png, info);
  // The row pointers point into raw.rows, which outlives png_write_image; libpng only reads them
  // despite the const_cast.
  std::vector<png_bytep> rows;
  for (const std::string& row : raw.rows) {
    rows.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(row.data())));
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A fresh directory per test.
class PngFiles : public ::testing::Test {
 protected:
  // Each test gets a new directory prefixed "png_", and a failure to make it ends the test.
  void SetUp() override { ASSERT_TRUE(files_.Make("png_")); }

  TempDir files_;
};

struct LoadCase {
  const char* name;
  RawPng raw;
  // The format and ARGB pixels the loader must give.
  int format;
  std::vector<uint32_t> pixels;  // ARGB, row by row
};

const png_color kRgbw[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Packed rows decode most significant bits first. In Palette2Bit, 0x18 is 00 01 10 00, giving
// entries 0, 1 and 2 with the last two bits as padding, and 0xE4 gives 3, 2 and 1. In Grey4Bit,
// 0x1F 0x80 gives 0x11, 0xFF and 0x88. 16-bit samples keep their high byte. A tRNS chunk makes
// palette and grey pictures load as FORMAT_RGBA8888, and palette entries past its length stay
// opaque.
const LoadCase kLoadCases[] = {
    {"Palette",
     {3, 2, PNG_COLOR_TYPE_PALETTE, 8, {"\0\1\2"s, "\3\2\1"s}, {kRgbw, kRgbw + 4}},
     FORMAT_RGB888,
     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}},
    {"PaletteWithTransparency",
     {3, 2, PNG_COLOR_TYPE_PALETTE, 8, {"\0\1\2"s, "\3\2\1"s}, {kRgbw, kRgbw + 4}, "\x00\x80"s},
     FORMAT_RGBA8888,
     {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0x8000FF00}},
    {"Palette2Bit",
     {3, 2, PNG_COLOR_TYPE_PALETTE, 2, {"\x18"s, "\xE4"s}, {kRgbw, kRgbw + 4}},
     FORMAT_RGB888,
     {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}},
    {"Grey",
     {3, 2, PNG_COLOR_TYPE_GRAY, 8, {"\x00\x10\x80"s, "\xFF\x7F\x01"s}},
     FORMAT_I8,
     {0xFF000000, 0xFF101010, 0xFF808080, 0xFFFFFFFF, 0xFF7F7F7F, 0xFF010101}},
    {"Grey1Bit",
     {3, 2, PNG_COLOR_TYPE_GRAY, 1, {"\xA0"s, "\x60"s}},
     FORMAT_I8,
     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
    {"Grey4Bit",
     {3, 2, PNG_COLOR_TYPE_GRAY, 4, {"\x1F\x80"s, "\x05\xA0"s}},
     FORMAT_I8,
     {0xFF111111, 0xFFFFFFFF, 0xFF888888, 0xFF000000, 0xFF555555, 0xFFAAAAAA}},
    {"GreyWithTransparency",
     {3, 2, PNG_COLOR_TYPE_GRAY, 8, {"\x00\x10\x80"s, "\xFF\x10\x01"s}, {}, "\0\x10"s},
     FORMAT_RGBA8888,
     {0xFF000000, 0x00101010, 0xFF808080, 0xFFFFFFFF, 0x00101010, 0xFF010101}},
    {"Grey16Bit",
     {3, 1, PNG_COLOR_TYPE_GRAY, 16, {"\x12\x00\xAB\x00\xFF\x00"s}},
     FORMAT_I8,
     {0xFF121212, 0xFFABABAB, 0xFFFFFFFF}},
    {"GreyAlpha",
     {3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {"\x10\xFF\x80\x00\xFE\x40"s}},
     FORMAT_RGBA8888,
     {0xFF101010, 0x00808080, 0x40FEFEFE}},
    {"Rgb16Bit",
     {2, 1, PNG_COLOR_TYPE_RGB, 16, {"\x12\0\x34\0\x56\0\xFE\0\x00\0\x01\0"s}},
     FORMAT_RGB888,
     {0xFF123456, 0xFFFE0001}},
    {"Rgba16Bit",
     {1, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, {"\x12\0\x34\0\x56\0\x78\0"s, "\xFF\0\0\0\0\0\x80\0"s}},
     FORMAT_RGBA8888,
     {0x78123456, 0x80FF0000}},
    {"RgbInterlaced",
     {3,
      3,
      PNG_COLOR_TYPE_RGB,
      8,
      {"\x01\x02\x03\x04\x05\x06\x07\x08\x09"s, "\x11\x12\x13\x14\x15\x16\x17\x18\x19"s,
       "\x21\x22\x23\x24\x25\x26\x27\x28\x29"s},
      {},
      {},
      true},
     FORMAT_RGB888,
     {0xFF010203, 0xFF040506, 0xFF070809, 0xFF111213, 0xFF141516, 0xFF171819, 0xFF212223,
      0xFF242526, 0xFF272829}},
};

// gtest uses this to print a parameter in failure messages, instead of dumping the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class PngLoad : public PngFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PngLoad, GivesTheTableFormatAndPixels) {
  const LoadCase& c = GetParam();
  auto pixmap = LoadPixmap(files_.Put("in.png", Encode(c.raw)));
  ASSERT_TRUE(pixmap);
  EXPECT_EQ(pixmap->format, c.format);
  ASSERT_EQ(pixmap->width, c.raw.width);
  ASSERT_EQ(pixmap->height, c.raw.height);
  // The loader's rows are padded to a multiple of four bytes.
  EXPECT_EQ(pixmap->pitch % 4, 0);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < pixmap->height; ++y)
    for (int x = 0; x < pixmap->width; ++x) pixels.push_back(pixmap->ReadPixel(x, y));
  EXPECT_EQ(pixels, c.pixels);
}

// Each instance is named after its case, as in
// ColourTypes/PngLoad.GivesTheTableFormatAndPixels/Palette2Bit.
INSTANTIATE_TEST_SUITE_P(ColourTypes, PngLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 3 x 2 pixmap whose colours encode their position, red, green and blue all different.
std::shared_ptr<TPixmap> Fixture(int format) {
  auto pixmap = TPixmap::Create(3, 2, format, 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Alpha varies too. At (2, 1) this gives 0x82D02849.
      pixmap->WritePixel(x, y,
                         (0x40u + 0x40 * y + x) << 24 | (0xF0u - 0x10 * x) << 16 |
                             (0x20u + 0x08 * y) << 8 | (0x05u + 0x22 * x));
    }
  return pixmap;
}

TEST_F(PngFiles, RoundTripKeepsEveryPixelOfEachFormat) {
  struct Case {
    int format, loaded_as;
  };
  // A8 comes back as RGBA8888, and the BGR orders come back as RGB. ReadPixel compares in ARGB, so
  // every pixel must still match.
  const Case cases[] = {{FORMAT_I8, FORMAT_I8},
                        {FORMAT_A8, FORMAT_RGBA8888},
                        {FORMAT_RGB888, FORMAT_RGB888},
                        {FORMAT_BGR888, FORMAT_RGB888},
                        {FORMAT_RGBA8888, FORMAT_RGBA8888},
                        {FORMAT_BGRA8888, FORMAT_RGBA8888}};
  for (const Case& c : cases) {
    auto original = Fixture(c.format);
    ASSERT_EQ(WritePNGFile(*original, files_.PathOf("out.png"), 6), 1);
    auto loaded = LoadPixmap(files_.PathOf("out.png"));
    ASSERT_TRUE(loaded) << "format " << c.format;
    EXPECT_EQ(loaded->format, c.loaded_as);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(loaded->ReadPixel(x, y), original->ReadPixel(x, y))
            << "format " << c.format << " at " << x << "," << y;
      }
  }
}

TEST_F(PngFiles, BgrPixmapsWriteTheSameFileAsRgbOnes) {
  WritePNGFile(*Fixture(FORMAT_RGB888), files_.PathOf("rgb.png"), 9);
  WritePNGFile(*Fixture(FORMAT_BGR888), files_.PathOf("bgr.png"), 9);
  WritePNGFile(*Fixture(FORMAT_RGBA8888), files_.PathOf("rgba.png"), 9);
  WritePNGFile(*Fixture(FORMAT_BGRA8888), files_.PathOf("bgra.png"), 9);
  // The same fixture in either channel order must give identical bytes, so the writer puts
  // channels in one file order whatever the memory order.
  EXPECT_EQ(files_.Bytes("bgr.png"), files_.Bytes("rgb.png"));
  EXPECT_EQ(files_.Bytes("bgra.png"), files_.Bytes("rgba.png"));
}

// The FLEVEL bits of the zlib header that opens the first IDAT chunk: 0 for levels 0-1, 3 for
// levels 7-9.
int ZlibLevelBits(const std::string& png) {
  size_t idat = png.find("IDAT");
  // A chunk's data follows its four-byte type. At idat + 4 is zlib's CMF byte, and at idat + 5 is
  // FLG, whose top two bits are FLEVEL.
  return idat == std::string::npos ? -1 : static_cast<uint8_t>(png[idat + 5]) >> 6;
}

TEST_F(PngFiles, CompressionLevelIsClampedToZeroToNine) {
  auto picture = TPixmap::Create(32, 32, FORMAT_RGBA8888, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture->WritePixel(x, y, 0xFF000000u | (x * 8) << 8 | y * 8);
  for (int level : {-3, 0, 9, 12}) {
    ASSERT_EQ(WritePNGFile(*picture, files_.PathOf(std::to_string(level) + ".png"), level), 1);
  }
  // The out-of-range levels 12 and -3 give the same files as 9 and 0.
  EXPECT_EQ(files_.Bytes("12.png"), files_.Bytes("9.png"));
  EXPECT_EQ(files_.Bytes("-3.png"), files_.Bytes("0.png"));
  EXPECT_EQ(ZlibLevelBits(files_.Bytes("9.png")), 3);
  EXPECT_EQ(ZlibLevelBits(files_.Bytes("0.png")), 0);
}

TEST_F(PngFiles, WriteFailuresGiveZero) {
  auto picture = Fixture(FORMAT_RGB888);
  EXPECT_EQ(WritePNGFile(*picture, files_.PathOf("no/such/dir.png"), 6), 0);
  // /dev/full opens but fails every write for lack of space, so a zero here shows that write
  // errors are reported.
  EXPECT_EQ(WritePNGFile(*picture, u"/dev/full", 6), 0) << "a full disk is no success";
  auto empty = TPixmap::Create(0, 0, FORMAT_RGB888, 4);
  // A 0 x 0 pixmap writes nothing and gives zero.
  EXPECT_EQ(WritePNGFile(*empty, files_.PathOf("empty.png"), 6), 0) << "PNG has no empty pictures";
}

// Rewrites a chunk's data in place and gives it a correct CRC again.
void PatchChunk(std::string& png, const char* type, void (*patch)(std::string& data)) {
  // A chunk is a four-byte big-endian length, the type, the data and a CRC over type and data.
  // Only the low two bytes of the length are read, which is enough for the chunks here. ASSERT_NE
  // returns from the function when the type is missing. patch must keep the data's length, since
  // the length field is not rewritten.
  size_t at = png.find(type);
  ASSERT_NE(at, std::string::npos);
  auto length = static_cast<size_t>(static_cast<uint8_t>(png[at - 2]) << 8 |
                                    static_cast<uint8_t>(png[at - 1]));
  std::string data = png.substr(at + 4, length);
  patch(data);
  png.replace(at + 4, length, data);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at), 4 + length);
  for (int i = 0; i < 4; ++i) png[at + 4 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

void SetDimensions(std::string& ihdr, uint32_t side) {
  // IHDR data opens with width then height, each four bytes big-endian, and both are set to side.
  for (int i = 0; i < 4; ++i) ihdr[i] = ihdr[4 + i] = static_cast<char>(side >> (24 - 8 * i));
}

TEST_F(PngFiles, DamagedFilesGiveNone) {
  // A 4 x 4 RGB picture at 8 bits, with 12 bytes per row.
  RawPng sound_raw{4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<std::string>(4, std::string(12, 'x'))};
  const std::string sound = Encode(sound_raw);
  ASSERT_TRUE(LoadPixmap(files_.Put("sound.png", sound)));

  auto patched = [&](const char* type, void (*patch)(std::string&)) {
    std::string png = sound;
    PatchChunk(png, type, patch);
    return png;
  };
  std::string bad_crc = sound;
  // Flipping a byte inside the IDAT data leaves that chunk's CRC stale.
  bad_crc[sound.find("IDAT") + 6] ^= 0x55;
  // The 8-byte signature, 4-byte length, 4-byte type and 13 IHDR bytes end at offset 29, so bytes
  // 29 to 32 are the IHDR CRC. The last 12 bytes are the end chunk. The last IDAT byte belongs to
  // zlib's Adler-32. 16000 x 16000 RGB claims 768,000,000 bytes of pixels from a file of a few
  // hundred.
  const std::pair<const char*, std::string> corpus[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a\1\0\1\0\0\0\0;"},
      {"signature only", sound.substr(0, 8)},
      {"cut in the header", sound.substr(0, 20)},
      {"cut in the data", sound.substr(0, sound.find("IDAT") + 10)},
      {"end chunk missing", sound.substr(0, sound.size() - 12)},
      {"data CRC wrong", bad_crc},
      {"header CRC wrong", sound.substr(0, 29) + "\0\0\0\0" + sound.substr(33)},
      {"zlib header broken", patched("IDAT", [](std::string& d) { d[0] = 0; })},
      {"zlib check sum wrong", patched("IDAT", [](std::string& d) { d.back() ^= 1; })},
      {"width zero", patched("IHDR", [](std::string& d) { SetDimensions(d, 0); })},
      {"colour type 5", patched("IHDR", [](std::string& d) { d[9] = 5; })},
      {"100000 x 100000", patched("IHDR", [](std::string& d) { SetDimensions(d, 100000); })},
      {"16000 x 16000", patched("IHDR", [](std::string& d) { SetDimensions(d, 16000); })},
  };
  for (const auto& [name, bytes] : corpus) {
    String path = files_.Put("bad.png", bytes);
    // Resetting before each load makes the maximum apply to this file alone, and it must stay
    // under 1 MiB.
    largest_allocation = 0;
    EXPECT_FALSE(LoadPixmap(path)) << name;
    EXPECT_LT(largest_allocation.load(), 1u << 20) << name << ": allocation not justified";
  }
}

TEST_F(PngFiles, HighlyCompressedLargePictureStillLoads) {
  // 2048 x 2048 of one colour packs close to deflate's best ratio: the loader's memory cap,
  // taken from the file size, must still let it through.
  auto solid = TPixmap::Create(2048, 2048, FORMAT_RGBA8888, 4);
  // 2048 x 2048 x 4 is 16 MiB of pixels, written at level 9.
  solid->ClearPixels(0xFF336699);
  ASSERT_EQ(WritePNGFile(*solid, files_.PathOf("solid.png"), 9), 1);
  auto loaded = LoadPixmap(files_.PathOf("solid.png"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ReadPixel(2047, 2047), 0xFF336699u);
}

TEST_F(PngFiles, PicturesWiderOrTallerThanCommonLimitsLoad) {
  // Sides past libpng's default limit of a million and past 32768, a few bytes per row.
  for (const auto& [w, h] : {std::pair<int, int>{40000, 1}, {1, 40000}, {1100000, 1}}) {
    std::vector<std::string> rows(h, std::string(w, '\x10'));
    // A different last byte means that reading the bottom-right pixel shows the whole picture was
    // decoded, while the top-left pixel stays 0x10.
    rows.back().back() = '\x80';
    auto loaded = LoadPixmap(files_.Put("long.png", Encode({w, h, PNG_COLOR_TYPE_GRAY, 8, rows})));
    ASSERT_TRUE(loaded) << w << " x " << h;
    EXPECT_EQ(loaded->width, w);
    EXPECT_EQ(loaded->height, h);
    EXPECT_EQ(loaded->ReadPixel(w - 1, h - 1), 0xFF808080u);
    EXPECT_EQ(loaded->ReadPixel(0, 0), 0xFF101010u);
  }
}

TEST_F(PngFiles, MissingFileGivesNone) {
  EXPECT_FALSE(LoadPixmap(files_.PathOf("missing.png")));
}

TEST_F(PngFiles, LoaderReadsFromTheStreamPosition) {
  std::string png = Encode({1, 1, PNG_COLOR_TYPE_GRAY, 8, {"\x42"s}});
  auto stream = OpenReadStream(files_.Put("prefixed.bin", "head" + png));
  // Skipping "head" leaves the stream at the PNG signature, which LoadPixmapPNG must take as its
  // start.
  stream->ReadString(4);
  auto pixmap = LoadPixmapPNG(*stream);
  ASSERT_TRUE(pixmap);
  EXPECT_EQ(pixmap->ReadPixel(0, 0), 0xFF424242u);
}

}  // namespace
