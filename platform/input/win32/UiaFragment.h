// UiaFragment: one mirrored control as a UI Automation element, a fragment of the window's
// tree (UiaRoot). It names a control by the list's generation and its index there; once the
// list has changed its generation the element is gone (UIA_E_ELEMENTNOTAVAILABLE), and an
// element of the same generation and index is the same element (its runtime id). Buttons and
// entries have the Invoke pattern; invoking one, or focusing it, queues the request that the
// program takes on its next pass, so the program's own code acts, never this call.
#pragma once

#include "platform/input/win32/UiaCore.h"

#include <atomic>

class UiaFragment final : public IRawElementProviderSimple,
                          public IRawElementProviderFragment,
                          public IInvokeProvider {
 public:
  // A new element with one reference, which the caller owns.
  static UiaFragment* Create(IRawElementProviderFragmentRoot* root, int generation, int index);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                     IRawElementProviderFragment** element) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;

  // IInvokeProvider
  HRESULT STDMETHODCALLTYPE Invoke() override;

 private:
  UiaFragment(IRawElementProviderFragmentRoot* root, int generation, int index);
  ~UiaFragment();
  HRESULT Request(int kind);

  std::atomic<ULONG> references_{1};
  IRawElementProviderFragmentRoot* root_;
  const int generation_, index_;
};

// The element for a step in the tree (UiaNavigateFrom's answer): a new fragment, the root, or
// nothing.
IRawElementProviderFragment* UiaElementAt(IRawElementProviderFragmentRoot* root, int generation,
                                          int index);
