// VirtualKeys: SDL's physical key positions (scancodes) as Windows virtual-key codes.
// Scancodes name where a key sits, not what it is labelled, so WASD, the arrows and the
// punctuation keys give the same codes on every keyboard layout; letters, digits and
// punctuation get the codes of the key at that place on a US keyboard.
#pragma once

// The key code of `scancode` (an SDL_Scancode value), 0 for keys without one. With NumLock off
// the keypad's digit and decimal keys are the navigation keys printed on them, as on Windows.
int VirtualKeyFromScancode(int scancode, bool numlock);
