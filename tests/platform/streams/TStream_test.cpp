/*
 * Tests the file streams returned by OpenReadStream, OpenWriteStream and OpenFileStream. It covers
 * line endings, the little-endian encoding of each field type, reads past the end that raise
 * TStreamReadException, and failed writes that raise TStreamWriteException. It also checks open
 * modes, backslash paths, and that an uncaught stream error ends the process with its message.
 * StreamFiles gives each test a fresh TempDir in SetUp, and ReadStreamOn writes the given bytes to
 * a file there and opens that file for reading.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/streams/TCStream.h"
#include "platform/streams/TStream.h"
#include "tests/support/TempDir.h"

namespace {

// A fresh directory per test.
class StreamFiles : public ::testing::Test {
 protected:
  // An ASSERT failure in SetUp skips the test body when the directory cannot be made.
  void SetUp() override { ASSERT_TRUE(files_.Make("stream_")); }

  std::shared_ptr<TStream> ReadStreamOn(const std::string& bytes) const {
    files_.Put("data.bin", bytes);
    return OpenReadStream(files_.PathOf("data.bin"));
  }

  TempDir files_;
};

using StreamLines = StreamFiles;

TEST_F(StreamLines, EndAtLineFeedCarriageReturnLineFeedOrNulThenEof) {
  struct Case {
    std::string bytes;
    std::vector<String> lines;
  };
  const Case cases[] = {
      {"ab\r\ncd\nef", {u"ab", u"cd", u"ef"}},
      {std::string("a\0b\r\n", 5), {u"a", u"b"}},
      {"x\ry\n\n\xE9", {u"xy", u"", u"\u00E9"}},  // CR dropped anywhere; bytes are Latin-1
  };
  for (const Case& c : cases) {
    auto stream = ReadStreamOn(c.bytes);
    ASSERT_TRUE(stream);
    std::vector<String> lines;
    while (!stream->Eof()) lines.push_back(stream->ReadLine());
    EXPECT_EQ(lines, c.lines) << "bytes: " << c.bytes;
    EXPECT_EQ(stream->ReadLine(), u"") << "reading at the end gives an empty line, no error";
    EXPECT_EQ(stream->Eof(), 1);
  }
}

TEST_F(StreamFiles, ReadsLittleEndianIntegers) {
  auto stream = ReadStreamOn("\x01\x02\x03\x04\xFF\xFF\xFF\xFF\xFE\xFF");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->ReadInt(), 0x04030201);
  EXPECT_EQ(stream->ReadInt(), -1);
  // 0xFFFE compares equal to 65534 here, so ReadShort zero-extends instead of giving -2.
  EXPECT_EQ(stream->ReadShort(), 0xFFFE);
  EXPECT_EQ(stream->Eof(), 1);
}

TEST_F(StreamFiles, WritesExactBytesAndReadsThemBack) {
  {
    auto out = OpenWriteStream(files_.PathOf("all.bin"));
    ASSERT_TRUE(out);
    out->WriteByte(0x1A7);  // low 8 bits
    // Only the low 16 bits 0x2345 are kept, written low byte first as 45 23.
    out->WriteShort(0x12345);
    out->WriteInt(-2);
    out->WriteLong(0x0102030405060708LL);
    out->WriteFloat(1.5f);
    out->WriteDouble(-0.25);
    out->WriteString(u"A\u0141\u00FF");  // U+0141 keeps its low byte 0x41
    // WriteLine appends CR LF, so "ok" takes 4 bytes and the total comes to 34.
    out->WriteLine(u"ok");
    EXPECT_EQ(out->Pos(), 1 + 2 + 4 + 8 + 4 + 8 + 3 + 4);
    EXPECT_EQ(out->Size(), out->Pos());
    out->Close();
  }
  // Float 1.5 is 0x3FC00000 and double -0.25 is 0xBFD0000000000000, each stored low byte first.
  const std::string expected(
      "\xA7"
      "\x45\x23"
      "\xFE\xFF\xFF\xFF"
      "\x08\x07\x06\x05\x04\x03\x02\x01"
      "\x00\x00\xC0\x3F"
      "\x00\x00\x00\x00\x00\x00\xD0\xBF"
      "AA\xFF"
      "ok\r\n",
      34);
  EXPECT_EQ(files_.Bytes("all.bin"), expected);

  auto in = OpenReadStream(files_.PathOf("all.bin"));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Size(), 34);
  EXPECT_EQ(in->ReadByte(), 0xA7);
  EXPECT_EQ(in->ReadShort(), 0x2345);
  EXPECT_EQ(in->ReadInt(), -2);
  EXPECT_EQ(in->ReadLong(), 0x0102030405060708LL);
  EXPECT_EQ(in->ReadFloat(), 1.5f);
  EXPECT_EQ(in->ReadDouble(), -0.25);
  // ReadString maps each byte to the character of the same value, so the 0x41 written for U+0141
  // comes back as 'A'.
  EXPECT_EQ(in->ReadString(3), u"AA\u00FF");
  EXPECT_EQ(in->ReadLine(), u"ok");
  EXPECT_EQ(in->Eof(), 1);
}

TEST_F(StreamFiles, FixedSizeReadsPastTheEndRaiseTheReadError) {
  // Each read needs more than the two bytes "ab" holds. In the first lambda, ReadByte succeeds and
  // ReadShort then finds one byte left.
  const std::function<void(TStream&)> reads[] = {
      [](TStream& s) { s.ReadByte(), s.ReadShort(); },
      [](TStream& s) { s.ReadInt(); },
      [](TStream& s) { s.ReadString(5); },
      [](TStream& s) { s.SkipBytes(3); },
      [](TStream& s) { s.ReadString(1 << 30); },  // a damaged length: the error, not an allocation
  };
  for (const auto& read : reads) {
    // Each read gets a fresh stream, so one failure cannot affect the next.
    auto stream = ReadStreamOn("ab");
    ASSERT_TRUE(stream);
    try {
      read(*stream);
      ADD_FAILURE() << "no read error";
    } catch (const TStreamReadException& error) {
      EXPECT_EQ(error.Message(), u"Error reading from stream");
    }
  }
  auto stream = ReadStreamOn("a");
  stream->ReadByte();
  // Eof is already 1 after the last byte, before any read has failed.
  EXPECT_EQ(stream->Eof(), 1);
  EXPECT_THROW(stream->ReadByte(), TStreamReadException);
}

// Nothing catches stream errors. To let one escape as it would from the game, the body runs
// on a thread of its own, outside every catch of the test framework, and the test waits.
template <typename Body>
void WithoutCatch(Body body) {
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<Body*>(arg))();
    return nullptr;
  };
  // The lambda captures nothing, so it converts to the function pointer pthread_create takes.
  // `body` outlives the thread because pthread_join waits before returning.
  pthread_create(&thread, nullptr, run, &body);
  pthread_join(thread, nullptr);
}

TEST_F(StreamFiles, UncaughtStreamErrorsEndTheProcessWithTheirMessage) {
  files_.Put("one.bin", "x");
  const String path = files_.PathOf("one.bin");
  EXPECT_EXIT(WithoutCatch([&] {
                auto stream = OpenReadStream(path);
                stream->ReadByte();
                stream->ReadByte();
              }),
              ::testing::ExitedWithCode(255), "^Error reading from stream\n$");
  EXPECT_EXIT(WithoutCatch([] {
                auto stream = OpenWriteStream(u"/dev/full");
                stream->WriteByte(1);
                // Close flushes the buffered byte to /dev/full, and that flush fails.
                stream->Close();
              }),
              ::testing::ExitedWithCode(255), "^Error writing to stream\n$");
}

// /dev/full accepts the open and fails every write with "no space left".
TEST(StreamWrite, FailedWritesRaiseTheWriteErrorWhetherBufferedOrNot) {
  std::vector<char> block(1 << 16, 'x');
  auto large = OpenWriteStream(u"/dev/full");
  ASSERT_TRUE(large);
  // All 65536 bytes go in a single WriteBytes call.
  EXPECT_THROW(large->WriteBytes(block.data(), static_cast<int>(block.size())),
               TStreamWriteException);

  auto flushed = OpenWriteStream(u"/dev/full");
  flushed->WriteByte(1);  // sits in the C buffer
  EXPECT_THROW(flushed->Flush(), TStreamWriteException);

  auto closed = OpenWriteStream(u"/dev/full");
  closed->WriteInt(7);
  EXPECT_THROW(closed->Close(), TStreamWriteException);
  // The cast to TCStream exposes the C handle so the test can check it.
  EXPECT_EQ(static_cast<TCStream&>(*closed)._cstream, nullptr) << "the handle is closed anyway";
}

TEST_F(StreamFiles, OpenModes) {
  files_.Put("old.bin", "abcdef");
  EXPECT_FALSE(OpenFileStream(files_.PathOf("missing.bin"), 1, 1))
      << "update needs an existing file";
  EXPECT_FALSE(OpenReadStream(files_.PathOf("missing.bin")));
  EXPECT_FALSE(OpenReadStream(FromUtf8(files_.dir()))) << "a directory is no file";
  EXPECT_FALSE(OpenReadStream(u"mem::" + files_.PathOf("old.bin"))) << "no stream protocol exists";

  auto update = OpenFileStream(files_.PathOf("old.bin"), 1, 1);
  ASSERT_TRUE(update);
  EXPECT_EQ(static_cast<TCStream&>(*update)._mode, TCStream::MODE_READ | TCStream::MODE_WRITE);
  EXPECT_EQ(update->ReadByte(), 'a');
  update->WriteByte('B');  // a write straight after a read lands at the position reached
  EXPECT_EQ(update->ReadByte(), 'c');
  update->Seek(5);
  update->WriteString(u"FG");
  // Writing "FG" at offset 5 overwrites 'f' and grows the six-byte file to 7 bytes.
  EXPECT_EQ(update->Size(), 7);
  update->Close();
  EXPECT_EQ(files_.Bytes("old.bin"), "aBcdeFG");

  // OpenWriteStream truncates the existing file, so Size starts at 0.
  auto write = OpenWriteStream(files_.PathOf("old.bin"));
  ASSERT_TRUE(write);
  EXPECT_EQ(static_cast<TCStream&>(*write)._mode, TCStream::MODE_WRITE);
  EXPECT_EQ(write->Size(), 0);
  write->Close();
  EXPECT_EQ(files_.Bytes("old.bin"), "") << "opening for writing empties the file";
}

TEST_F(StreamFiles, BackslashesBecomeSlashes) {
  mkdir(files_.Native("sub").c_str(), 0755);
  files_.Put("sub/f.txt", "hi");
  // The separators around "sub" become backslashes, and the open must still find the file.
  String path = Replace(files_.PathOf("sub/f.txt"), u"/sub/", u"\\sub\\");
  auto stream = OpenReadStream(path);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->ReadString(2), u"hi");
}

// Counts the entries of /proc/self/fd. The count includes the directory's own descriptor and dot
// entries, but both calls include them equally, so only the difference between calls matters.
int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}

TEST_F(StreamFiles, StreamDroppedByAnExceptionClosesItsFile) {
  files_.Put("short.bin", "x");
  int before = OpenDescriptors();
  try {
    auto stream = OpenReadStream(files_.PathOf("short.bin"));
    // ReadInt needs 4 bytes while only 1 exists, so it throws, and `stream` is destroyed during
    // unwinding.
    stream->ReadInt();
  } catch (const TStreamReadException&) {
  }
  // An equal count shows the file descriptor was released.
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
