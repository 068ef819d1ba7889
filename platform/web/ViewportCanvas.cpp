#include "platform/web/ViewportCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// The canvas's device pixels: exact from a ResizeObserver where the browser reports the
// device-pixel box (the CSS size times the ratio may fall between two pixels), else rounded.
// A hidden canvas (before the program shows it) counts as the viewport.
// clang-format off
EM_JS(void, gloam_canvas_device_pixels, (int* size), {
  const canvas = Module['canvas'];
  let follow = Module['gloamViewport'];
  if (!follow) {
    follow = Module['gloamViewport'] = {exact: null};
    if (typeof ResizeObserver === 'function') {
      const observer = new ResizeObserver(function (entries) {
        const entry = entries[entries.length - 1];
        const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        follow.exact = box ? {w: box.inlineSize, h: box.blockSize, cssw: entry.contentRect.width,
                              cssh: entry.contentRect.height, ratio: window.devicePixelRatio}
                           : null;
      });
      try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        // Browsers without that box: the rounded size below.
      }
    }
  }
  const rect = canvas.getBoundingClientRect();
  let w = rect.width, h = rect.height;
  if (!(w > 0 && h > 0)) {
    w = window.innerWidth;
    h = window.innerHeight;
  }
  const ratio = window.devicePixelRatio || 1;
  const exact = follow.exact;
  // Only for this size, and only to settle the rounding: under emulated ratios (DevTools) the
  // reported box stays at one pixel per page pixel.
  if (exact && exact.cssw === w && exact.cssh === h && exact.ratio === ratio &&
      Math.abs(exact.w - w * ratio) <= 1 && Math.abs(exact.h - h * ratio) <= 1) {
    HEAP32[size >> 2] = exact.w;
    HEAP32[(size >> 2) + 1] = exact.h;
    return;
  }
  HEAP32[size >> 2] = Math.max(1, Math.round(w * ratio));
  HEAP32[(size >> 2) + 1] = Math.max(1, Math.round(h * ratio));
});

// The largest drawing buffer side the WebGL context can hold; 0 before there is one.
EM_JS(int, gloam_drawing_buffer_limit, (), {
  if (typeof GLctx === 'undefined' || !GLctx) return 0;
  const dims = GLctx.getParameter(GLctx.MAX_VIEWPORT_DIMS);
  return Math.min(dims[0], dims[1], GLctx.getParameter(GLctx.MAX_RENDERBUFFER_SIZE));
});

// Smooth when the browser scales the canvas down, square pixels otherwise.
EM_JS(void, gloam_canvas_rendering, (int smooth), {
  Module['canvas'].style.imageRendering = smooth ? 'auto' : 'pixelated';
});
// clang-format on

namespace {

int rendering = -1;  // the canvas's style now: 1 smooth, 0 pixelated, -1 not set yet

void SetRendering(bool smooth) {
  if (rendering == (smooth ? 1 : 0)) return;
  rendering = smooth ? 1 : 0;
  gloam_canvas_rendering(rendering);
}

}  // namespace

void WantedCanvasSize(int minwidth, int minheight, int& width, int& height) {
  int size[2] = {1, 1};
  gloam_canvas_device_pixels(size);
  double w = size[0], h = size[1];
  // Too few device pixels: grown at the viewport's aspect until both sides fit.
  const double grow = std::max({1.0, minwidth / w, minheight / h});
  if (grow > 1.0) {
    w = std::max<double>(minwidth, std::round(w * grow));
    h = std::max<double>(minheight, std::round(h * grow));
  }
  // More than the context can draw (an 8K screen at a high ratio): the browser enlarges it.
  const int limit = gloam_drawing_buffer_limit();
  const double shrink = limit > 0 ? std::min({1.0, limit / w, limit / h}) : 1.0;
  if (shrink < 1.0) {
    w = std::floor(w * shrink);
    h = std::floor(h * shrink);
  }
  width = std::max(1, static_cast<int>(w));
  height = std::max(1, static_cast<int>(h));
  SetRendering(grow > 1.0);
}
