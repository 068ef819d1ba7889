/*
 * Serves one mirrored control to UI Automation. Each query takes the tree's lock, checks with
 * UiaControlExists that the element's generation is still the current list's, and only then reads
 * the control at its index, with dialog names and texts worked out from the list and its parents.
 * Invoke and SetFocus never act themselves: Request queues a request in the tree that
 * TakePageRequest hands to the program later. References are counted atomically, and each fragment
 * holds a reference on the root for as long as it lives.
 */
#include "platform/input/win32/UiaFragment.h"

#include "platform/input/MirrorNesting.h"
#include "platform/input/win32/UiaTree.h"

namespace {

// Only buttons and entries count here; this one test decides the Invoke pattern, keyboard
// focusability and which requests Request accepts.
bool TakesFocus(const MirroredControl& c) {
  return c.role == MIRROR_BUTTON || c.role == MIRROR_ENTRY;
}

// Entries are reported as buttons too; a dialog is a window only when IsModalDialog says so, else
// a group, and every other role is text.
long ControlType(const MirroredControl& c) {
  switch (c.role) {
    case MIRROR_BUTTON:
    case MIRROR_ENTRY:
      return kUiaButtonControl;
    case MIRROR_DIALOG:
      return IsModalDialog(c) ? kUiaWindowControl : kUiaGroupControl;
    default:
      return kUiaTextControl;
  }
}

// What a control is read by, as the browser's copy reads it: a text marked active says so, a
// dialog without a name of its own is read by its text.
String Name(const UiaTreeState& tree, int index) {
  const MirroredControl& c = tree.controls[index];
  if (c.role == MIRROR_DIALOG) return DialogName(tree.controls, tree.parents, index);
  // For example, a text "Gold" marked active is read as "Gold, active".
  if (c.role == MIRROR_TEXT && c.active) return c.name + u", active";
  return c.name;
}

// The state a screen reader reads after the name: a picked entry, the control that acts next.
String ItemStatus(const MirroredControl& c) {
  String status;
  if (c.selected) status = u"selected";
  // Texts and dialogs carry no "active" here, since Name says it for texts; a selected, active
  // button reads "selected, active".
  if (c.active && c.role != MIRROR_TEXT && c.role != MIRROR_DIALOG)
    status += status.empty() ? u"active" : u", active";
  return status;
}

void SetText(VARIANT* value, const String& text) {
  value->vt = VT_BSTR;
  // The string leaves in the VARIANT, which belongs to whoever called GetPropertyValue.
  value->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                     static_cast<UINT>(text.size()));
}

void SetBool(VARIANT* value, bool on) {
  value->vt = VT_BOOL;
  value->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetInt(VARIANT* value, long number) {
  value->vt = VT_I4;
  value->lVal = number;
}

}  // namespace

UiaFragment* UiaFragment::Create(IRawElementProviderFragmentRoot* root, int generation, int index) {
  return new UiaFragment(root, generation, index);
}

UiaFragment::UiaFragment(IRawElementProviderFragmentRoot* root, int generation, int index)
    : root_(root), generation_(generation), index_(index) {
  // Keeps the root alive as long as this element lives; the destructor gives the reference back.
  root_->AddRef();
}

UiaFragment::~UiaFragment() {
  root_->Release();
}

HRESULT UiaFragment::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown always maps to the IRawElementProviderSimple base, so every query for it yields the
  // same pointer, as COM identity requires.
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (riid == __uuidof(IRawElementProviderFragment)) {
    *object = static_cast<IRawElementProviderFragment*>(this);
  } else if (riid == __uuidof(IInvokeProvider)) {
    *object = static_cast<IInvokeProvider*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG UiaFragment::AddRef() {
  return ++references_;
}

ULONG UiaFragment::Release() {
  const ULONG left = --references_;
  // The count starts at 1 from Create, so the caller's last Release deletes the element.
  if (left == 0) delete this;
  return left;
}

HRESULT UiaFragment::get_ProviderOptions(ProviderOptions* options) {
  if (!options) return E_POINTER;
  *options = ProviderOptions_ServerSideProvider;  // free-threaded: see UiaTree.h
  return S_OK;
}

HRESULT UiaFragment::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (!provider) return E_POINTER;
  *provider = nullptr;
  auto lock = LockUiaTree();
  const UiaTreeState& tree = UiaTree();
  // An element from a replaced list answers element-not-available instead of reading whatever
  // control now sits at its index.
  if (!UiaControlExists(tree, generation_, index_)) return kUiaElementNotAvailable;
  // Any other pattern, or a control that takes no focus, gets S_OK with a null provider, which
  // means the pattern is not supported.
  if (pattern == UIA_InvokePatternId && TakesFocus(tree.controls[index_])) {
    *provider = static_cast<IInvokeProvider*>(this);
    AddRef();
  }
  return S_OK;
}

HRESULT UiaFragment::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (!value) return E_POINTER;
  // A property left VT_EMPTY lets UI Automation fall back to its default for it.
  value->vt = VT_EMPTY;
  auto lock = LockUiaTree();
  const UiaTreeState& tree = UiaTree();
  if (!UiaControlExists(tree, generation_, index_)) return kUiaElementNotAvailable;
  const MirroredControl& c = tree.controls[index_];
  switch (property) {
    case UIA_ControlTypePropertyId:
      SetInt(value, ControlType(c));
      break;
    case UIA_NamePropertyId:
      SetText(value, Name(tree, index_));
      break;
    case UIA_HelpTextPropertyId:
      // A dialog with a title of its own is described by its text.
      if (c.role == MIRROR_DIALOG && !c.name.empty()) {
        // A dialog without a name of its own is already read by its text through Name, so only a
        // named dialog gets it as help; a negative answer means it has no text.
        const int text = DialogTextIndex(tree.controls, tree.parents, index_);
        if (text >= 0) SetText(value, tree.controls[text].name);
      }
      break;
    case UIA_ItemStatusPropertyId:
      if (!ItemStatus(c).empty()) SetText(value, ItemStatus(c));
      break;
    case UIA_IsKeyboardFocusablePropertyId:
      SetBool(value, TakesFocus(c));
      break;
    case UIA_HasKeyboardFocusPropertyId:
      SetBool(value, tree.focus == index_);
      break;
    case UIA_IsEnabledPropertyId:
      SetBool(value, true);
      break;
    case UIA_IsInvokePatternAvailablePropertyId:
      SetBool(value, TakesFocus(c));
      break;
    case kUiaIsDialogProperty:
      SetBool(value, IsModalDialog(c));
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT UiaFragment::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (!host) return E_POINTER;
  *host = nullptr;
  // A null host: the element is not a window of its own.
  return S_OK;
}

HRESULT UiaFragment::Navigate(NavigateDirection direction, IRawElementProviderFragment** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  int to = -2;
  {
    auto lock = LockUiaTree();
    const UiaTreeState& tree = UiaTree();
    if (!UiaControlExists(tree, generation_, index_)) return kUiaElementNotAvailable;
    // The element is made after the lock is released; a negative step leads to the root or to
    // nothing, as UiaElementAt decides.
    to = UiaNavigateFrom(tree, index_, direction);
  }
  *element = UiaElementAt(root_, generation_, to);
  return S_OK;
}

HRESULT UiaFragment::GetRuntimeId(SAFEARRAY** id) {
  if (!id) return E_POINTER;
  *id = nullptr;
  // Generation 7, index 2 gives the id {3, 7, 2}, so equal generation and index always give an
  // equal id.
  const int parts[] = {kUiaAppendRuntimeId, generation_, index_};
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 3);
  if (!array) return E_OUTOFMEMORY;
  for (LONG i = 0; i < 3; ++i) {
    LONG part = parts[i];
    SafeArrayPutElement(array, &i, &part);
  }
  *id = array;
  return S_OK;
}

HRESULT UiaFragment::get_BoundingRectangle(UiaRect* rect) {
  if (!rect) return E_POINTER;
  *rect = UiaRect{};
  auto lock = LockUiaTree();
  const UiaTreeState& tree = UiaTree();
  if (!UiaControlExists(tree, generation_, index_)) return kUiaElementNotAvailable;
  const RECT r = UiaScreenRect(tree, tree.controls[index_]);
  *rect =
      UiaRect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
  return S_OK;
}

HRESULT UiaFragment::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (!roots) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT UiaFragment::SetFocus() {
  return Request(MIRROR_FOCUS);
}

HRESULT UiaFragment::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (!root) return E_POINTER;
  // The caller receives its own reference.
  root_->AddRef();
  *root = root_;
  return S_OK;
}

HRESULT UiaFragment::Invoke() {
  return Request(MIRROR_ACTIVATE);
}

HRESULT UiaFragment::Request(int kind) {
  auto lock = LockUiaTree();
  UiaTreeState& tree = UiaTree();
  if (!UiaControlExists(tree, generation_, index_)) return kUiaElementNotAvailable;
  // Only buttons and entries accept a focus or activate request; the request is queued under the
  // element's generation so a stale one can still be recognised.
  if (!TakesFocus(tree.controls[index_])) return kUiaInvalidOperation;
  tree.requests.push_back({kind, generation_, index_});
  return S_OK;
}

IRawElementProviderFragment* UiaElementAt(IRawElementProviderFragmentRoot* root, int generation,
                                          int index) {
  // An index of 0 or more gives a new fragment owned by the caller, -1 gives the root through
  // QueryInterface, and any other value gives nothing.
  if (index >= 0) return UiaFragment::Create(root, generation, index);
  if (index != -1) return nullptr;
  IRawElementProviderFragment* fragment = nullptr;
  root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment));
  return fragment;
}
