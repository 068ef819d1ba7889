// MirrorPage: the bridge from AssistiveMirror to whatever shows the controls outside the
// program: the web page's document in a browser (web/MirrorPageWeb.cpp), the accessibility bus
// (AT-SPI, through ATK) on Linux and other Unix desktops (posix/MirrorPageAtk.cpp), UI Automation
// on Windows (win32/MirrorPageUia.cpp).
#pragma once

#include <vector>

#include "platform/input/AssistiveMirror.h"

struct SDL_KeyboardEvent;

void ShowControlsInPage(int generation, const std::vector<MirroredControl>& controls);
void ShowFocusInPage(int index);
// A request the player made in the page since the last call; false when none.
bool TakePageRequest(MirrorRequest& request);

// A key press or release, given to the assistive technology before the program: a screen
// reader hears every key (its key echo) and keeps its own commands. True when it kept the key:
// the program must not see it. Where nothing listens, always false.
bool PageTakesKey(const SDL_KeyboardEvent& key);
// Answers what the assistive technology asked meanwhile, without waiting; called whenever the
// program reads its events. The rest of the frame's idle time is served by the bridge's own
// sleep (platform/time/SleepHook.h), where it has one.
void ServePage();
