/*
 * Reads windows of the X server into RGBA pixmaps. Each public function opens its own short-lived
 * connection through XConnection and locates a window. Grab then copies that window's image pixel
 * by pixel through the visual's channel masks. FindByTitle walks the window tree recursively with
 * TitleOf. The graphics variant asks SDL for the X window and syncs the program's own connection
 * before grabbing through a separate one.
 */
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/pixmap/TPixmap.h"

namespace {

// A failed X request (a window gone between finding and grabbing) must not end the test
// process, which Xlib's default handler would do.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Holds one connection for a capture and installs IgnoreXError for its lifetime, restoring the
// previous handler after closing; the handler is process-wide, so it also covers other connections
// meanwhile.
class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) { previous_ = XSetErrorHandler(IgnoreXError); }
  ~XConnection() {
    if (display_) XCloseDisplay(display_);
    XSetErrorHandler(previous_);
  }
  Display* get() const { return display_; }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

// Counts trailing zero bits; a zero mask gives 0.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

// One colour channel scaled to 8 bits, whatever the visual's channel width.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  // For a 5-bit red mask 0xF800 the shift is 11 and max is 31, so a raw 16 becomes 16 × 255 / 31 =
  // 131 and a raw 31 becomes 255.
  const unsigned long max = mask >> ShiftOf(mask);
  return static_cast<uint32_t>(((pixel & mask) >> ShiftOf(mask)) * 255 / max);
}

std::shared_ptr<TPixmap> Grab(Display* display, Window window) {
  XWindowAttributes attributes;
  // Only a viewable window is grabbed; XGetImage of an unviewable one fails.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return nullptr;
  }
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return nullptr;
  std::shared_ptr<TPixmap> pixmap =
      TPixmap::Create(attributes.width, attributes.height, FORMAT_RGBA8888);
  // When TPixmap::Create gives null the loop never runs, and null is returned after the image is
  // freed.
  for (int y = 0; pixmap && y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixmap->WritePixel(x, y,
                         0xFF000000u | Channel(pixel, image->red_mask) << 16 |
                             Channel(pixel, image->green_mask) << 8 |
                             Channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return pixmap;
}

std::string TitleOf(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netname = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  // Reads up to 1024 32-bit units of _NET_WM_NAME as UTF8_STRING; an empty or missing value falls
  // back to WM_NAME through XFetchName.
  if (XGetWindowProperty(display, window, netname, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Depth-first search of the window tree for a mapped window with the title.
Window FindByTitle(Display* display, Window top, const std::string& title) {
  XWindowAttributes attributes;
  // A window is tested before its children, so a matching parent wins over a matching child;
  // children are searched in XQueryTree's stacking order, bottom first.
  if (TitleOf(display, top) == title && XGetWindowAttributes(display, top, &attributes) &&
      attributes.map_state == IsViewable) {
    return top;
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, top, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    found = FindByTitle(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

std::shared_ptr<TPixmap> CaptureWindow(unsigned long window) {
  XConnection x;
  if (!x.get()) return nullptr;
  return Grab(x.get(), window);
}

std::shared_ptr<TPixmap> CaptureWindowByTitle(const std::string& title) {
  XConnection x;
  if (!x.get()) return nullptr;
  Window window = FindByTitle(x.get(), DefaultRootWindow(x.get()), title);
  return window ? Grab(x.get(), window) : nullptr;
}

std::shared_ptr<TPixmap> CaptureRootWindow() {
  XConnection x;
  if (!x.get()) return nullptr;
  return Grab(x.get(), DefaultRootWindow(x.get()));
}

std::shared_ptr<TPixmap> CaptureCurrentGraphicsWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL_GetWindowWMInfo needs info.version filled in by SDL_VERSION; a window that is not X11
  // gives null.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  // Presenting went through the program's own connection: let the server take it all in first.
  XSync(info.info.x11.display, False);
  return CaptureWindow(info.info.x11.window);
}
