// SdlVideo: SDL's video subsystem started the one way, wherever the platform needs it.
#pragma once

// SDL_InitSubSystem(SDL_INIT_VIDEO), with what must be asked before video starts for the first
// time: on Windows the program declares itself aware of each monitor's DPI, so that with display
// scaling its windows get real pixels instead of a smaller picture stretched over them, and the
// desktop is measured in pixels too. 0 on success, as SDL.
int InitSdlVideo();
