// UiaCore: what MinGW-w64's headers leave out of UI Automation's provider side (the Invoke
// pattern's interface, the control type and event identifiers, the flat functions), with
// uiautomationcore.dll's functions found at run time. The program links no import library for
// the DLL (MinGW-w64 has none), and a system that lacks one of the functions (an older Windows,
// Wine) goes without what that function does instead of failing to start.
#pragma once

#include <windows.h>

#include <uiautomationclient.h>
#include <uiautomationcore.h>

MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75,
                0x99, 0xa2)

constexpr CONTROLTYPEID kUiaButtonControl = 50000;
constexpr CONTROLTYPEID kUiaTextControl = 50020;
constexpr CONTROLTYPEID kUiaGroupControl = 50026;
constexpr CONTROLTYPEID kUiaWindowControl = 50032;
constexpr EVENTID kUiaFocusChangedEvent = 20005;
constexpr EVENTID kUiaWindowOpenedEvent = 20016;
constexpr PROPERTYID kUiaIsDialogProperty = 30174;  // Windows 10 1809 on; others ignore it
constexpr int kUiaChildrenInvalidated = 2;          // StructureChangeType
constexpr int kUiaAppendRuntimeId = 3;
constexpr long kUiaRootObjectId = -25;  // WM_GETOBJECT's object id for UI Automation
constexpr HRESULT kUiaElementNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr HRESULT kUiaInvalidOperation = static_cast<HRESULT>(0x80131509);
constexpr int kUiaNotificationKindOther = 4;
constexpr int kUiaNotificationProcessingImportantAll = 0;

// uiautomationcore.dll's functions; each is null where the system lacks it.
struct UiaCoreFunctions {
  LRESULT(WINAPI* ReturnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
  HRESULT(WINAPI* HostProviderFromHwnd)(HWND, IRawElementProviderSimple**);
  BOOL(WINAPI* ClientsAreListening)();
  HRESULT(WINAPI* RaiseAutomationEvent)(IRawElementProviderSimple*, EVENTID);
  HRESULT(WINAPI* RaiseAutomationPropertyChangedEvent)
  (IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
  HRESULT(WINAPI* RaiseStructureChangedEvent)(IRawElementProviderSimple*, int, int*, int);
  // Windows 10 1709 on.
  HRESULT(WINAPI* RaiseNotificationEvent)
  (IRawElementProviderSimple*, int kind, int processing, BSTR text, BSTR activity);
};

// Loads the DLL and finds its functions on the first call; the same table ever after.
const UiaCoreFunctions& UiaCore();
