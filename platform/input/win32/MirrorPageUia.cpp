// The mirrored controls for Windows' UI Automation: the program's window answers WM_GETOBJECT
// with UiaRoot, whose children are the controls (UiaFragment). A screen reader (Narrator, NVDA)
// reads them and hears of the keyboard focus and of messages through UI Automation's events;
// its requests (Invoke, SetFocus) wait in UiaTree until the program takes them on its next
// pass, as the browser page's do. Everything here runs on the program's thread, the window's.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/input/MirrorNesting.h"
#include "platform/input/MirrorPage.h"
#include "platform/input/win32/UiaFragment.h"
#include "platform/input/win32/UiaRoot.h"
#include "platform/input/win32/UiaTree.h"

namespace {

// UiaRaiseNotificationEvent (Windows 10 1709 on) with its enumerations' values, found at run
// time: older systems and Wine lack it.
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing,
                                           BSTR text, BSTR activity);
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantAll = 0;

RaiseNotification NotificationFunction() {
  HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
  return core ? reinterpret_cast<RaiseNotification>(
                    reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")))
              : nullptr;
}

void Detach(HWND window);

LRESULT CALLBACK MirrorWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  UiaTreeState& tree = UiaTree();
  const WNDPROC previous = tree.oldproc;
  if (message == WM_GETOBJECT && static_cast<long>(lparam) == static_cast<long>(UiaRootObjectId) &&
      tree.root) {
    return UiaReturnRawElementProvider(window, wparam, lparam, tree.root);
  }
  if (message == WM_NCDESTROY) Detach(window);
  return CallWindowProcW(previous, window, message, wparam, lparam);
}

// The window stops answering for the controls: UI Automation lets go of the root.
void Detach(HWND window) {
  UiaTreeState& tree = UiaTree();
  if (tree.window != window) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tree.oldproc));
  UiaReturnRawElementProvider(window, 0, 0, nullptr);
  if (tree.root) tree.root->Release();
  tree.root = nullptr;
  tree.oldproc = nullptr;
  auto lock = LockUiaTree();
  tree.window = nullptr;
}

// The program's window (the one it draws to) and its drawable size; null without one.
HWND ProgramWindow(int& drawablew, int& drawableh) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  SDL_GL_GetDrawableSize(window, &drawablew, &drawableh);
  return info.info.win.window;
}

// Takes over the window's WM_GETOBJECT, once per window. UI Automation marshals the providers'
// calls to the thread that made them when that thread is a single-threaded apartment (SDL has
// usually made it one already; then this is a second, harmless, initialisation).
void Attach(HWND window) {
  UiaTreeState& tree = UiaTree();
  if (tree.window == window) return;
  if (tree.window) Detach(tree.window);
  if (!tree.cominitialised) {
    // S_FALSE when SDL did it first; RPC_E_CHANGED_MODE when the thread is in the
    // multithreaded apartment, where the providers' calls come on UI Automation's threads
    // instead (the tree's lock serves there too).
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    tree.cominitialised = true;
  }
  tree.root = UiaRoot::Create(window);
  tree.oldproc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MirrorWindowProc)));
  auto lock = LockUiaTree();
  tree.window = window;
}

// An element of the current list, to raise an event on; the caller releases it.
IRawElementProviderSimple* Element(int generation, int index) {
  return UiaFragment::Create(UiaTree().root, generation, index);
}

void RaiseNameChanges(int generation, const std::vector<MirroredControl>& before,
                      const std::vector<MirroredControl>& after) {
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
    if (after[i].name == before[i].name) continue;
    VARIANT was, now;
    was.vt = now.vt = VT_BSTR;
    was.bstrVal = SysAllocString(reinterpret_cast<const OLECHAR*>(before[i].name.c_str()));
    now.bstrVal = SysAllocString(reinterpret_cast<const OLECHAR*>(after[i].name.c_str()));
    IRawElementProviderSimple* element = Element(generation, static_cast<int>(i));
    UiaRaiseAutomationPropertyChangedEvent(element, UIA_NamePropertyId, was, now);
    element->Release();
    SysFreeString(was.bstrVal);
    SysFreeString(now.bstrVal);
  }
}

// A message that was not shown before opens a window in the tree and is spoken.
void AnnounceMessage(int generation, int dialog, const String& text) {
  IRawElementProviderSimple* element = Element(generation, dialog);
  UiaRaiseAutomationEvent(element, UIA_Window_WindowOpenedEventId);
  if (RaiseNotification notify = NotificationFunction()) {
    BSTR spoken = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                    static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"Gloamreach.Message");
    notify(element, kNotificationKindOther, kNotificationProcessingImportantAll, spoken, activity);
    SysFreeString(spoken);
    SysFreeString(activity);
  }
  element->Release();
}

}  // namespace

void ShowControlsInPage(int generation, const std::vector<MirroredControl>& controls) {
  int drawablew = 0, drawableh = 0;
  if (HWND window = ProgramWindow(drawablew, drawableh)) Attach(window);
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
  }
  const String text = message >= 0 ? DialogName(controls, parents, message) : String();
  const bool announce = message >= 0 && text != tree.announced;
  tree.announced = text;
  // Nothing more costs anything until a client of UI Automation listens.
  if (!tree.root || !UiaClientsAreListening()) return;
  if (generation != generationbefore) {
    UiaRaiseStructureChangedEvent(tree.root, StructureChangeType_ChildrenInvalidated, nullptr, 0);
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
  if (index < 0 || !moved || !tree.root || !UiaClientsAreListening()) return;
  IRawElementProviderSimple* element = Element(generation, index);
  UiaRaiseAutomationEvent(element, UIA_AutomationFocusChangedEventId);
  element->Release();
}

bool TakePageRequest(MirrorRequest& request) {
  auto lock = LockUiaTree();
  UiaTreeState& tree = UiaTree();
  if (tree.requests.empty()) return false;
  request = tree.requests.front();
  tree.requests.pop_front();
  return true;
}
