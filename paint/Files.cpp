/*
 * Writes and reads drawings in the kind named by the path's extension. WriteDrawing sends pictures
 * through the engine's PNG export to a temporary name that then replaces the target. It encodes
 * every other kind into bytes with EncodeDrawing and writes them with WriteFileAtomically. Both
 * ways end with KeepFiles. ReadDrawing passes .xp bytes to the interchange decoder and loads any
 * other name with the engine's loader, then rejects grids with no cells or more than kMaxCanvas
 * each way.
 */
#include "Files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "Document.h"
#include "Interchange.h"

namespace {

// In a browser, written files reach the page's store only when asked.
bool KeepFiles(String& error) {
  std::string reason;
  if (KeepWrittenFiles(reason)) return true;
  error = FromUtf8(reason);
  return false;
}

bool EndsWith(const String& text, const String& end) {
  // Only the tail is lowered, so the extensions passed must be lowercase: "Cat.PNG" matches
  // ".png".
  return text.size() >= end.size() && ToLower(text.substr(text.size() - end.size())) == end;
}

// The engine's export writes the picture itself; it goes to the temporary name first.
bool WritePicture(const std::shared_ptr<tilemap>& grid, const String& path, String& error) {
  // The temporary file sits beside the target: "cat.png.tmp" for "cat.png".
  const String temp = path + u".tmp";
  const std::string target = ToUtf8(NormalisePath(path)), native = ToUtf8(NormalisePath(temp));
  if (!grid->ExportPNG(temp, 9) || PathKind(temp) != 1) {
    RemoveReplacement(native);
    error = temp + u": the picture could not be written";
    return false;
  }
  // A failed move reports errno's text and removes the temporary file.
  if (!MoveReplacementOverTarget(native, target)) {
    error = path + u": " + FromUtf8(std::strerror(errno));
    RemoveReplacement(native);
    return false;
  }
  return true;
}

bool EncodeDrawing(const std::shared_ptr<tilemap>& grid, FileKind kind, std::vector<uint8_t>& bytes,
                   String& error) {
  // The two interchange kinds encode through their own functions; the rest are the engine's
  // cell-map layouts.
  if (kind == FileKind::kXp) return EncodeXpFile(*grid, bytes, error);
  if (kind == FileKind::kText) return EncodeTextFile(*grid, bytes, error);
  auto bank = TBankStream::Create();
  if (kind == FileKind::kPlain)
    grid->WritePlain(*bank);
  else
    grid->WriteRLE(*bank);
  bytes = bank->Bytes();
  return true;
}

}  // namespace

FileKind KindOfPath(const String& path) {
  // .vxtr is not tested: it falls through, with any other name, to the run-length layout.
  if (EndsWith(path, u".vxtm")) return FileKind::kPlain;
  if (EndsWith(path, u".png")) return FileKind::kPng;
  if (EndsWith(path, u".xp")) return FileKind::kXp;
  if (EndsWith(path, u".txt")) return FileKind::kText;
  return FileKind::kRunLength;
}

bool Openable(FileKind kind) {
  return kind != FileKind::kPng && kind != FileKind::kText;
}

bool WriteDrawing(const std::shared_ptr<tilemap>& grid, const String& path, String& error) {
  const FileKind kind = KindOfPath(path);
  if (kind == FileKind::kPng) return WritePicture(grid, path, error) && KeepFiles(error);
  std::vector<uint8_t> bytes;
  if (!EncodeDrawing(grid, kind, bytes, error)) return false;
  std::string failure;
  if (!WriteFileAtomically(ToUtf8(NormalisePath(path)), bytes, failure)) {
    error = FromUtf8(failure);
    return false;
  }
  return KeepFiles(error);
}

bool ReadFileBytes(const String& path, std::vector<uint8_t>& bytes, String& error) {
  auto stream = OpenReadStream(path);
  if (!stream) {
    error = u"The file cannot be opened.";
    return false;
  }
  // A short read shrinks the bytes to what was read, and a read giving 0 or less leaves them
  // empty.
  bytes.resize(static_cast<size_t>(stream->Size()));
  const int got = bytes.empty() ? 0 : stream->Read(bytes.data(), static_cast<int>(bytes.size()));
  stream->Close();
  bytes.resize(static_cast<size_t>(got > 0 ? got : 0));
  return true;
}

std::shared_ptr<tilemap> ReadDrawing(const String& path, String& error) {
  std::shared_ptr<tilemap> grid;
  if (KindOfPath(path) == FileKind::kXp) {
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(path, bytes, error)) grid = DecodeXpFile(bytes, error);
  } else {
    grid = tilemap::Load(path, error, kMaxCanvas, kMaxCanvas);
  }
  // These size checks also cover .xp, which is decoded without the limits given to the engine's
  // loader.
  if (grid && (grid->tmapw < 1 || grid->tmaph < 1)) {
    error = u"The file holds a grid without cells.";
    return nullptr;
  }
  if (grid && (grid->tmapw > kMaxCanvas || grid->tmaph > kMaxCanvas)) {
    error = u"The file holds a grid larger than 1024 x 1024 cells.";
    return nullptr;
  }
  return grid;
}
