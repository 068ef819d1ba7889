/*
 * Presents regions on X11 through glXCopySubBufferMESA, looked up per display by CopyFor and
 * cached in function-local statics. Each entry point first needs a current GLX context and
 * otherwise gives the cautious answer: false for presenting, true for the size check.
 * WindowHasSize asks the X server for the drawable's geometry only when the drawable or expected
 * size changes, and PresentRegion turns the caller's top-down y into GL's bottom-up rows.
 */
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
  // Same display as last time: the cached answer is reused, a cached null included.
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

bool WindowHasSize(int width, int height) {
  static GLXDrawable asked_drawable = 0;
  static int asked_width = -1, asked_height = -1;
  static bool answer = true;
  if (!glXGetCurrentContext()) return true;
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) return true;
  if (drawable == asked_drawable && width == asked_width && height == asked_height) return answer;
  asked_drawable = drawable;
  asked_width = width;
  asked_height = height;
  Window root = 0;
  int x = 0, y = 0;
  unsigned real_width = 0, real_height = 0, border = 0, depth = 0;
  // A failed XGetGeometry counts as a match, so only a size the server does report and that
  // differs gives false.
  answer =
      !XGetGeometry(display, drawable, &root, &x, &y, &real_width, &real_height, &border, &depth) ||
      (static_cast<int>(real_width) == width && static_cast<int>(real_height) == height);
  return answer;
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
