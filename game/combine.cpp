/*
 * Finds and unlocks the elements a pair makes by scanning the catalogue's elements list, and turns
 * what was found into a sentence.
 */
#include "game/combine.h"

namespace {

// Ingredients are compared as pointers, either way round: Fire with Water and Water with Fire both
// make Steam.
bool MadeOf(const ele& e, const std::shared_ptr<ele>& a, const std::shared_ptr<ele>& b) {
  return (e.req1 == a && e.req2 == b) || (e.req1 == b && e.req2 == a);
}

String Describe(const ele& e) {
  const String category = e.parent ? e.parent->name : String();
  return e.name + u" (" + category + u")";
}

}  // namespace

std::vector<std::shared_ptr<ele>> CombineElements(const std::shared_ptr<ele>& first,
                                                  const std::shared_ptr<ele>& second) {
  std::vector<std::shared_ptr<ele>> results;
  // Basic elements have no ingredients; without this a null argument would match them.
  if (!first || !second) return results;
  for (const auto& e : elements) {
    if (e->unlocked != 0 || !MadeOf(*e, first, second)) continue;
    e->unlocked = 1;
    if (e->parent) e->parent->unlocked = 1;
    results.push_back(e);
  }
  return results;
}

String ResultText(const std::vector<std::shared_ptr<ele>>& results) {
  String text;
  const size_t count = results.size();
  for (size_t k = 0; k < count; ++k) {
    // For three results, k = 1 adds ", " and k = 2 adds ", and "; for two, k = 1 adds " and ".
    if (k > 0) text += count == 2 ? u" and " : (k + 1 == count ? u", and " : u", ");
    text += Describe(*results[k]);
  }
  return text;
}
