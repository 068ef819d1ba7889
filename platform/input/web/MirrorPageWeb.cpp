#include <emscripten.h>

#include <string>

#include "platform/input/MirrorPage.h"

namespace {

// The page's side lives in web/mirror.js (window.gloamMirror); a page without it (a test page,
// an embedding) simply has no copy.
EM_JS(void, gloam_mirror_controls, (int generation, const char* json), {
  if (window.gloamMirror) window.gloamMirror.controls(generation, JSON.parse(UTF8ToString(json)));
});

EM_JS(void, gloam_mirror_focus, (int index), {
  if (window.gloamMirror) window.gloamMirror.focus(index);
});

// Fills kind, generation and index of the oldest request; 0 when none.
EM_JS(int, gloam_mirror_take, (int* out), {
  const request = window.gloamMirror ? window.gloamMirror.take() : null;
  if (!request) return 0;
  HEAP32[out >> 2] = request.kind;
  HEAP32[(out >> 2) + 1] = request.generation;
  HEAP32[(out >> 2) + 2] = request.index;
  return 1;
});

void AppendJsonString(std::string& out, const String& text) {
  out += '"';
  for (char c : ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Json(const std::vector<MirroredControl>& controls) {
  static const char* const kRoles[] = {"button", "entry", "text", "dialog"};
  std::string out = "[";
  for (const MirroredControl& c : controls) {
    if (out.size() > 1) out += ',';
    out += "{\"role\":\"";
    out += kRoles[c.role & 3];
    out += "\",\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y) +
           ",\"w\":" + std::to_string(c.w) + ",\"h\":" + std::to_string(c.h) + ",\"name\":";
    AppendJsonString(out, c.name);
    out += c.selected ? ",\"selected\":true" : "";
    out += c.active ? ",\"active\":true" : "";
    out += '}';
  }
  return out + "]";
}

}  // namespace

void ShowControlsInPage(int generation, const std::vector<MirroredControl>& controls) {
  gloam_mirror_controls(generation, Json(controls).c_str());
}

void ShowFocusInPage(int index) {
  gloam_mirror_focus(index);
}

bool TakePageRequest(MirrorRequest& request) {
  int out[3] = {};
  if (!gloam_mirror_take(out)) return false;
  request = {out[0], out[1], out[2]};
  return true;
}

// The page's elements pass on to the canvas every key that is not theirs (web/mirror.js), and
// the browser serves the page between frames.
bool PageTakesKey(const SDL_KeyboardEvent&) {
  return false;
}

void ServePage() {}
