// GLHeaders: the OpenGL declarations of the drawing code. Windows' own gl.h stops at OpenGL 1.1
// and drags in windows.h, so there SDL's copy of the headers (with the extension constants, such
// as GL_CLAMP_TO_EDGE) is used; elsewhere the system's gl.h carries them.
#pragma once

#ifdef _WIN32
#include <SDL_opengl.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
