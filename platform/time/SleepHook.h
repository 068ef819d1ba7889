// SleepHook: the program's sleeps handed to a service that waits in its own event loop instead.
// The input service's bridge to assistive technology (input/posix/MirrorPageAtk.cpp) answers a
// screen reader inside the frame's idle time this way, at once rather than after the sleep,
// without a thread of its own. With no hook a sleep is the system's plain sleep.
#pragma once

// Waits `ms` milliseconds (more than 0), doing the service's work meanwhile.
using SleepHook = void (*)(int ms);

// Sets the hook; null gives the plain sleep back.
void SetSleepHook(SleepHook hook);
SleepHook CurrentSleepHook();
