// The UI Automation providers of the mirrored controls, called in process as UI Automation
// calls them: the tree a screen reader walks, what it reads of each element, and its requests
// reaching the program through TakeMirrorRequest. Built for Windows only (tests/windows.cmake).
#include <gtest/gtest.h>

#include <string>

#include "platform/input/AssistiveMirror.h"
#include "platform/input/win32/UiaFragment.h"
#include "platform/input/win32/UiaRoot.h"
#include "platform/input/win32/UiaTree.h"

namespace {

// Builds a MirroredControl by aggregate initialisation, so the arguments follow the order of its
// fields. Selected and active default to false.
MirroredControl Control(int role, int x, int y, int w, int h, const char16_t* name,
                        bool selected = false, bool active = false) {
  return MirroredControl{role, x, y, w, h, name, selected, active};
}

// A screen behind a message: a slot, an entry the program has picked, a button, then the
// message (named by its text) with its text and its "Ok".
const std::vector<MirroredControl> kScreen = {
    Control(MIRROR_TEXT, 0, 12, 12, 12, u"first slot: Fire", false, true),  // 0
    Control(MIRROR_ENTRY, 24, 48, 60, 12, u"Fire", true),                   // 1
    Control(MIRROR_BUTTON, 500, 456, 42, 12, u"Combine"),                   // 2
    Control(MIRROR_DIALOG, 100, 100, 228, 96, u"", false, true),            // 3
    Control(MIRROR_TEXT, 106, 112, 216, 60, u"Combination resulted in Magma."),
    Control(MIRROR_BUTTON, 200, 180, 12, 12, u"Ok"),  // 5
};
// kScreen is published under this generation, and Element makes fragments for it.
// AnElementOfAReplacedListIsGone shows such a fragment failing every call once MirrorControls is
// given another generation.
constexpr int kGeneration = 41;

// Releases a COM reference when it goes.
template <typename T>
struct Held {
  // Left null when a call gives no interface; the destructor releases it only when set.
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

class UiaProvider : public ::testing::Test {
 protected:
  // The mirrored list, the focus and the title live in state that outlives each test. SetUp
  // therefore republishes kScreen with index 2, "Combine", focused, and gives the root the title
  // it reports as its name.
  void SetUp() override {
    MirrorControls(kGeneration, kScreen);
    MirrorFocus(2);
    {
      // UiaTree is written only while the lock from LockUiaTree is held. The inner block drops the
      // lock as soon as the title is set.
      auto lock = LockUiaTree();
      UiaTree().title = u"Gloamreach";
    }
    // Requests left queued by an earlier test are drained here, so that
    // InvokeAndSetFocusWaitForTheProgramsNextPass sees only its own, in order.
    MirrorRequest stale;
    while (TakeMirrorRequest(stale)) {
    }
    // root_ owns the reference Create returns and releases it when the fixture goes.
    root_.p = UiaRoot::Create(nullptr);
  }

  // The element a step leads to from `from`, described as "name" or "root" or "none".
  std::string Describe(IRawElementProviderFragment* element) {
    // Navigate gives a null provider, while still returning S_OK, where nothing lies in that
    // direction.
    if (!element) return "none";
    // COM gives one IUnknown pointer per object whatever interface is asked for, so comparing
    // identities tells whether a step led back to the root.
    Held<IUnknown> identity, root;
    element->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&identity.p));
    root_->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&root.p));
    if (identity.p == root.p) return "root";
    Held<IRawElementProviderSimple> simple;
    element->QueryInterface(__uuidof(IRawElementProviderSimple),
                            reinterpret_cast<void**>(&simple.p));
    VARIANT name;
    // Starting as VT_EMPTY makes a name the provider leaves unset read as "(no name)".
    name.vt = VT_EMPTY;
    simple->GetPropertyValue(UIA_NamePropertyId, &name);
    std::string text = "(no name)";
    if (name.vt == VT_BSTR) {
      // Each UTF-16 unit is narrowed to a char, which holds for the ASCII names used here.
      // VariantClear then frees the provider's BSTR.
      text.assign(name.bstrVal, name.bstrVal + SysStringLen(name.bstrVal));
      VariantClear(&name);
    }
    return text;
  }

  std::string Step(IRawElementProviderFragment* from, NavigateDirection direction) {
    Held<IRawElementProviderFragment> to;
    EXPECT_EQ(from->Navigate(direction, &to.p), S_OK);
    return Describe(to.p);
  }

  Held<UiaFragment> Element(int index, int generation = kGeneration) {
    return Held<UiaFragment>{UiaFragment::Create(root_.p, generation, index)};
  }

  template <typename Element>
  static VARIANT Property(Element* element, PROPERTYID property) {
    VARIANT value;
    value.vt = VT_EMPTY;
    EXPECT_EQ(element->GetPropertyValue(property, &value), S_OK);
    return value;
  }
  template <typename Element>
  static std::string Text(Element* element, PROPERTYID property) {
    VARIANT value = Property(element, property);
    // "(none)" means the provider gave no value, and "(not text)" means it gave a value of another
    // type.
    if (value.vt != VT_BSTR) return value.vt == VT_EMPTY ? "(none)" : "(not text)";
    std::string text(value.bstrVal, value.bstrVal + SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
  }
  template <typename Element>
  static long Number(Element* element, PROPERTYID property) {
    VARIANT value = Property(element, property);
    // VT_BOOL reads as 1 or 0 and VT_I4 as its value. Any other type gives -1, so a missing
    // property never passes for false.
    if (value.vt == VT_BOOL) return value.boolVal ? 1 : 0;
    return value.vt == VT_I4 ? value.lVal : -1;
  }

  Held<UiaRoot> root_;
};

TEST_F(UiaProvider, TheWindowHoldsTheControlsAndTheMessageHoldsItsTextAndButton) {
  // The root has the same control type number as the message, index 3.
  EXPECT_EQ(Number(root_.p, UIA_ControlTypePropertyId), 50032);
  EXPECT_EQ(Text(root_.p, UIA_NamePropertyId), "Gloamreach");
  // Element 0 is marked active, which adds ", active" to its name.
  EXPECT_EQ(Step(root_.p, NavigateDirection_FirstChild), "first slot: Fire, active");
  EXPECT_EQ(Step(root_.p, NavigateDirection_LastChild), "Combination resulted in Magma.");
  EXPECT_EQ(Step(root_.p, NavigateDirection_Parent), "none");  // the desktop's business
  // The message at index 3 is the next top-level sibling after the button. Its own name is empty,
  // so it reads as its text.
  EXPECT_EQ(Step(Element(2).p, NavigateDirection_NextSibling), "Combination resulted in Magma.");
  EXPECT_EQ(Step(Element(2).p, NavigateDirection_PreviousSibling), "Fire");
  EXPECT_EQ(Step(Element(0).p, NavigateDirection_PreviousSibling), "none");
  EXPECT_EQ(Step(Element(0).p, NavigateDirection_Parent), "root");
  EXPECT_EQ(Step(Element(3).p, NavigateDirection_NextSibling), "none");
  // Indices 4 and 5 are the message's children, not the root's.
  EXPECT_EQ(Step(Element(3).p, NavigateDirection_FirstChild), "Combination resulted in Magma.");
  EXPECT_EQ(Step(Element(3).p, NavigateDirection_LastChild), "Ok");
  EXPECT_EQ(Step(Element(5).p, NavigateDirection_Parent), "Combination resulted in Magma.");
  EXPECT_EQ(Step(Element(5).p, NavigateDirection_NextSibling), "none");
  EXPECT_EQ(Step(Element(1).p, NavigateDirection_FirstChild), "none");
  Held<IRawElementProviderFragment> focus;
  // GetFocus finds index 2, which SetUp gave to MirrorFocus.
  ASSERT_EQ(root_->GetFocus(&focus.p), S_OK);
  EXPECT_EQ(Describe(focus.p), "Combine");
}

TEST_F(UiaProvider, EachElementReadsAsTheBrowsersCopyReads) {
  struct Expected {
    int index;
    long type;
    const char* name;
    const char* status;
    long focusable, focused;
  };
  // Only the entry and the buttons are focusable, and the invoke pattern is offered exactly where
  // an element is focusable. A selected control reports "selected" as its item status. Only index
  // 2 has focus.
  for (const Expected& e :
       {Expected{0, 50020, "first slot: Fire, active", "(none)", 0, 0},
        Expected{1, 50000, "Fire", "selected", 1, 0}, Expected{2, 50000, "Combine", "(none)", 1, 1},
        Expected{3, 50032, "Combination resulted in Magma.", "(none)", 0, 0},
        Expected{4, 50020, "Combination resulted in Magma.", "(none)", 0, 0},
        Expected{5, 50000, "Ok", "(none)", 1, 0}}) {
    SCOPED_TRACE(e.index);
    Held<UiaFragment> element = Element(e.index);
    EXPECT_EQ(Number(element.p, UIA_ControlTypePropertyId), e.type);
    EXPECT_EQ(Text(element.p, UIA_NamePropertyId), e.name);
    EXPECT_EQ(Text(element.p, UIA_ItemStatusPropertyId), e.status);
    EXPECT_EQ(Number(element.p, UIA_IsKeyboardFocusablePropertyId), e.focusable);
    EXPECT_EQ(Number(element.p, UIA_HasKeyboardFocusPropertyId), e.focused);
    EXPECT_EQ(Number(element.p, UIA_IsInvokePatternAvailablePropertyId), e.focusable);
    Held<IUnknown> invoke;
    // GetPatternProvider returns S_OK even for an element without the pattern, and hands back null
    // then.
    EXPECT_EQ(element->GetPatternProvider(UIA_InvokePatternId, &invoke.p), S_OK);
    EXPECT_EQ(invoke.p != nullptr, e.focusable == 1);
  }
}

TEST_F(UiaProvider, InvokeAndSetFocusWaitForTheProgramsNextPass) {
  Held<IInvokeProvider> ok;
  ASSERT_EQ(Element(5)->QueryInterface(__uuidof(IInvokeProvider), reinterpret_cast<void**>(&ok.p)),
            S_OK);
  // SetFocus and Invoke return at once and only queue a request. The queue gives the requests back
  // first in, first out.
  EXPECT_EQ(Element(1)->SetFocus(), S_OK);
  EXPECT_EQ(ok->Invoke(), S_OK);
  // A text takes no request.
  EXPECT_EQ(Element(4)->SetFocus(), static_cast<HRESULT>(0x80131509));

  MirrorRequest request;
  ASSERT_TRUE(TakeMirrorRequest(request));
  EXPECT_EQ(request.kind, MIRROR_FOCUS);
  EXPECT_EQ(request.generation, kGeneration);
  EXPECT_EQ(request.index, 1);
  ASSERT_TRUE(TakeMirrorRequest(request));
  EXPECT_EQ(request.kind, MIRROR_ACTIVATE);
  EXPECT_EQ(request.index, 5);
  EXPECT_FALSE(TakeMirrorRequest(request));
}

TEST_F(UiaProvider, AnElementOfAReplacedListIsGone) {
  Held<UiaFragment> old = Element(2);
  // The new list holds only Combine, under generation 42.
  MirrorControls(kGeneration + 1, {kScreen[2]});
  constexpr HRESULT kGone = static_cast<HRESULT>(0x80040201);
  VARIANT name;
  // The old fragment answers every call with kGone and, for Invoke, queues no request.
  EXPECT_EQ(old->GetPropertyValue(UIA_NamePropertyId, &name), kGone);
  EXPECT_EQ(old->Invoke(), kGone);
  Held<IRawElementProviderFragment> next;
  EXPECT_EQ(old->Navigate(NavigateDirection_Parent, &next.p), kGone);
  MirrorRequest request;
  EXPECT_FALSE(TakeMirrorRequest(request));
  // The same control in the new list is another element.
  SAFEARRAY* before = nullptr;
  SAFEARRAY* after = nullptr;
  ASSERT_EQ(old->GetRuntimeId(&before), S_OK);
  ASSERT_EQ(Element(0, kGeneration + 1)->GetRuntimeId(&after), S_OK);
  // Element 1 of each runtime id differs, although both fragments stand for the same control at
  // different indices of different lists.
  LONG at = 1, was = 0, now = 0;
  SafeArrayGetElement(before, &at, &was);
  SafeArrayGetElement(after, &at, &now);
  EXPECT_NE(was, now);
  SafeArrayDestroy(before);
  SafeArrayDestroy(after);
}

// Drawable pixels to screen pixels: scaled to the client area (here half the drawable's size,
// as on a HiDPI screen's drawable), then moved to where the client area is on the screen.
TEST_F(UiaProvider, BoundsAreWhereTheControlIsDrawnOnTheScreen) {
  // A WS_POPUP window has no frame, so its client area is the 300 x 200 rectangle at (40, 30).
  HWND window = CreateWindowExW(0, L"STATIC", L"bounds", WS_POPUP | WS_VISIBLE, 40, 30, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  {
    auto lock = LockUiaTree();
    UiaTree().window = window;
    // A 600 x 400 drawable over that client area scales by one half. The button at (500, 456), 42
    // x 12, becomes 21 x 6 at (290, 258) on the screen.
    UiaTree().drawablew = 600;
    UiaTree().drawableh = 400;
  }
  UiaRect rect{};
  EXPECT_EQ(Element(2)->get_BoundingRectangle(&rect), S_OK);
  EXPECT_EQ(rect.left, 40 + 250);
  EXPECT_EQ(rect.top, 30 + 228);
  EXPECT_EQ(rect.width, 21);
  EXPECT_EQ(rect.height, 6);
  Held<IRawElementProviderFragment> found;
  // The screen point (141, 121) is (101, 91) in the client area and (202, 182) in the drawable.
  // That lies inside the message (100 to 328, 100 to 196) and Ok (200 to 212, 180 to 192), but
  // below the text's rows 112 to 172.
  ASSERT_EQ(root_->ElementProviderFromPoint(40 + 101, 30 + 91, &found.p), S_OK);
  EXPECT_EQ(Describe(found.p), "Ok");  // the innermost: the message's button
  {
    auto lock = LockUiaTree();
    // The window is cleared before it is destroyed, so the shared tree holds no dead handle into
    // later tests.
    UiaTree().window = nullptr;
  }
  DestroyWindow(window);
}

}  // namespace
