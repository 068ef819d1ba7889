/*
 * Builds TStream's exact-length and typed operations on the virtual Read and Write. ReadBytes and
 * WriteBytes loop until every byte has moved and throw when a transfer stalls. Every number reader
 * and writer goes through them in little-endian order, so a short file raises TStreamReadException
 * instead of yielding partial values. Text is one byte per character (Latin-1), and written lines
 * end with CR LF.
 */
#include "platform/streams/TStream.h"

#include <cstring>

namespace {

// Unsigned little-endian value of `size` bytes.
uint64_t ReadLittleEndian(TStream& stream, int size) {
  uint8_t bytes[8];
  stream.ReadBytes(bytes, size);
  uint64_t value = 0;
  // Bytes combine from last to first: for bytes 0x34 0x12 the value becomes 0x12, then 0x1234.
  // `size` must be 8 or less.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

void WriteLittleEndian(TStream& stream, uint64_t value, int size) {
  uint8_t bytes[8];
  // Byte i holds bits 8i to 8i+7, low byte first; higher bits are dropped, so WriteShort(0x12345)
  // writes 0x45 0x23.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  stream.WriteBytes(bytes, size);
}

}  // namespace

int TStream::Eof() {
  return Pos() == Size() ? 1 : 0;
}

void TStream::ReadBytes(void* buf, int count) {
  auto* bytes = static_cast<uint8_t*>(buf);
  while (count > 0) {
    int n = Read(bytes, count);
    // A zero or negative result from Read is taken as the end of data, so the loop cannot spin on
    // a stalled stream.
    if (n <= 0) throw TStreamReadException();
    bytes += n;
    count -= n;
  }
}

void TStream::WriteBytes(const void* buf, int count) {
  auto* bytes = static_cast<const uint8_t*>(buf);
  while (count > 0) {
    int n = Write(bytes, count);
    if (n <= 0) throw TStreamWriteException();
    bytes += n;
    count -= n;
  }
}

void TStream::SkipBytes(int count) {
  uint8_t scratch[4096];
  while (count > 0) {
    int n = count < static_cast<int>(sizeof scratch) ? count : static_cast<int>(sizeof scratch);
    ReadBytes(scratch, n);
    count -= n;
  }
}

int TStream::ReadByte() {
  // ReadByte and ReadShort give unsigned values (0..255, 0..65535); ReadInt and ReadLong
  // reinterpret the bits as signed.
  return static_cast<int>(ReadLittleEndian(*this, 1));
}
void TStream::WriteByte(int value) {
  WriteLittleEndian(*this, static_cast<uint32_t>(value), 1);
}

int TStream::ReadShort() {
  return static_cast<int>(ReadLittleEndian(*this, 2));
}
void TStream::WriteShort(int value) {
  WriteLittleEndian(*this, static_cast<uint32_t>(value), 2);
}

int32_t TStream::ReadInt() {
  return static_cast<int32_t>(ReadLittleEndian(*this, 4));
}
void TStream::WriteInt(int32_t value) {
  WriteLittleEndian(*this, static_cast<uint32_t>(value), 4);
}

int64_t TStream::ReadLong() {
  return static_cast<int64_t>(ReadLittleEndian(*this, 8));
}
void TStream::WriteLong(int64_t value) {
  WriteLittleEndian(*this, static_cast<uint64_t>(value), 8);
}

float TStream::ReadFloat() {
  uint32_t bits = static_cast<uint32_t>(ReadLittleEndian(*this, 4));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TStream::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteLittleEndian(*this, bits, 4);
}

double TStream::ReadDouble() {
  uint64_t bits = ReadLittleEndian(*this, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TStream::WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteLittleEndian(*this, bits, 8);
}

String TStream::ReadLine() {
  String line;
  uint8_t byte;
  // Stops at LF, NUL or the end of data, none of which is an error here. CR is dropped anywhere in
  // the line, so LF and CR LF endings read alike.
  while (Read(&byte, 1) == 1 && byte != 0 && byte != 10) {
    if (byte != 13) line.push_back(byte);
  }
  return line;
}

void TStream::WriteLine(const String& line) {
  WriteString(line);
  static const uint8_t kLineEnd[2] = {13, 10};
  WriteBytes(kLineEnd, 2);
}

String TStream::ReadString(int length) {
  // Read in pieces so that a length taken from a damaged file cannot reserve memory the
  // data does not hold: the read error comes first.
  String text;
  char piece[4096];
  while (length > 0) {
    int n = length < static_cast<int>(sizeof piece) ? length : static_cast<int>(sizeof piece);
    ReadBytes(piece, n);
    text += FromLatin1(std::string_view(piece, static_cast<size_t>(n)));
    length -= n;
  }
  return text;
}

void TStream::WriteString(const String& text) {
  // No length is written, so ReadString needs the length from elsewhere.
  std::string bytes = ToLatin1(text);
  WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
}
