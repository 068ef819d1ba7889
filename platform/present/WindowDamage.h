// WindowDamage: notices window-system events after which a window may no longer show what was
// last presented to it (exposure, size, focus, visibility and the like: every window event, to
// be safe), so the next frame is presented even when it did not change.
#pragma once

// Starts watching the events; again after the event services were restarted. Needs SDL video.
void WatchWindowDamage();
// Whether any window event was taken in (by input polling) since the last call; true the first
// time.
bool TakeWindowDamage();
