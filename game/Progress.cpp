#include "game/Progress.h"

#include <cstdint>
#include <string>
#include <vector>

#include "game/AtomicFileWrite.h"
#include "game/GameState.h"
#include "game/catalogue.h"
#include "platform/Path.h"
#include "platform/PersistentFiles.h"
#include "platform/TCStream.h"

int savecounter = 0;

namespace {

const String kProgressPath = u"data\\save.dat";

// The mask of the element being handled; call after advancing savecounter.
int Mask() {
  return savecounter % 59 + savecounter % 4;
}

// One byte per element, read before anything changes so a short file leaves no partial state.
std::vector<int> ReadProgressBytes(TStream& stream) {
  std::vector<int> bytes;
  bytes.reserve(static_cast<size_t>(elecount > 0 ? elecount : 0));
  for ([[maybe_unused]] auto& element : elements) bytes.push_back(stream.ReadByte());
  return bytes;
}

void ApplyProgressBytes(const std::vector<int>& bytes) {
  savecounter = 40;
  game.found = 0;
  size_t k = 0;
  for (auto& element : elements) {
    ++savecounter;
    element->unlocked = bytes[k++] - Mask();
    game.found += element->unlocked;
    if (element->unlocked != 0 && element->parent) element->parent->unlocked = 1;
  }
}

std::vector<uint8_t> EncodeProgress() {
  std::vector<uint8_t> bytes;
  savecounter = 40;
  for (auto& element : elements) {
    ++savecounter;
    bytes.push_back(static_cast<uint8_t>(element->unlocked + Mask()));
  }
  return bytes;
}

}  // namespace

void LoadOrCreateProgress() {
  if (PathKind(kProgressPath) != 1) {
    String ignored;  // a new game that cannot be saved yet still starts; see the header
    WriteProgress(ignored);
    return;
  }
  std::shared_ptr<TStream> stream = OpenReadStream(kProgressPath);
  if (!stream) return;
  std::vector<int> bytes = ReadProgressBytes(*stream);
  stream->Close();
  ApplyProgressBytes(bytes);
}

bool WriteProgress(String& error) {
  const String path = NormalisePath(kProgressPath);
  std::string reason;
  if (WriteFileAtomically(ToUtf8(path), EncodeProgress(), reason) && KeepWrittenFiles(reason))
    return true;
  error = u"Could not save " + path + u": " + FromUtf8(reason);
  return false;
}

String DiscoveryMessage(const String& resultText, bool saved, const String& error) {
  String message = u"Combination resulted in " + resultText;
  if (saved) return message + u". Your game has been autosaved.";
  return message + u". Your game could not be saved: " + error;
}
