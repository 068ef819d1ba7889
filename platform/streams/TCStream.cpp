/*
 * Wraps C stdio files in TCStream. OpenFileStream picks the fopen mode, OpenCStream opens through
 * OpenNativeFile and refuses directories and files too large for int offsets, and
 * CreateWithCStream records the starting offset and size. Reads and writes update _pos and _size
 * themselves instead of asking stdio, and SwitchTo seeks to _pos whenever the direction changes,
 * as stdio requires on an update stream.
 */
#include "platform/streams/TCStream.h"

#include <sys/stat.h>

#include <climits>
#include <string>

#include "platform/files/NativeFile.h"

namespace {

// Opens the C stream for a file path; null when it cannot be opened or is not a stream of
// bytes we can address with 32-bit offsets (a directory, a file of 2 GiB or more).
std::FILE* OpenCStream(const String& path, const char* mode) {
  std::string native = ToUtf8(Replace(path, u"\\", u"/"));
  std::FILE* file = OpenNativeFile(native, mode);
  if (!file) return nullptr;
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode) || status.st_size > INT_MAX) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// Size of an open C stream; the offset is left where it was.
int CStreamSize(std::FILE* file) {
  long here = std::ftell(file);
  // An unreadable offset or a failed seek reports size 0 instead of an error.
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  // An empty file and an end beyond INT_MAX both give 0.
  return end > 0 && end <= INT_MAX ? static_cast<int>(end) : 0;
}

}  // namespace

std::shared_ptr<TCStream> TCStream::CreateWithCStream(std::FILE* cstream, int mode) {
  if (!cstream) return nullptr;
  auto stream = std::make_shared<TCStream>();
  stream->_cstream = cstream;
  stream->_mode = mode;
  long pos = std::ftell(cstream);
  // A failed ftell (-1) is taken as offset 0.
  stream->_pos = pos > 0 && pos <= INT_MAX ? static_cast<int>(pos) : 0;
  stream->_size = CStreamSize(cstream);
  return stream;
}

TCStream::~TCStream() {
  if (_cstream) std::fclose(_cstream);
}

int TCStream::Seek(int offset) {
  if (!_cstream) return -1;
  // A negative offset or failed seek leaves _pos as it was.
  if (offset >= 0 && std::fseek(_cstream, offset, SEEK_SET) == 0) {
    long pos = std::ftell(_cstream);
    if (pos >= 0 && pos <= INT_MAX) _pos = static_cast<int>(pos);
  }
  last_op_ = LastOp::kNone;
  return _pos;
}

void TCStream::Flush() {
  if (_cstream && std::fflush(_cstream) != 0) throw TStreamWriteException();
}

void TCStream::Close() {
  if (!_cstream) return;
  // Both flush and close are tried and the handle is dropped before throwing, so the destructor
  // never closes it again.
  bool flushed = std::fflush(_cstream) == 0;
  bool closed = std::fclose(_cstream) == 0;
  _cstream = nullptr;
  _pos = _size = 0;
  if (!flushed || !closed) throw TStreamWriteException();
}

void TCStream::SwitchTo(LastOp op) {
  // Seeking to _pos, where the stream already is, changes only the direction stdio expects.
  if (last_op_ != LastOp::kNone && last_op_ != op) std::fseek(_cstream, _pos, SEEK_SET);
  last_op_ = op;
}

int TCStream::Read(void* buf, int count) {
  if (!_cstream || !(_mode & MODE_READ) || count <= 0) return 0;
  SwitchTo(LastOp::kRead);
  size_t n = std::fread(buf, 1, static_cast<size_t>(count), _cstream);
  // A short read advances _pos by the bytes actually read, and the caller sees that short count.
  _pos += static_cast<int>(n);
  return static_cast<int>(n);
}

int TCStream::Write(const void* buf, int count) {
  if (!_cstream || !(_mode & MODE_WRITE) || count <= 0) return 0;
  SwitchTo(LastOp::kWrite);
  size_t n = std::fwrite(buf, 1, static_cast<size_t>(count), _cstream);
  _pos += static_cast<int>(n);
  // Writing past the end grows the tracked size; overwriting inside the file leaves it.
  if (_pos > _size) _size = _pos;
  return static_cast<int>(n);
}

std::shared_ptr<TStream> OpenFileStream(const String& path, int readable, int writeable) {
  // "proto::rest" asks a stream factory registered for "proto"; there are none.
  if (Instr(path, u"::") > 0) return nullptr;
  const char* mode = "rb";
  int stream_mode = TCStream::MODE_READ;
  if (readable && writeable) {
    mode = "r+b";
    stream_mode = TCStream::MODE_READ | TCStream::MODE_WRITE;
  } else if (writeable) {
    mode = "wb";
    stream_mode = TCStream::MODE_WRITE;
  }
  return TCStream::CreateWithCStream(OpenCStream(path, mode), stream_mode);
}

std::shared_ptr<TStream> OpenReadStream(const String& path) {
  return OpenFileStream(path, 1, 0);
}

std::shared_ptr<TStream> OpenWriteStream(const String& path) {
  return OpenFileStream(path, 0, 1);
}
