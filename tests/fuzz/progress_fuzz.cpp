// The progress file: the input is the progress file and the game loads it at start-up. A file
// shorter than the catalogue raises the stream read error and changes nothing, the file
// included, after a line that names the file and says what to do; a longer one sets every element's
// `unlocked` to its byte less its mask, `found` to their sum and unlocks the category of every
// element found. Saving again then writes the first byte of the input for every element: nothing is
// lost on the way through.
#include <vector>

#include "game/GameState.h"
#include "game/Progress.h"
#include "game/ProgressPath.h"
#include "game/catalogue.h"
#include "platform/streams/TStream.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Snapshot {
  std::vector<int> elements, categories;
  int found = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s;
  for (const auto& e : elements) s.elements.push_back(e->unlocked);
  for (const auto& c : categories) s.categories.push_back(c->unlocked);
  s.found = game.found;
  return s;
}

// The catalogue as built: built once (building it is most of the cost of an input), then put
// back before every input. Loading changes only the `unlocked` fields and `game.found`.
const Snapshot& Built() {
  static const Snapshot built = [] {
    BuildCatalogue();
    game.found = 4;
    return Take();
  }();
  return built;
}

void Restore(const Snapshot& s) {
  size_t k = 0;
  for (const auto& e : elements) e->unlocked = s.elements[k++];
  k = 0;
  for (const auto& c : categories) c->unlocked = s.categories[k++];
  game.found = s.found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(data, data + size);
  const String path = WriteScratchFile("save.dat", data, size);
  SetProgressPath(path);
  const Snapshot& built = Built();
  Restore(built);
  const size_t count = built.elements.size();

  bool readError = false;
  RecordedErrorLines().clear();
  try {
    LoadOrCreateProgress();
  } catch (const TStreamReadException&) {
    readError = true;
  }
  FuzzCheck(ReadWholeFile(ScratchPath("save.dat")) == file, "loading never touches the file");
  FuzzCheck(readError == (size < count), "the read error comes exactly for a short file");
  if (readError) {
    FuzzCheck(Take() == built, "a short file changes nothing");
    // The advice before the error names the file, its size and the way out.
    const String advice = u"The progress file " + path + u" holds " +
                          IntToString(static_cast<int32_t>(size)) + u" bytes, fewer than the " +
                          IntToString(static_cast<int32_t>(count)) + u" the game needs.";
    const auto& lines = RecordedErrorLines();
    FuzzCheck(lines.size() == 1 && lines[0].compare(0, advice.size(), advice) == 0 &&
                  lines[0].find(u"Delete it") != String::npos,
              "a short file is named, with its size and what to do, before the read error");
    return 0;
  }
  FuzzCheck(RecordedErrorLines().empty(), "a file long enough loads without a word");

  Snapshot expected = built;
  expected.found = 0;
  size_t k = 0;
  for (const auto& e : elements) {
    const int counter = 40 + static_cast<int>(k) + 1;
    const int value = file[k] - (counter % 59 + counter % 4);
    expected.elements[k++] = value;
    expected.found += value;
    if (value == 0) continue;
    size_t c = 0;
    for (const auto& category : categories) {
      if (category.get() == e->parent) expected.categories[c] = 1;
      ++c;
    }
  }
  FuzzCheck(Take() == expected, "every element, category and the found count as decoded");

  String error;
  FuzzCheck(WriteProgress(error), "the progress saves again: " + ToUtf8(error));
  const Bytes saved = ReadWholeFile(ScratchPath("save.dat"));
  FuzzCheck(saved == Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(count)),
            "saving again writes the bytes loaded, one per element");
  return 0;
}
