// PsfFont: a Linux console bitmap font (PSF version 1 or 2, plain or gzip-compressed) with its
// Unicode table, as shipped under /usr/share/consolefonts. Only what the tileset maker needs:
// the glyph size and the glyph bitmap for a Unicode character.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/GlyphBitmap.h"

class PsfFont {
 public:
  int width = 0;
  int height = 0;

  // Null when the file cannot be read, is no PSF font or has no Unicode table.
  static std::optional<PsfFont> Load(const std::string& path);

  bool Has(char32_t ch) const { return glyphOf_.count(ch) != 0; }
  GlyphBitmap Glyph(char32_t ch) const;

 private:
  std::vector<uint8_t> data_;
  size_t glyphOffset_ = 0;
  size_t bytesPerGlyph_ = 0;
  std::unordered_map<char32_t, uint32_t> glyphOf_;  // first glyph listed for each character

  bool ParsePsf1();
  bool ParsePsf2();
  void MapUtf8Table(size_t start, uint32_t glyphCount);
};

namespace psf_detail {

inline uint32_t ReadLE32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at `at`, advancing it; 0xFFFD for a malformed one.
inline char32_t DecodeUtf8(const std::vector<uint8_t>& d, size_t& at) {
  uint8_t lead = d[at++];
  int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (at >= d.size() || (d[at] & 0xC0) != 0x80) return 0xFFFD;
    ch = ch << 6 | (d[at++] & 0x3F);
  }
  return ch;
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  gzFile file = gzopen(path.c_str(), "rb");  // also reads files that are not compressed
  if (!file) return bytes;
  uint8_t buffer[65536];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  if (got < 0) bytes.clear();
  gzclose(file);
  return bytes;
}

}  // namespace psf_detail

inline std::optional<PsfFont> PsfFont::Load(const std::string& path) {
  PsfFont font;
  font.data_ = psf_detail::ReadWholeFile(path);
  const auto& d = font.data_;
  bool ok = false;
  if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    ok = font.ParsePsf2();
  } else if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    ok = font.ParsePsf1();
  }
  if (!ok || font.glyphOf_.empty()) return std::nullopt;
  return font;
}

inline bool PsfFont::ParsePsf2() {
  using psf_detail::ReadLE32;
  uint32_t headerSize = ReadLE32(data_, 8), flags = ReadLE32(data_, 12);
  uint32_t count = ReadLE32(data_, 16), charSize = ReadLE32(data_, 20);
  height = static_cast<int>(ReadLE32(data_, 24));
  width = static_cast<int>(ReadLE32(data_, 28));
  if (width <= 0 || height <= 0 || charSize != static_cast<uint32_t>((width + 7) / 8 * height)) {
    return false;
  }
  glyphOffset_ = headerSize;
  bytesPerGlyph_ = charSize;
  size_t tableStart = headerSize + static_cast<size_t>(count) * charSize;
  if ((flags & 1) == 0 || tableStart > data_.size()) return false;
  MapUtf8Table(tableStart, count);
  return true;
}

// Version 1: 8 pixels wide, 256 or 512 glyphs, a table of 16-bit characters per glyph.
inline bool PsfFont::ParsePsf1() {
  uint8_t mode = data_[2];
  width = 8;
  height = data_[3];
  uint32_t count = (mode & 1) ? 512 : 256;
  glyphOffset_ = 4;
  bytesPerGlyph_ = height;
  size_t at = 4 + static_cast<size_t>(count) * height;
  if ((mode & 6) == 0 || height == 0 || at > data_.size()) return false;
  uint32_t glyph = 0;
  bool inSequence = false;  // characters after 0xFFFE form a combining sequence: skipped
  for (; at + 1 < data_.size() && glyph < count; at += 2) {
    char16_t unit = static_cast<char16_t>(data_[at] | data_[at + 1] << 8);
    if (unit == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (unit == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      glyphOf_.emplace(unit, glyph);
    }
  }
  return true;
}

// Version 2: per glyph, UTF-8 characters, 0xFE before each combining sequence, 0xFF at the end.
inline void PsfFont::MapUtf8Table(size_t at, uint32_t glyphCount) {
  uint32_t glyph = 0;
  bool inSequence = false;
  while (at < data_.size() && glyph < glyphCount) {
    if (data_[at] == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
    } else if (data_[at] == 0xFE) {
      inSequence = true;
      ++at;
    } else {
      char32_t ch = psf_detail::DecodeUtf8(data_, at);
      if (!inSequence) glyphOf_.emplace(ch, glyph);
    }
  }
}

inline GlyphBitmap PsfFont::Glyph(char32_t ch) const {
  GlyphBitmap glyph(width, height);
  auto found = glyphOf_.find(ch);
  if (found == glyphOf_.end()) return glyph;
  size_t rowBytes = (width + 7) / 8;
  size_t base = glyphOffset_ + found->second * bytesPerGlyph_;
  if (base + bytesPerGlyph_ > data_.size()) return glyph;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (data_[base + y * rowBytes + x / 8] & (0x80 >> (x % 8))) glyph.Set(x, y);
    }
  }
  return glyph;
}
