// The mirrored controls for Windows' UI Automation: the program's window answers WM_GETOBJECT
// with UiaRoot, whose children are the controls (UiaFragment). A screen reader (Narrator, NVDA)
// reads them and hears of the keyboard focus and of messages through UI Automation's events;
// its requests (Invoke, SetFocus) wait in UiaTree until the program takes them on its next
// pass, as the browser page's do. Everything here runs on the program's thread, the window's.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/input/MirrorNesting.h"
#include "platform/input/MirrorPage.h"
#include "platform/input/win32/UiaCore.h"
#include "platform/input/win32/UiaFragment.h"
#include "platform/input/win32/UiaRoot.h"
#include "platform/input/win32/UiaTree.h"

namespace {

void Detach(HWND window);

LRESULT CALLBACK MirrorWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  UiaTreeState& tree = UiaTree();
  const WNDPROC previous = tree.oldproc;
  const auto answer = UiaCore().ReturnRawElementProvider;
  if (message == WM_GETOBJECT && static_cast<long>(lparam) == kUiaRootObjectId && tree.root &&
      answer) {
    return answer(window, wparam, lparam, tree.root);
  }
  if (message == WM_NCDESTROY) Detach(window);
  return CallWindowProcW(previous, window, message, wparam, lparam);
}

// The window stops answering for the controls: UI Automation lets go of the root.
void Detach(HWND window) {
  UiaTreeState& tree = UiaTree();
  if (tree.window != window) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tree.oldproc));
  if (const auto answer = UiaCore().ReturnRawElementProvider) answer(window, 0, 0, nullptr);
  if (tree.root) tree.root->Release();
  tree.root = nullptr;
  tree.oldproc = nullptr;
  auto lock = LockUiaTree();
  tree.window = nullptr;
}

// The program's window (the one it draws to), its title and its drawable size; null without one.
HWND ProgramWindow(String& title, int& drawablew, int& drawableh) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  SDL_GL_GetDrawableSize(window, &drawablew, &drawableh);
  title = FromUtf8(SDL_GetWindowTitle(window));
  return info.info.win.window;
}

// Takes over the window's WM_GETOBJECT, once per window.
void Attach(HWND window) {
  UiaTreeState& tree = UiaTree();
  if (tree.window == window) return;
  if (tree.window) Detach(tree.window);
  if (!UiaCore().ReturnRawElementProvider) return;  // no UI Automation on this system
  if (!tree.cominitialised) {
    // Raising events needs COM on this thread: S_FALSE when SDL made it an apartment first,
    // RPC_E_CHANGED_MODE when it is in the multithreaded one; either serves.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    tree.cominitialised = true;
  }
  tree.root = UiaRoot::Create(window);
  tree.oldproc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MirrorWindowProc)));
  auto lock = LockUiaTree();
  tree.window = window;
}

// Whether an event would reach anyone: a client of UI Automation listens to some event.
bool Listened() {
  const auto listening = UiaCore().ClientsAreListening;
  return UiaTree().root && listening && listening();
}

// Raises `event` on the element of control `index` of list `generation`.
void Raise(int generation, int index, EVENTID event) {
  const auto raise = UiaCore().RaiseAutomationEvent;
  if (!raise) return;
  UiaFragment* element = UiaFragment::Create(UiaTree().root, generation, index);
  raise(element, event);
  element->Release();
}

BSTR NewBstr(const String& text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                           static_cast<UINT>(text.size()));
}

// Names changed in a list of the same layout (a slot filled, the count grown).
void RaiseNameChanges(int generation, const std::vector<MirroredControl>& before,
                      const std::vector<MirroredControl>& after) {
  const auto raise = UiaCore().RaiseAutomationPropertyChangedEvent;
  if (!raise) return;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
    if (after[i].name == before[i].name) continue;
    VARIANT was, now;
    was.vt = now.vt = VT_BSTR;
    was.bstrVal = NewBstr(before[i].name);
    now.bstrVal = NewBstr(after[i].name);
    UiaFragment* element = UiaFragment::Create(UiaTree().root, generation, static_cast<int>(i));
    raise(element, UIA_NamePropertyId, was, now);
    element->Release();
    SysFreeString(was.bstrVal);
    SysFreeString(now.bstrVal);
  }
}

// A message that was not shown before opens a window in the tree and is spoken.
void AnnounceMessage(int generation, int dialog, const String& text) {
  Raise(generation, dialog, kUiaWindowOpenedEvent);
  const auto notify = UiaCore().RaiseNotificationEvent;
  if (!notify) return;
  UiaFragment* element = UiaFragment::Create(UiaTree().root, generation, dialog);
  BSTR spoken = NewBstr(text);
  BSTR activity = SysAllocString(L"Gloamreach.Message");
  notify(element, kUiaNotificationKindOther, kUiaNotificationProcessingImportantAll, spoken,
         activity);
  SysFreeString(spoken);
  SysFreeString(activity);
  element->Release();
}

}  // namespace

void ShowControlsInPage(int generation, const std::vector<MirroredControl>& controls) {
  int drawablew = 0, drawableh = 0;
  String title;
  if (HWND window = ProgramWindow(title, drawablew, drawableh)) Attach(window);
  UiaTreeState& tree = UiaTree();
  const std::vector<int> parents = MirrorParents(controls);
  int message = -1;
  for (size_t i = 0; i < controls.size() && message < 0; ++i) {
    if (IsModalDialog(controls[i])) message = static_cast<int>(i);
  }
  std::vector<MirroredControl> before;
  int generationbefore = 0;
  {
    auto lock = LockUiaTree();
    generationbefore = tree.generation;
    before.swap(tree.controls);
    tree.generation = generation;
    tree.controls = controls;
    tree.parents = parents;
    tree.focus = -1;  // told again for the new list
    tree.drawablew = drawablew;
    tree.drawableh = drawableh;
    tree.title = title;
  }
  const String text = message >= 0 ? DialogName(controls, parents, message) : String();
  const bool announce = message >= 0 && text != tree.announced;
  tree.announced = text;
  // Nothing more costs anything until a client of UI Automation listens.
  if (!Listened()) return;
  if (generation != generationbefore) {
    if (const auto raise = UiaCore().RaiseStructureChangedEvent)
      raise(tree.root, kUiaChildrenInvalidated, nullptr, 0);
  } else {
    RaiseNameChanges(generation, before, controls);
  }
  if (announce) AnnounceMessage(generation, message, text);
}

void ShowFocusInPage(int index) {
  UiaTreeState& tree = UiaTree();
  int generation = 0;
  {
    auto lock = LockUiaTree();
    tree.focus = index;
    generation = tree.generation;
  }
  // The same control told again (after a new list of the same layout) is no news.
  const bool moved = index != tree.focusindex || generation != tree.focusgeneration;
  tree.focusindex = index;
  tree.focusgeneration = generation;
  if (index >= 0 && moved && Listened()) Raise(generation, index, kUiaFocusChangedEvent);
}

bool TakePageRequest(MirrorRequest& request) {
  auto lock = LockUiaTree();
  UiaTreeState& tree = UiaTree();
  if (tree.requests.empty()) return false;
  request = tree.requests.front();
  tree.requests.pop_front();
  return true;
}

// Screen readers on Windows hear the keyboard through their own hooks before the window does:
// no key is handed to them here, and none is kept from the program.
bool PageTakesKey(const SDL_KeyboardEvent&) {
  return false;
}

// UI Automation reaches the providers by itself (they are free-threaded); nothing to serve.
void ServePage() {}
