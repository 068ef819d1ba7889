// TCStream: a file stream on C stdio. `_pos` and `_size` track the offset and the file size
// (32-bit); `_mode` says which directions are open. The file handle is closed by Close or,
// failing that, by the destructor, so no handle leaks when an exception unwinds past it.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/core/String.h"
#include "platform/streams/TStream.h"

class TCStream : public TStream {
 public:
  enum : int { MODE_READ = 1, MODE_WRITE = 2 };

  int _pos = 0;
  int _size = 0;
  std::FILE* _cstream = nullptr;
  int _mode = 0;

  // Takes over an open C stream (null when `cstream` is null).
  static std::shared_ptr<TCStream> CreateWithCStream(std::FILE* cstream, int mode);
  ~TCStream() override;

  int Pos() override { return _pos; }
  int Size() override { return _size; }
  int Seek(int offset) override;
  // Flush and Close raise the write error when buffered bytes cannot reach the file, so a
  // full disk is never reported as a successful save.
  void Flush() override;
  void Close() override;
  int Read(void* buf, int count) override;
  int Write(const void* buf, int count) override;

 private:
  // C stdio needs a seek between a read and a following write (and back) on one handle.
  enum class LastOp { kNone, kRead, kWrite };
  void SwitchTo(LastOp op);
  LastOp last_op_ = LastOp::kNone;
};

// Opens a file: "r+b" when readable and writeable (the file must exist), "wb" when only
// writeable (created or emptied), "rb" otherwise. "\" in the path becomes "/". A path holding
// "::" names a stream protocol; none is registered, so such paths give null. Null on failure.
std::shared_ptr<TStream> OpenFileStream(const String& path, int readable, int writeable);
std::shared_ptr<TStream> OpenReadStream(const String& path);   // OpenFileStream(path, 1, 0)
std::shared_ptr<TStream> OpenWriteStream(const String& path);  // OpenFileStream(path, 0, 1)
