#include "platform/present/RegionPresent.h"

#include <GL/glx.h>

#include <cstring>

namespace {

using CopySubBufferFn = void (*)(Display*, GLXDrawable, int, int, int, int);

// The copy entry point for the display of the current context; null without the extension.
// Looked up once per display, as the answer depends only on the display's GLX.
CopySubBufferFn CopyFor(Display* display) {
  static Display* looked_up = nullptr;
  static CopySubBufferFn copy = nullptr;
  if (!display) return nullptr;
  if (display == looked_up) return copy;
  looked_up = display;
  copy = nullptr;
  const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
  if (extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) {
    copy = reinterpret_cast<CopySubBufferFn>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
  }
  return copy;
}

}  // namespace

bool CanPresentRegion() {
  // With no GLX context current (another window system), glXGetCurrentDisplay gives null.
  return glXGetCurrentContext() && CopyFor(glXGetCurrentDisplay());
}

bool PresentRegion(int x, int y, int width, int height, int window_height) {
  if (!glXGetCurrentContext()) return false;
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  const CopySubBufferFn copy = CopyFor(display);
  if (!copy || !drawable) return false;
  if (width > 0 && height > 0)
    copy(display, drawable, x, window_height - y - height, width, height);
  return true;
}
