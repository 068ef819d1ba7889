// TBankStream: a byte stream over a block of memory that grows as it is written. A program
// builds a file's whole contents in memory with the ordinary stream writers (a grid's WriteRLE,
// say) and hands the bytes to an atomic file write, or reads a file that arrived as bytes (a
// browser's upload) with the ordinary readers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/streams/TStream.h"

class TBankStream : public TStream {
 public:
  // An empty stream to write into, or one that reads (and may overwrite) `bytes`.
  static std::shared_ptr<TBankStream> Create(std::vector<uint8_t> bytes = {});

  int Pos() override { return pos_; }
  int Size() override { return static_cast<int>(bytes_.size()); }
  int Seek(int offset) override;  // within 0..Size(); other offsets leave the position
  int Read(void* buf, int count) override;
  int Write(const void* buf, int count) override;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int pos_ = 0;
};
