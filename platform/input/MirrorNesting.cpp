/*
 * Builds the nesting of mirrored controls from their order and rectangles: each control's parent
 * is the nearest earlier dialog whose rectangle encloses its own. Dialog lookups then use those
 * parent links to find the first text a dialog holds directly and the name it is read by.
 */
#include "platform/input/MirrorNesting.h"

namespace {

bool Inside(const MirroredControl& c, const MirroredControl& d) {
  return c.x >= d.x && c.y >= d.y && c.x + c.w <= d.x + d.w && c.y + c.h <= d.y + d.h;
}

}  // namespace

std::vector<int> MirrorParents(const std::vector<MirroredControl>& controls) {
  std::vector<int> parents(controls.size(), -1);
  for (size_t i = 0; i < controls.size(); ++i) {
    // Walks back from i-1 to 0. Testing before decrementing stops the loop without d wrapping
    // below zero, and a control is never its own parent.
    for (size_t d = i; d-- > 0;) {
      if (controls[d].role == MIRROR_DIALOG && Inside(controls[i], controls[d])) {
        parents[i] = static_cast<int>(d);
        break;
      }
    }
  }
  return parents;
}

int DialogTextIndex(const std::vector<MirroredControl>& controls, const std::vector<int>& parents,
                    int dialog) {
  for (size_t i = 0; i < controls.size() && i < parents.size(); ++i) {
    if (parents[i] == dialog && controls[i].role == MIRROR_TEXT) return static_cast<int>(i);
  }
  return -1;
}

bool IsModalDialog(const MirroredControl& control) {
  return control.role == MIRROR_DIALOG && control.active;
}

String DialogName(const std::vector<MirroredControl>& controls, const std::vector<int>& parents,
                  int dialog) {
  if (!controls[dialog].name.empty()) return controls[dialog].name;
  const int text = DialogTextIndex(controls, parents, dialog);
  return text >= 0 ? controls[text].name : String();
}
