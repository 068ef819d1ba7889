// Notice: the blocking message box for warnings the program goes on after.
#pragma once

#include "platform/core/String.h"

// Shows `text` in a modal message box owned by the current window (none before a window is
// open), captioned with that window's title ("" without one), with one OK button that Enter and
// Escape also press; the warning icon when `serious` is not 0, else the information icon.
// Blocks until dismissed; keyboard focus returns to the window afterwards. Where no box can be
// shown (no display), the text goes to standard error instead.
void Notify(const String& text, int serious);
