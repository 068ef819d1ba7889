// TStream: a byte stream. Subclasses give the eight basic operations (Eof .. Write); everything
// else is built on Read and Write here. Fixed-size reads loop until every byte has arrived and
// raise TStreamReadException when the data runs out; writes raise TStreamWriteException when
// nothing more can be written. Multi-byte values are little-endian. Text is Latin-1: a byte
// read becomes the character of the same code, a character written becomes its low 8 bits.
#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "platform/process/Fatal.h"

class TStreamReadException : public TRuntimeError {
 public:
  TStreamReadException() : TRuntimeError(u"Error reading from stream") {}
};

class TStreamWriteException : public TRuntimeError {
 public:
  TStreamWriteException() : TRuntimeError(u"Error writing to stream") {}
};

class TStream {
 public:
  virtual ~TStream() = default;

  // Basic operations. The defaults describe a stream that holds nothing and cannot seek.
  virtual int Eof();  // 1 when Pos() = Size()
  virtual int Pos() { return -1; }
  virtual int Size() { return 0; }
  virtual int Seek(int /*offset*/) { return -1; }  // from the start; gives the new position
  virtual void Flush() {}
  virtual void Close() {}
  virtual int Read(void* /*buf*/, int /*count*/) { return 0; }         // bytes read
  virtual int Write(const void* /*buf*/, int /*count*/) { return 0; }  // bytes written

  void ReadBytes(void* buf, int count);
  void WriteBytes(const void* buf, int count);
  void SkipBytes(int count);
  int ReadByte();  // 0..255
  void WriteByte(int value);
  int ReadShort();  // 0..65535
  void WriteShort(int value);
  int32_t ReadInt();
  void WriteInt(int32_t value);
  int64_t ReadLong();
  void WriteLong(int64_t value);
  float ReadFloat();
  void WriteFloat(float value);
  double ReadDouble();
  void WriteDouble(double value);
  // Reads up to a line feed, a NUL byte or the end of the data (the stopping byte is consumed);
  // carriage returns are dropped. Never raises: at the end of the data it gives "".
  String ReadLine();
  void WriteLine(const String& line);  // the text, then CR LF
  String ReadString(int length);
  void WriteString(const String& text);  // no length, no terminator
};
