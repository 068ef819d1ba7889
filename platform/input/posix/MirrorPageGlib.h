// MirrorPageGlib: GLib's default main context (where the AT-SPI bridge hears the accessibility
// bus) served from the program's own loop, on its thread: at once whenever the program reads
// its events, and while it sleeps, by waiting in the context's own poll for the sleep's time.
// A request arriving during a frame's sleep is answered as it arrives.
#pragma once

// Dispatches what is ready now, never waiting.
void ServeMainContextNow();
// Sleeps `ms` milliseconds, dispatching whatever becomes ready meanwhile.
void WaitServingMainContext(int ms);
