/*
 * Defines the ATK object types that form the mirrored tree: a base type holding a child array, a
 * state bitmask, a control index and a window-relative rectangle, plus button and label subtypes
 * that add a click action and read-only text. Children, index in parent, states, extents and layer
 * are answered from those fields. Focus and click requests from the assistive side are not carried
 * out here; they are queued through AskFromPage with the object's control index for the program to
 * act on. NewAccessible builds objects, and SetAccessibleState keeps the bitmask and ATK's
 * state-change notices in step.
 */
#include "platform/input/posix/MirrorPageAtkObject.h"

#include "platform/input/AssistiveMirror.h"

// ---------------------------------------------------------------------------------------------
// Every object: its children, its states and its place.

namespace {

// Declared ahead because the type-definition macro below refers to it.
void ComponentInit(AtkComponentIface* iface);

}  // namespace

// Registers the base type as an AtkObject subclass implementing AtkComponent. The macro also
// provides the gloam_accessible_parent_class that Finalize chains to.
G_DEFINE_TYPE_WITH_CODE(GloamAccessible, gloam_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit))

namespace {

GloamAccessible* Self(gpointer object) {
  return GLOAM_ACCESSIBLE(object);
}

gint NChildren(AtkObject* object) {
  return static_cast<gint>(Self(object)->children->len);
}

// ATK's ref_child hands the caller a new reference; an index out of range gives null.
AtkObject* RefChild(AtkObject* object, gint i) {
  GPtrArray* children = Self(object)->children;
  if (i < 0 || static_cast<guint>(i) >= children->len) return nullptr;
  return ATK_OBJECT(g_object_ref(g_ptr_array_index(children, i)));
}

// Searches the parent's child array for this object: -1 without a parent or when the object is not
// among its children.
gint IndexInParent(AtkObject* object) {
  AtkObject* parent = atk_object_get_parent(object);
  if (!parent) return -1;
  if (!GLOAM_IS_ACCESSIBLE(parent)) return 0;  // the application object's place at the root
  guint at = 0;
  return g_ptr_array_find(Self(parent)->children, object, &at) ? static_cast<gint>(at) : -1;
}

// What every object shown has, with the object's own states.
AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  const AtkStateType always[] = {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE};
  atk_state_set_add_states(set, const_cast<AtkStateType*>(always), G_N_ELEMENTS(always));
  const uint64_t states = Self(object)->states;
  // Bit n of the mask stands for AtkStateType n; only bits below both 64 and ATK's last defined
  // state are reported.
  for (int n = 0; n < ATK_STATE_LAST_DEFINED && n < 64; ++n) {
    if (states >> n & 1) atk_state_set_add_state(set, static_cast<AtkStateType>(n));
  }
  return set;
}

// The child array's free function unrefs each child, so dropping the array releases them before
// the parent class finalizes.
void Finalize(GObject* object) {
  g_ptr_array_unref(Self(object)->children);
  G_OBJECT_CLASS(gloam_accessible_parent_class)->finalize(object);
}

// The rectangle of `object` relative to the window.
AtkRectangle InWindow(GloamAccessible* object) {
  // The window object spans the whole window from 0,0 at the window's current size; any other
  // object uses its stored rectangle.
  if (object->window) {
    const AtkRectangle screen = WindowOnScreen();
    return {0, 0, screen.width, screen.height};
  }
  return {object->x, object->y, object->w, object->h};
}

// Example: an object at 10,20 in a window placed at 100,50 reports 110,70 in screen coordinates,
// and 5,15 relative to a parent dialog at 5,5. Window coordinates use the rectangle unchanged.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coords) {
  GloamAccessible* object = Self(component);
  AtkRectangle r = InWindow(object);
  if (atk_object_get_role(ATK_OBJECT(object)) == ATK_ROLE_APPLICATION) {
    r = {0, 0, 0, 0};  // the application has no place of its own, only its window
  } else if (coords == ATK_XY_SCREEN) {
    const AtkRectangle screen = WindowOnScreen();
    r.x += screen.x;
    r.y += screen.y;
  } else if (coords == ATK_XY_PARENT) {
    AtkObject* parent = atk_object_get_parent(ATK_OBJECT(object));
    // Only parents of this type have a rectangle; under any other parent the window-relative place
    // stands.
    if (parent && GLOAM_IS_ACCESSIBLE(parent)) {
      const AtkRectangle around = InWindow(Self(parent));
      r.x -= around.x;
      r.y -= around.y;
    }
  }
  *x = r.x;
  *y = r.y;
  *width = r.width;
  *height = r.height;
}

gboolean GrabFocus(AtkComponent* component) {
  GloamAccessible* object = Self(component);
  // TRUE means only that the request was queued for the program, not that focus has moved. Objects
  // without a control index, or not focusable, refuse.
  if (object->index < 0 || !HasAccessibleState(object, ATK_STATE_FOCUSABLE)) return FALSE;
  AskFromPage(MIRROR_FOCUS, object->index);
  return TRUE;
}

AtkLayer GetLayer(AtkComponent* component) {
  // The window object lies on the window layer; every other object is a widget.
  return Self(component)->window ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->grab_focus = GrabFocus;
  iface->get_layer = GetLayer;
}

}  // namespace

// Installs the overrides on the class, so the button and label subtypes inherit them.
static void gloam_accessible_class_init(GloamAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = NChildren;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = IndexInParent;
  atk->ref_state_set = RefStateSet;
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

// New objects start with control index -1, which focus and click requests refuse, and with an
// empty child array that unrefs each child it drops.
static void gloam_accessible_init(GloamAccessible* self) {
  self->index = -1;
  self->children = g_ptr_array_new_with_free_func(g_object_unref);
}

// ---------------------------------------------------------------------------------------------
// Buttons (and entries): one action, `click`.

namespace {

constexpr const char* kClick = "click";

gint NActions(AtkAction*) {
  return 1;
}

// Only action 0 exists. Like focus, the click is queued for the program rather than performed.
gboolean DoAction(AtkAction* action, gint i) {
  GloamAccessible* object = Self(action);
  if (i != 0 || object->index < 0) return FALSE;
  AskFromPage(MIRROR_ACTIVATE, object->index);
  return TRUE;
}

const gchar* ActionName(AtkAction*, gint i) {
  return i == 0 ? kClick : nullptr;
}

void ActionInit(AtkActionIface* iface) {
  iface->get_n_actions = NActions;
  iface->do_action = DoAction;
  iface->get_name = ActionName;
  iface->get_localized_name = ActionName;
}

}  // namespace

using GloamButton = GloamAccessible;
using GloamButtonClass = GloamAccessibleClass;
// Buttons reuse the base struct and class, so the type adds only the action interface; the empty
// init functions are required by the macro.
G_DEFINE_TYPE_WITH_CODE(GloamButton, gloam_button, GLOAM_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))

static void gloam_button_class_init(GloamButtonClass*) {}
static void gloam_button_init(GloamButton*) {}

// ---------------------------------------------------------------------------------------------
// Labels and notifications: their name is their text.

namespace {

// A missing name reads as empty text, so counts and substrings stay valid.
const gchar* TextOf(AtkText* text) {
  const gchar* name = atk_object_get_name(ATK_OBJECT(text));
  return name ? name : "";
}

// Counts characters, not bytes: a name of "café" gives 4.
gint CharacterCount(AtkText* text) {
  return static_cast<gint>(g_utf8_strlen(TextOf(text), -1));
}

// Characters `start` to `end` (-1: to the end), clamped to the text.
gchar* GetText(AtkText* text, gint start, gint end) {
  const gint count = CharacterCount(text);
  // Example: with 5 characters, (2, -1) becomes 2 to 5; (7, 3) becomes 3 to 3, the empty string.
  if (end < 0 || end > count) end = count;
  if (start < 0) start = 0;
  if (start > end) start = end;
  return g_utf8_substring(TextOf(text), start, end);
}

gunichar CharacterAt(AtkText* text, gint offset) {
  // Offsets outside the text give character 0.
  if (offset < 0 || offset >= CharacterCount(text)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(TextOf(text), offset));
}

// Static text has no caret, so the start is always reported.
gint CaretOffset(AtkText*) {
  return 0;
}

// A character asked for is that character; a word, sentence, line or paragraph is the whole
// text, which is one line.
gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                gint* end) {
  const gint count = CharacterCount(text);
  // Example: offset 9 in a 5-character text clamps to start 5 and end 5, giving the empty string.
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    *start = offset < 0 ? 0 : (offset > count ? count : offset);
    *end = *start < count ? *start + 1 : count;
  } else {
    *start = 0;
    *end = count;
  }
  return GetText(text, *start, *end);
}

gchar* TextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  // Only the character boundary keeps its meaning; every other boundary is answered with the whole
  // text.
  const AtkTextGranularity granularity =
      boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE;
  return StringAt(text, offset, granularity, start, end);
}

void TextInit(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_character_count = CharacterCount;
  iface->get_character_at_offset = CharacterAt;
  iface->get_caret_offset = CaretOffset;
  iface->get_string_at_offset = StringAt;
  iface->get_text_at_offset = TextAtOffset;
}

}  // namespace

using GloamLabel = GloamAccessible;
using GloamLabelClass = GloamAccessibleClass;
// Labels reuse the base struct and class, adding only the text interface.
G_DEFINE_TYPE_WITH_CODE(GloamLabel, gloam_label, GLOAM_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit))

static void gloam_label_class_init(GloamLabelClass*) {}
static void gloam_label_init(GloamLabel*) {}

// ---------------------------------------------------------------------------------------------

GloamAccessible* NewAccessible(GType type, AtkRole role, const char* name) {
  // The caller receives the reference from g_object_new; the object is initialized before its role
  // and name are set.
  auto* object = static_cast<GloamAccessible*>(g_object_new(type, nullptr));
  atk_object_initialize(ATK_OBJECT(object), nullptr);
  atk_object_set_role(ATK_OBJECT(object), role);
  atk_object_set_name(ATK_OBJECT(object), name);
  return object;
}

void SetAccessibleState(GloamAccessible* object, AtkStateType state, bool on) {
  // Returning early on an unchanged state means ATK hears a notice only on a real change; the XOR
  // then flips just that bit.
  if (HasAccessibleState(object, state) == on) return;
  object->states ^= uint64_t{1} << state;
  atk_object_notify_state_change(ATK_OBJECT(object), state, on);
}

bool HasAccessibleState(const GloamAccessible* object, AtkStateType state) {
  // Shifts the mask down by the state's number and tests the lowest bit.
  return (object->states >> state & 1) != 0;
}
