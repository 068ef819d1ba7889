// AssistiveMirror: what the program's named controls are, handed to the system's assistive
// technology, and what a player does to them there. In a browser the page keeps a copy of the
// controls in its document, laid over the canvas where each is drawn, so a screen reader reads
// them and a player can focus and activate them; on a Linux desktop they are accessible objects
// on the accessibility bus (AT-SPI), on Windows UI Automation elements of the window
// (MirrorPage.h says where each system hands them on); a screen reader reads and acts on them
// the same way. Tests may post requests themselves (PostMirrorRequest).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

enum MirrorRole : int { MIRROR_BUTTON = 0, MIRROR_ENTRY = 1, MIRROR_TEXT = 2, MIRROR_DIALOG = 3 };

// One control in the window's drawable pixels, with its name and state.
struct MirroredControl {
  int role = MIRROR_TEXT;
  int x = 0, y = 0, w = 0, h = 0;
  String name;
  bool selected = false;  // an entry the program has picked (a filled selection slot's element)
  bool active = false;    // the one of a group that acts next (the active selection slot)
  bool operator==(const MirroredControl&) const = default;
};

// Replaces the mirrored controls, in reading order. `generation` names this list: requests made
// on it carry it, so a request on a list that has since changed can be told apart.
void MirrorControls(int generation, const std::vector<MirroredControl>& controls);
// The control (index into the list) that the program's keyboard focus is on, -1 when none is
// shown; the page moves its own focus there so both stay on the same control.
void MirrorFocus(int index);

enum MirrorRequestKind : int { MIRROR_ACTIVATE = 0, MIRROR_FOCUS = 1 };

struct MirrorRequest {
  int kind = MIRROR_ACTIVATE;
  int generation = 0;
  int index = 0;
};

// The oldest request not yet taken; false when none is waiting.
bool TakeMirrorRequest(MirrorRequest& request);
// Queues a request as the page does when the player focuses or activates a control.
void PostMirrorRequest(const MirrorRequest& request);

// What was mirrored last (for tests and for the systems' bridges).
int MirroredGeneration();
const std::vector<MirroredControl>& MirroredControls();
int MirroredFocus();
