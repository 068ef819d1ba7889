// Hint: help for a stuck player, in steps from vague to exact. The target is the element lowest
// in the catalogue that is not found and whose two ingredients are both found; A is its first
// ingredient and B the other. Each request goes one step further on the same target:
//   1. "Something new can be made from an element of CATEGORY." (A's category)
//   2. "Try A with something."
//   3. "Try A with B."
// and later requests repeat step 3. Once the target is found, by the hint or otherwise, the
// next request starts at step 1 on the next target. The state lives in memory only: hints are
// never saved.
#pragma once

#include <memory>

#include "game/catalogue.h"
#include "platform/String.h"

// The element the last hint was about and how far it went (1 to 3); none and 0 before any.
struct HintState {
  std::shared_ptr<ele> target;
  int step = 0;
};

// The hint's target among `catalogue` (elements in creation order) as found now, or none when
// no element is both undiscovered and made of two found ones.
std::shared_ptr<ele> HintTarget(const List<std::shared_ptr<ele>>& catalogue);

// The text of step 1, 2 or 3 (a higher step gives step 3) for `target`.
String HintText(const ele& target, int step);

// The next hint for `catalogue` as found now, moving `state` on: one step further on the same
// target, or step 1 on a new one. With every element found: "You have found every element."
String NextHint(HintState& state, const List<std::shared_ptr<ele>>& catalogue);
