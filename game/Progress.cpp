#include "game/Progress.h"

#include <cstdint>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/ProgressPath.h"
#include "game/catalogue.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/Path.h"
#include "platform/files/PersistentFiles.h"
#include "platform/process/Fatal.h"
#include "platform/streams/TCStream.h"

int savecounter = 0;

namespace {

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
  if (PathKind(ProgressPath()) != 1) {
    String ignored;  // a new game that cannot be saved yet still starts; see the header
    WriteProgress(ignored);
    return;
  }
  std::shared_ptr<TStream> stream = OpenReadStream(ProgressPath());
  if (!stream) return;
  // Reading such a file ends the program with the stream's read error, which names no file:
  // tell the player which file it is and how to get going again before that happens.
  if (stream->Size() < elecount) {
    WriteErrorLine(u"The progress file " + AbsolutePath(ProgressPath()) + u" holds " +
                   IntToString(stream->Size()) + u" bytes, fewer than the " +
                   IntToString(elecount) +
                   u" the game needs. Delete it to start a new game, or restore it from a "
                   u"backup copy.");
  }
  std::vector<int> bytes = ReadProgressBytes(*stream);
  stream->Close();
  ApplyProgressBytes(bytes);
}

bool WriteProgress(String& error) {
  const String path = NormalisePath(ProgressPath());
  std::string failure;
  if (!WriteFileAtomically(ToUtf8(path), EncodeProgress(), failure)) {
    error = FromUtf8(failure);
    return false;
  }
  std::string reason;
  if (!KeepWrittenFiles(reason)) {
    error = path + u": " + FromUtf8(reason);
    return false;
  }
  return true;
  return false;
}

String DiscoveryMessage(const String& resultText, bool saved, const String& error) {
  String message = u"Combination resulted in " + resultText;
  if (saved) return message + u". Your game has been autosaved.";
  return message + u". Your game could not be saved: " + error;
}
