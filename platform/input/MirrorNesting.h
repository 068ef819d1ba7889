// MirrorNesting: how the flat list of mirrored controls nests for a tree of accessible objects.
// A dialog holds the controls drawn inside it that follow it in the list (its text and its
// buttons); every other control stands directly in the window. A modal dialog (a message) is a
// dialog the program marks active.
#pragma once

#include <vector>

#include "platform/input/AssistiveMirror.h"

// For each control, the index of the dialog that holds it: the nearest dialog before it whose
// rectangle contains the control's; -1 for a control directly in the window.
std::vector<int> MirrorParents(const std::vector<MirroredControl>& controls);

// The first text that `dialog` holds directly, -1 when it holds none.
int DialogTextIndex(const std::vector<MirroredControl>& controls, const std::vector<int>& parents,
                    int dialog);

bool IsModalDialog(const MirroredControl& control);

// What a dialog is read by: its own name, else its text's.
String DialogName(const std::vector<MirroredControl>& controls, const std::vector<int>& parents,
                  int dialog);
