// Help: the list of keys on F1, in a window of the engine's gadgets over the painter's screen.
#pragma once

#include <functional>

// Shows the help until F1, Escape, Enter or a click; `background` draws the painter beneath.
void ShowHelp(const std::function<void()>& background);
