/*
 * Looks up uiautomationcore.dll's flat functions by name just once, into the table UiaCore hands
 * out on every call after; each entry stays null where the DLL or that export is missing, so
 * callers test a pointer before they call it.
 */
#include "platform/input/win32/UiaCore.h"

namespace {

template <typename Function>
void Find(HMODULE dll, const char* name, Function& function) {
  // A null module, meaning the DLL failed to load, makes every entry null without asking
  // GetProcAddress.
  function = dll ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)))
                 : nullptr;
}

UiaCoreFunctions Load() {
  const HMODULE dll = LoadLibraryW(L"uiautomationcore.dll");
  UiaCoreFunctions f{};
  Find(dll, "UiaReturnRawElementProvider", f.ReturnRawElementProvider);
  Find(dll, "UiaHostProviderFromHwnd", f.HostProviderFromHwnd);
  Find(dll, "UiaClientsAreListening", f.ClientsAreListening);
  Find(dll, "UiaRaiseAutomationEvent", f.RaiseAutomationEvent);
  Find(dll, "UiaRaiseAutomationPropertyChangedEvent", f.RaiseAutomationPropertyChangedEvent);
  Find(dll, "UiaRaiseStructureChangedEvent", f.RaiseStructureChangedEvent);
  Find(dll, "UiaRaiseNotificationEvent", f.RaiseNotificationEvent);
  return f;
}

}  // namespace

const UiaCoreFunctions& UiaCore() {
  static const UiaCoreFunctions functions = Load();
  return functions;
}
