/*
 * Memory stream: reads copy out of the byte vector from pos_, writes overwrite or extend it, and
 * Seek moves only within the current contents.
 */
#include "platform/streams/TBankStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

std::shared_ptr<TBankStream> TBankStream::Create(std::vector<uint8_t> bytes) {
  auto stream = std::make_shared<TBankStream>();
  stream->bytes_ = std::move(bytes);
  return stream;
}

int TBankStream::Seek(int offset) {
  if (offset >= 0 && offset <= Size()) pos_ = offset;
  return pos_;
}

int TBankStream::Read(void* buf, int count) {
  // Example: Size 10, pos_ 8 and count 5 read 2 bytes; a negative count or a position at the end
  // reads 0.
  const int n = std::clamp(Size() - pos_, 0, std::max(count, 0));
  if (n > 0) std::memcpy(buf, bytes_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

// Grows the block as needed; a stream never holds more than a 32-bit count of bytes.
int TBankStream::Write(const void* buf, int count) {
  if (count <= 0) return 0;
  // Caps the write so pos_ never passes INT_MAX; at the cap the write returns 0, which WriteBytes
  // raises as an error.
  const int n = std::min(count, INT_MAX - pos_);
  const size_t end = static_cast<size_t>(pos_) + static_cast<size_t>(n);
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + pos_, buf, static_cast<size_t>(n));
  pos_ += n;
  return n;
}
