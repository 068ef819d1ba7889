/*
 * Keeps an unsaved drawing in a pair of files in the given folder, so it can be offered back at
 * the next start. Follow runs every frame. It notes the time of each new document revision, and
 * once the document has rested kDelay milliseconds writes the path note and then the drawing in
 * the engine's RLE form. Discard removes both files and forgets what was written. Left loads what
 * a previous run left behind.
 */
#include "Recovery.h"

#include <string>
#include <vector>

#include "Document.h"

namespace {

// Only success counts; the failure text is dropped.
bool WriteBytes(const String& path, const std::vector<uint8_t>& bytes) {
  std::string failure;
  return WriteFileAtomically(ToUtf8(NormalisePath(path)), bytes, failure);
}

void KeepQuietly() {
  std::string reason;
  KeepWrittenFiles(reason);
}

}  // namespace

Recovery::Recovery(const String& folder) {
  if (folder.empty()) return;
  drawing_ = folder + u"paint-recovery.vxtr";
  note_ = folder + u"paint-recovery.txt";
}

void Recovery::Follow(const Document& document, int64_t now) {
  if (drawing_.empty()) return;
  if (document.Revision() != seen_revision_) {
    seen_revision_ = document.Revision();
    changed_at_ = now;
  }
  if (!document.Unsaved()) {
    // Once the document is saved, recovery files are removed only if this run wrote them.
    if (written_revision_ != 0) Discard();
    return;
  }
  // With a change at 10000 ms, nothing is written at 11500 and the file is written at 12000 or
  // later. A revision that is already written is never written again.
  if (written_revision_ == seen_revision_ || now - changed_at_ < kDelay) return;
  auto bank = TBankStream::Create();
  document.Canvas()->WriteRLE(*bank);
  const std::string note = ToUtf8(document.Path()) + "\n";
  // The note first: a drawing is only offered with the note that names its file.
  if (WriteBytes(note_, std::vector<uint8_t>(note.begin(), note.end())) &&
      WriteBytes(drawing_, bank->Bytes())) {
    // The revision counts as written only when both files succeed, so a failed write is tried
    // again the next frame.
    written_revision_ = seen_revision_;
    KeepQuietly();
  }
}

void Recovery::Discard() {
  if (drawing_.empty()) return;
  RemoveReplacement(ToUtf8(NormalisePath(drawing_)));
  RemoveReplacement(ToUtf8(NormalisePath(note_)));
  written_revision_ = 0;
  KeepQuietly();
}

std::shared_ptr<tilemap> Recovery::Left(String& path) const {
  if (drawing_.empty() || PathKind(drawing_) != 1) return nullptr;
  String error;
  auto grid = tilemap::Load(drawing_, error, kMaxCanvas, kMaxCanvas);
  if (!grid) return nullptr;
  auto note = OpenReadStream(note_);
  // The note's line is UTF-8 read as Latin-1 bytes; turn it back.
  path = note ? FromUtf8(ToLatin1(note->ReadLine())) : String();
  return grid;
}
