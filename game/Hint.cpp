/*
 * Finds the first catalogue element not yet found whose two ingredients are both found, and
 * phrases a hint about it. NextHint keeps a step counter per target and restarts it whenever the
 * target changes.
 */
#include "game/Hint.h"

#include <algorithm>

namespace {

// Steps past 3 stay at 3, so repeated requests repeat the exact pairing.
constexpr int kLastStep = 3;

bool Found(const std::shared_ptr<ele>& e) {
  // A null ingredient counts as not found, so a basic element, which has no ingredients, never
  // becomes a hint target.
  return e && e->unlocked != 0;
}

bool AllFound(const List<std::shared_ptr<ele>>& catalogue) {
  return std::all_of(catalogue.begin(), catalogue.end(), Found);
}

}  // namespace

std::shared_ptr<ele> HintTarget(const List<std::shared_ptr<ele>>& catalogue) {
  for (const auto& e : catalogue) {
    if (!Found(e) && Found(e->req1) && Found(e->req2)) return e;
  }
  return nullptr;
}

String HintText(const ele& target, int step) {
  const ele& a = *target.req1;
  if (step <= 1) {
    const String category = a.parent ? a.parent->name : String();
    return u"Something new can be made from an element of " + category + u".";
  }
  if (step == 2) return u"Try " + a.name + u" with something.";
  return u"Try " + a.name + u" with " + target.req2->name + u".";
}

String NextHint(HintState& state, const List<std::shared_ptr<ele>>& catalogue) {
  std::shared_ptr<ele> target = HintTarget(catalogue);
  // Any new target, including none, resets the step, so the next line makes it 1.
  if (target != state.target) {
    state.target = target;
    state.step = 0;
  }
  state.step = std::min(state.step + 1, kLastStep);
  if (target) return HintText(*target, state.step);
  // Elements are left but none is made of two found ones: only a progress file that lost basic
  // elements comes to this.
  if (AllFound(catalogue)) return u"You have found every element.";
  return u"Nothing new can be made from the elements found.";
}
