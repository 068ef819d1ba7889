// MirrorPageAtkUtil: what a toolkit gives ATK, given by the program since it has no GTK: the root
// of its accessible objects, the toolkit's name and version, the global event listeners (hooks on
// the objects' signals, through which the AT-SPI bridge hears every change) and the key
// snoopers (through which a screen reader hears the keys first).
#pragma once

#include <atk/atk.h>

// Makes `root` (the application object) ATK's root and puts the program's functions into
// ATK's util class. Called once, before the AT-SPI bridge starts.
void InstallAtkToolkit(AtkObject* root);

// Hands a key event to the key snoopers in the order they came; true when one of them kept it.
bool SnoopKey(AtkKeyEventStruct& event);
