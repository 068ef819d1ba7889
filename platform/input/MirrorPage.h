// MirrorPage: the bridge from AssistiveMirror to whatever shows the controls outside the
// program: the web page's document in a browser (web/MirrorPageWeb.cpp), UI Automation on
// Windows (win32/MirrorPageUia.cpp), nothing on the other desktops (posix/MirrorPage.cpp).
#pragma once

#include <vector>

#include "platform/input/AssistiveMirror.h"

void ShowControlsInPage(int generation, const std::vector<MirroredControl>& controls);
void ShowFocusInPage(int index);
// A request the player made in the page since the last call; false when none.
bool TakePageRequest(MirrorRequest& request);
