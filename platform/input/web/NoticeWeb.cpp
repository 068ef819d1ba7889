// The notice in a browser: a message box in the page over the canvas, with an OK button that
// Enter and Escape also press. The program waits for it (the browser keeps its turn meanwhile);
// the keys that answer it do not reach the program.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/input/EventTranslation.h"
#include "platform/input/Notice.h"

namespace {

// clang-format off: JavaScript
EM_ASYNC_JS(void, ShowNoticeInPage, (const char* text, const char* caption, int serious), {
  const message = UTF8ToString(text), title = UTF8ToString(caption);
  console.warn(message);  // the browser's console keeps it too
  await new Promise(function(resolve) {
    const box = document.createElement("div");
    box.className = "notice" + (serious ? " serious" : "");
    box.setAttribute("role", "alertdialog");
    box.style.cssText = "position:fixed;left:50%;top:40%;transform:translate(-50%,-50%);" +
                        "max-width:32em;padding:1em 1.5em;background:#f4f1e8;color:#111;" +
                        "border:2px solid " + (serious ? "#b8860b" : "#345") +
                        ";font:15px sans-serif;" +
                        "white-space:pre-wrap;box-shadow:0 4px 24px #000a;z-index:10";
    if (title) {
      const heading = document.createElement("strong");
      heading.textContent = title;
      box.append(heading);
    }
    const body = document.createElement("p");
    body.textContent = message;
    const ok = document.createElement("button");
    ok.textContent = "OK";
    box.append(body, ok);
    const keys = function(event) {
      event.stopPropagation();
      if (event.type == "keydown" && (event.key == "Enter" || event.key == "Escape")) {
        event.preventDefault();
        close();
      }
    };
    const kinds = [ "keydown", "keypress", "keyup" ];
    function close() {
      for (const kind of kinds) window.removeEventListener(kind, keys, true);
      box.remove();
      resolve();
    }
    ok.addEventListener("click", close);
    for (const kind of kinds) window.addEventListener(kind, keys, true);
    document.body.append(box);
    ok.focus();
  });
  const canvas = Module["canvas"];
  if (canvas) canvas.focus();
});
// clang-format on

}  // namespace

void Notify(const String& text, int serious) {
  SDL_Window* owner = SDL_GL_GetCurrentWindow();
  if (!owner) owner = SDL_GetKeyboardFocus();
  const std::string message = ToUtf8(text);
  const std::string caption = owner ? SDL_GetWindowTitle(owner) : "";
  SetOwnModalWindowShowing(true);
  ShowNoticeInPage(message.c_str(), caption.c_str(), serious);
  SetOwnModalWindowShowing(false);
}
