/*
 * Holds the single shared tree state and the helpers that providers call under its lock:
 * navigation over the flat parent-index list, a staleness test by generation, and mapping of
 * drawable pixels to the screen.
 */
#include "platform/input/win32/UiaTree.h"

UiaTreeState& UiaTree() {
  // Built on first use; C++ makes that initialisation thread-safe.
  static UiaTreeState tree;
  return tree;
}

std::unique_lock<std::mutex> LockUiaTree() {
  return std::unique_lock<std::mutex>(UiaTree().mutex);
}

int UiaNavigateFrom(const UiaTreeState& tree, int from, NavigateDirection direction) {
  const int count = static_cast<int>(tree.controls.size());
  const int parent = from >= 0 ? tree.parents[from] : -2;
  switch (direction) {
    case NavigateDirection_Parent:
      return from >= 0 ? parent : -2;
    case NavigateDirection_FirstChild:
      // A control's children follow it in the list. With parents {-1, 0, 0, -1}, FirstChild from
      // -1 gives 0 and LastChild from 0 gives 2.
      for (int i = from + 1; i < count; ++i)
        if (tree.parents[i] == from) return i;
      return -2;
    case NavigateDirection_LastChild:
      for (int i = count - 1; i > from; --i)
        if (tree.parents[i] == from) return i;
      return -2;
    case NavigateDirection_NextSibling:
      if (from < 0) return -2;
      for (int i = from + 1; i < count; ++i)
        if (tree.parents[i] == parent) return i;
      return -2;
    case NavigateDirection_PreviousSibling:
      if (from < 0) return -2;
      for (int i = from - 1; i >= 0; --i)
        if (tree.parents[i] == parent) return i;
      return -2;
  }
  return -2;
}

bool UiaControlExists(const UiaTreeState& tree, int generation, int index) {
  // A changed generation makes an old index stale even when it is still in range.
  return generation == tree.generation && index >= 0 &&
         index < static_cast<int>(tree.controls.size());
}

RECT UiaScreenRect(const UiaTreeState& tree, const MirroredControl& control) {
  RECT client{};
  if (!tree.window || !GetClientRect(tree.window, &client)) return RECT{};
  // Without a known drawable size the drawable is taken to be the client area.
  const double sx = tree.drawablew > 0 ? double(client.right) / tree.drawablew : 1.0;
  const double sy = tree.drawableh > 0 ? double(client.bottom) / tree.drawableh : 1.0;
  POINT topleft{static_cast<LONG>(control.x * sx), static_cast<LONG>(control.y * sy)};
  POINT bottomright{static_cast<LONG>((control.x + control.w) * sx),
                    static_cast<LONG>((control.y + control.h) * sy)};
  ClientToScreen(tree.window, &topleft);
  ClientToScreen(tree.window, &bottomright);
  return RECT{topleft.x, topleft.y, bottomright.x, bottomright.y};
}
