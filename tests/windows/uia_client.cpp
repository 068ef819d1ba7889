// uia_client: reads a program's window through UI Automation's flat client API, as a screen
// reader would from another process, and prints what it found; built for Windows and run under
// Wine by tests/windows/wine_uia_test.cpp. Every function is looked up at run time, so one that
// this system's uiautomationcore.dll lacks is named instead of failing to load.
//
//   uia_client tree                 the window and every element below it, one to a line:
//                                   two spaces a level, the control type, the name in quotes,
//                                   then "focusable", "focused", "invoke" where they hold and
//                                   the item status in brackets; last, the properties that this
//                                   system could not read ("cannot read property 30031");
//                                   on standard error, how long the walk took
//   uia_client invoke NAME          invokes the first element of that name; prints "invoked"
//   uia_client events SECONDS       listens for SECONDS to the focus events and opened windows
//                                   below the window: "listening", then "focus NAME" and
//                                   "opened NAME" lines as they come
//   uia_client functions            which of the flat API's functions the system exports
//
// Wine 8 exports UiaGetPatternProvider only as a stub that ends the process, and its
// UiaAddEvent answers E_NOTIMPL: there "invoke" and "events" are for real Windows.
//
// The window is the first SDL window found within 20 s. Exit status: 0 when done, 1 when the
// window or the element was not found, 2 when a function is missing or fails (the output
// names it).
#include <windows.h>

#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace {

// The flat client API's types, which MinGW-w64's headers leave out (UIAutomationCoreApi.h).
DECLARE_HANDLE(HUIANODE);
DECLARE_HANDLE(HUIAPATTERNOBJECT);
DECLARE_HANDLE(HUIAEVENT);
enum ConditionType { ConditionType_True = 0 };
struct UiaCondition {
  ConditionType type;
};
enum TreeScope { TreeScope_Element = 1, TreeScope_Subtree = 7 };
enum AutomationElementMode { AutomationElementMode_Full = 1 };
struct UiaCacheRequest {
  UiaCondition* pViewCondition;
  TreeScope Scope;
  PROPERTYID* pProperties;
  int cProperties;
  PATTERNID* pPatterns;
  int cPatterns;
  AutomationElementMode automationElementMode;
};
struct UiaEventArgs {
  int type;
  int eventId;
};
using EventCallback = void(WINAPI*)(UiaEventArgs*, SAFEARRAY*, BSTR);
constexpr int kFocusChangedEvent = 20005, kWindowOpenedEvent = 20016;
constexpr long kButtonControl = 50000, kTextControl = 50020, kGroupControl = 50026,
               kWindowControl = 50032, kPaneControl = 50033;

using NodeFromHandle = HRESULT(WINAPI*)(HWND, HUIANODE*);
using NodeRelease = BOOL(WINAPI*)(HUIANODE);
using GetPropertyValue = HRESULT(WINAPI*)(HUIANODE, PROPERTYID, VARIANT*);
using Navigate = HRESULT(WINAPI*)(HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*,
                                  SAFEARRAY**, BSTR*);
using NodeFromVariant = HRESULT(WINAPI*)(VARIANT*, HUIANODE*);
using GetPatternProvider = HRESULT(WINAPI*)(HUIANODE, PATTERNID, HUIAPATTERNOBJECT*);
using InvokePatternInvoke = HRESULT(WINAPI*)(HUIAPATTERNOBJECT);
using PatternRelease = BOOL(WINAPI*)(HUIAPATTERNOBJECT);
using AddEvent = HRESULT(WINAPI*)(HUIANODE, int, EventCallback, TreeScope, PROPERTYID*, int,
                                  UiaCacheRequest*, HUIAEVENT*);
using RemoveEvent = HRESULT(WINAPI*)(HUIAEVENT);

struct Api {
  HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
  template <typename F>
  F Find(const char* name) const {
    return core ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(core, name)))
                : nullptr;
  }
  NodeFromHandle nodeFromHandle = Find<NodeFromHandle>("UiaNodeFromHandle");
  NodeRelease nodeRelease = Find<NodeRelease>("UiaNodeRelease");
  GetPropertyValue getPropertyValue = Find<GetPropertyValue>("UiaGetPropertyValue");
  Navigate navigate = Find<Navigate>("UiaNavigate");
  NodeFromVariant nodeFromVariant = Find<NodeFromVariant>("UiaHUiaNodeFromVariant");
  GetPatternProvider getPatternProvider = Find<GetPatternProvider>("UiaGetPatternProvider");
  InvokePatternInvoke invoke = Find<InvokePatternInvoke>("UiaInvokePatternInvoke");
  PatternRelease patternRelease = Find<PatternRelease>("UiaPatternRelease");
  AddEvent addEvent = Find<AddEvent>("UiaAddEvent");
  RemoveEvent removeEvent = Find<RemoveEvent>("UiaRemoveEvent");
};

const Api& Uia() {
  static const Api api;
  return api;
}

[[noreturn]] void Fail(int status, const std::string& what) {
  std::printf("%s\n", what.c_str());
  std::fflush(stdout);
  ExitProcess(status);
}

void Check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
    Fail(2, std::string(what) + " failed: " + code);
  }
}

std::string Utf8(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::set<PROPERTYID> unreadable;

// A property's value, left empty where the system cannot read it (Wine leaves some out).
void Read(HUIANODE node, PROPERTYID property, VARIANT* value) {
  const HRESULT result = Uia().getPropertyValue(node, property, value);
  if (result == E_NOTIMPL) {
    unreadable.insert(property);
    value->vt = VT_EMPTY;
    return;
  }
  Check(result, ("UiaGetPropertyValue " + std::to_string(property)).c_str());
}

std::string TextProperty(HUIANODE node, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  Read(node, property, &value);
  std::string text;
  if (value.vt == VT_BSTR && value.bstrVal)
    text = Utf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
  VariantClear(&value);
  return text;
}

// An integer or boolean property; `otherwise` when the element does not give it.
long NumberProperty(HUIANODE node, PROPERTYID property, long otherwise) {
  VARIANT value;
  VariantInit(&value);
  Read(node, property, &value);
  long number = otherwise;
  if (value.vt == VT_I4) number = value.lVal;
  if (value.vt == VT_BOOL) number = value.boolVal ? 1 : 0;
  VariantClear(&value);
  return number;
}

std::string TypeName(long type) {
  switch (type) {
    case kButtonControl:
      return "Button";
    case kTextControl:
      return "Text";
    case kWindowControl:
      return "Window";
    case kGroupControl:
      return "Group";
    case kPaneControl:
      return "Pane";
    default:
      return "Type" + std::to_string(type);
  }
}

UiaCondition all{ConditionType_True};

// Asks for each element alone, in the raw view.
UiaCacheRequest ElementRequest() {
  UiaCacheRequest request{};
  request.pViewCondition = &all;
  request.Scope = TreeScope_Element;
  request.automationElementMode = AutomationElementMode_Full;
  return request;
}

// The element of a cache request's answer (its first row's first column), null for none.
HUIANODE NodeOf(SAFEARRAY* data) {
  if (!data) return nullptr;
  HUIANODE found = nullptr;
  LONG at[2] = {0, 0};
  VARIANT element;
  VariantInit(&element);
  if (SUCCEEDED(SafeArrayGetElement(data, at, &element))) {
    Check(Uia().nodeFromVariant(&element, &found), "UiaHUiaNodeFromVariant");
    VariantClear(&element);
  }
  return found;
}

// The element a step from `node` leads to, null for none.
HUIANODE Step(HUIANODE node, NavigateDirection direction) {
  UiaCacheRequest request = ElementRequest();
  SAFEARRAY* data = nullptr;
  BSTR structure = nullptr;
  Check(Uia().navigate(node, direction, &all, &request, &data, &structure), "UiaNavigate");
  SysFreeString(structure);
  HUIANODE found = NodeOf(data);
  if (data) SafeArrayDestroy(data);
  return found;
}

// Prints the focus events and opened windows below the window as they come.
void WINAPI OnEvent(UiaEventArgs* args, SAFEARRAY* data, BSTR) {
  HUIANODE node = NodeOf(data);
  const char* what = args->eventId == kFocusChangedEvent ? "focus" : "opened";
  std::printf("%s \"%s\"\n", what, node ? TextProperty(node, UIA_NamePropertyId).c_str() : "?");
  std::fflush(stdout);
  if (node) Uia().nodeRelease(node);
}

// Visits `node` and every element below it in order; `visit` returns false to stop.
bool Walk(HUIANODE node, int depth, const std::function<bool(HUIANODE, int)>& visit) {
  if (!visit(node, depth)) return false;
  for (HUIANODE child = Step(node, NavigateDirection_FirstChild); child;) {
    const bool go_on = Walk(child, depth + 1, visit);
    HUIANODE next = go_on ? Step(child, NavigateDirection_NextSibling) : nullptr;
    Uia().nodeRelease(child);
    if (!go_on) return false;
    child = next;
  }
  return true;
}

void PrintElement(HUIANODE node, int depth) {
  std::string line(2 * depth, ' ');
  line += TypeName(NumberProperty(node, UIA_ControlTypePropertyId, 0));
  line += " \"" + TextProperty(node, UIA_NamePropertyId) + "\"";
  if (NumberProperty(node, UIA_IsKeyboardFocusablePropertyId, 0)) line += " focusable";
  if (NumberProperty(node, UIA_HasKeyboardFocusPropertyId, 0)) line += " focused";
  if (NumberProperty(node, UIA_IsInvokePatternAvailablePropertyId, 0)) line += " invoke";
  const std::string status = TextProperty(node, UIA_ItemStatusPropertyId);
  if (!status.empty()) line += " [" + status + "]";
  std::printf("%s\n", line.c_str());
}

HWND FindProgramWindow() {
  for (int tries = 0; tries < 200; ++tries) {
    if (HWND window = FindWindowW(L"SDL_app", nullptr)) return window;
    Sleep(100);
  }
  return nullptr;
}

void RequireFunctions(bool invoking) {
  const Api& api = Uia();
  const std::pair<const char*, bool> needed[] = {
      {"UiaNodeFromHandle", api.nodeFromHandle != nullptr},
      {"UiaNodeRelease", api.nodeRelease != nullptr},
      {"UiaGetPropertyValue", api.getPropertyValue != nullptr},
      {"UiaNavigate", api.navigate != nullptr},
      {"UiaHUiaNodeFromVariant", api.nodeFromVariant != nullptr},
      {"UiaGetPatternProvider", !invoking || api.getPatternProvider != nullptr},
      {"UiaInvokePatternInvoke", !invoking || api.invoke != nullptr},
      {"UiaPatternRelease", !invoking || api.patternRelease != nullptr}};
  for (const auto& [name, found] : needed) {
    if (!found) Fail(2, std::string("missing: ") + name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "tree";
  if (command == "functions") {
    const Api& api = Uia();
    const std::pair<const char*, bool> all[] = {
        {"UiaNodeFromHandle", api.nodeFromHandle != nullptr},
        {"UiaGetPropertyValue", api.getPropertyValue != nullptr},
        {"UiaNavigate", api.navigate != nullptr},
        {"UiaHUiaNodeFromVariant", api.nodeFromVariant != nullptr},
        {"UiaGetPatternProvider", api.getPatternProvider != nullptr},
        {"UiaInvokePatternInvoke", api.invoke != nullptr}};
    for (const auto& [name, found] : all) std::printf("%s %s\n", name, found ? "yes" : "no");
    return 0;
  }
  const bool invoking = command == "invoke";
  if ((invoking || command == "events") && argc < 3) Fail(2, command + " needs an argument");
  RequireFunctions(invoking);
  Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "CoInitializeEx");
  HWND window = FindProgramWindow();
  if (!window) Fail(1, "no SDL window");
  HUIANODE root = nullptr;
  Check(Uia().nodeFromHandle(window, &root), "UiaNodeFromHandle");

  if (command == "events") {
    if (!Uia().addEvent || !Uia().removeEvent) Fail(2, "missing: UiaAddEvent");
    HUIAEVENT focus = nullptr, opened = nullptr;
    UiaCacheRequest request = ElementRequest();
    Check(Uia().addEvent(root, kFocusChangedEvent, OnEvent, TreeScope_Subtree, nullptr, 0, &request,
                         &focus),
          "UiaAddEvent");
    Check(Uia().addEvent(root, kWindowOpenedEvent, OnEvent, TreeScope_Subtree, nullptr, 0, &request,
                         &opened),
          "UiaAddEvent");
    std::printf("listening\n");
    std::fflush(stdout);
    Sleep(1000 * std::atoi(argv[2]));
    Uia().removeEvent(focus);
    Uia().removeEvent(opened);
  } else if (!invoking) {
    // How long the program took to answer: every element is read with requests to it.
    const ULONGLONG start = GetTickCount64();
    int elements = 0;
    Walk(root, 0, [&](HUIANODE node, int depth) {
      PrintElement(node, depth);
      ++elements;
      return true;
    });
    const ULONGLONG took = GetTickCount64() - start;
    std::fprintf(stderr, "read %d elements in %llu ms, %.1f ms each\n", elements, took,
                 double(took) / elements);
  } else {
    const std::string wanted = argv[2];
    bool invoked = false;
    Walk(root, 0, [&](HUIANODE node, int) {
      if (TextProperty(node, UIA_NamePropertyId) != wanted) return true;
      HUIAPATTERNOBJECT pattern = nullptr;
      Check(Uia().getPatternProvider(node, UIA_InvokePatternId, &pattern), "UiaGetPatternProvider");
      if (!pattern) Fail(2, "no Invoke pattern on \"" + wanted + "\"");
      Check(Uia().invoke(pattern), "UiaInvokePatternInvoke");
      Uia().patternRelease(pattern);
      invoked = true;
      return false;
    });
    if (!invoked) Fail(1, "no element \"" + wanted + "\"");
    std::printf("invoked\n");
  }
  Uia().nodeRelease(root);
  for (PROPERTYID property : unreadable) std::printf("cannot read property %d\n", property);
  std::fflush(stdout);
  CoUninitialize();
  return 0;
}
