/*
 * Serves the game window's root element to UI Automation and creates fragments for the mirrored
 * controls under it. Methods that read the shared tree copy its generation and an index while
 * holding LockUiaTree(), release the lock, and only then call UiaElementAt, so no element is built
 * under the lock. Values the window's host provider supplies (bounds, runtime id, most properties)
 * are left empty here.
 */
#include "platform/input/win32/UiaRoot.h"

#include "platform/input/win32/UiaFragment.h"
#include "platform/input/win32/UiaTree.h"

UiaRoot* UiaRoot::Create(HWND window) {
  return new UiaRoot(window);
}

HRESULT UiaRoot::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown resolves to the IRawElementProviderSimple base, so it always yields one pointer; each
  // success adds a reference the caller releases.
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (riid == __uuidof(IRawElementProviderFragment)) {
    *object = static_cast<IRawElementProviderFragment*>(this);
  } else if (riid == __uuidof(IRawElementProviderFragmentRoot)) {
    *object = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG UiaRoot::AddRef() {
  return ++references_;
}

ULONG UiaRoot::Release() {
  const ULONG left = --references_;
  // The decrement's result is used because this object, and references_ with it, is gone after
  // delete.
  if (left == 0) delete this;
  return left;
}

HRESULT UiaRoot::get_ProviderOptions(ProviderOptions* options) {
  if (!options) return E_POINTER;
  *options = ProviderOptions_ServerSideProvider;  // free-threaded: see UiaTree.h
  return S_OK;
}

HRESULT UiaRoot::GetPatternProvider(PATTERNID, IUnknown** provider) {
  if (!provider) return E_POINTER;
  *provider = nullptr;
  // Null with S_OK tells UI Automation that the root supports no patterns.
  return S_OK;
}

// The window's own provider answers for the rest: its place, its process, its handle.
HRESULT UiaRoot::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (!value) return E_POINTER;
  // VT_EMPTY with S_OK means this provider has no value, so UI Automation asks the host provider.
  value->vt = VT_EMPTY;
  if (property == UIA_ControlTypePropertyId) {
    value->vt = VT_I4;
    value->lVal = kUiaWindowControl;
  } else if (property == UIA_NamePropertyId) {
    // The title is copied into a new BSTR under the lock, so the caller's string outlives the
    // lock.
    auto lock = LockUiaTree();
    const String& title = UiaTree().title;
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(title.data()),
                                       static_cast<UINT>(title.size()));
  }
  return S_OK;
}

HRESULT UiaRoot::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (!host) return E_POINTER;
  *host = nullptr;
  const auto host_provider = UiaCore().HostProviderFromHwnd;
  return host_provider ? host_provider(window_, host) : S_OK;
}

HRESULT UiaRoot::Navigate(NavigateDirection direction, IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  // The window's parent and siblings are the desktop's business.
  if (direction != NavigateDirection_FirstChild && direction != NavigateDirection_LastChild)
    return S_OK;
  int generation = 0, to = -2;
  {
    auto lock = LockUiaTree();
    const UiaTreeState& tree = UiaTree();
    generation = tree.generation;
    // From -1, the window, FirstChild gives the first top-level control in the list and LastChild
    // the last; both give -2 when there is none.
    to = UiaNavigateFrom(tree, -1, direction);
  }
  *element = UiaElementAt(this, generation, to);
  return S_OK;
}

HRESULT UiaRoot::GetRuntimeId(SAFEARRAY** id) {
  if (!id) return E_POINTER;
  *id = nullptr;  // the window's own
  return S_OK;
}

HRESULT UiaRoot::get_BoundingRectangle(UiaRect* rect) {
  if (!rect) return E_POINTER;
  *rect = UiaRect{};  // the window's own
  return S_OK;
}

HRESULT UiaRoot::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (!roots) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT UiaRoot::SetFocus() {
  return S_OK;
}

HRESULT UiaRoot::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (!root) return E_POINTER;
  *root = this;
  AddRef();
  return S_OK;
}

// The innermost control drawn under the point: a dialog's controls follow it in the list.
HRESULT UiaRoot::ElementProviderFromPoint(double x, double y,
                                          IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  int generation = 0, found = -2;
  {
    auto lock = LockUiaTree();
    const UiaTreeState& tree = UiaTree();
    generation = tree.generation;
    // The scan runs from the end and stops at the first hit, so a dialog's later-listed controls
    // win over the dialog. An empty rectangle from UiaScreenRect matches no point.
    for (int i = static_cast<int>(tree.controls.size()) - 1; i >= 0 && found < 0; --i) {
      const RECT r = UiaScreenRect(tree, tree.controls[i]);
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) found = i;
    }
  }
  *element = UiaElementAt(this, generation, found);
  return S_OK;
}

HRESULT UiaRoot::GetFocus(IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  int generation = 0, focus = -1;
  {
    auto lock = LockUiaTree();
    generation = UiaTree().generation;
    focus = UiaTree().focus;
  }
  *element = focus >= 0 ? UiaElementAt(this, generation, focus) : nullptr;
  return S_OK;
}
