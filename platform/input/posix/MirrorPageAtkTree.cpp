/*
 * Keeps the ATK objects in step with the mirrored controls. Show finds each control's dialog
 * (Parents), reuses the last list's objects where it can (Match), creates the rest, and refreshes
 * each object's role, name, states and bounds (Update). It then moves children between containers
 * with `children-changed` signals (Regroup) and marks objects that are gone as defunct. controls_,
 * parents_ and objects_ keep the last list for the next Show and for Focus. Announce runs last,
 * because its call to Focus reads the list just stored.
 */
#include "platform/input/posix/MirrorPageAtkTree.h"

#include <algorithm>

namespace {

std::string Utf8(const String& text) {
  return ToUtf8(text);
}

// True when c's rectangle lies wholly within d's, edges included: c at (10,10,5,5) is inside d at
// (0,0,15,15) because 10+5 <= 0+15.
bool Inside(const MirroredControl& c, const MirroredControl& d) {
  return c.x >= d.x && c.y >= d.y && c.x + c.w <= d.x + d.w && c.y + c.h <= d.y + d.h;
}

bool TakesFocus(const MirroredControl& c) {
  return c.role == MIRROR_BUTTON || c.role == MIRROR_ENTRY;
}

bool Modal(const MirroredControl& c) {
  return c.role == MIRROR_DIALOG && c.active;
}

// The type is fixed when the object is made, and Match reuses an object only for a control of the
// same role, so a reused object keeps the right type.
GType TypeOf(const MirroredControl& c) {
  if (TakesFocus(c)) return gloam_button_get_type();
  if (c.role == MIRROR_TEXT) return gloam_label_get_type();
  return GLOAM_TYPE_ACCESSIBLE;
}

// What a label reads: its name, and that it is the one that acts next.
std::string LabelText(const MirroredControl& c) {
  return Utf8(c.name) + (c.active ? ", active" : "");
}

// Sets the name only when it differs, so listeners are not told of a name change when the name is
// the same.
void SetName(GloamAccessible* object, const std::string& name) {
  const char* now = atk_object_get_name(ATK_OBJECT(object));
  if (!now || name != now) atk_object_set_name(ATK_OBJECT(object), name.c_str());
}

void SetDescription(GloamAccessible* object, const std::string& description) {
  // A missing description counts as empty, so an empty description on an object that has none
  // changes nothing.
  const char* now = atk_object_get_description(ATK_OBJECT(object));
  if ((now ? now : std::string()) != description) {
    atk_object_set_description(ATK_OBJECT(object), description.c_str());
  }
}

GPtrArray* Children(GloamAccessible* container) {
  return container->children;
}

bool Holds(const std::vector<GloamAccessible*>& list, const GloamAccessible* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

AtkRole RoleOf(const MirroredControl& control) {
  switch (control.role) {
    case MIRROR_BUTTON:
    case MIRROR_ENTRY:
      return ATK_ROLE_PUSH_BUTTON;
    case MIRROR_DIALOG:
      // A dialog becomes an alert only while it is active, so Update switches the role when a
      // dialog gains or loses that state.
      return control.active ? ATK_ROLE_ALERT : ATK_ROLE_DIALOG;
    default:
      return ATK_ROLE_LABEL;
  }
}

AccessibleTree::AccessibleTree(const char* program)
    : application_(NewAccessible(GLOAM_TYPE_ACCESSIBLE, ATK_ROLE_APPLICATION, program)),
      frame_(NewAccessible(GLOAM_TYPE_ACCESSIBLE, ATK_ROLE_FRAME, program)) {
  // The frame reports the window's extents; until the first Show it is the application's only
  // child and has no children of its own.
  frame_->window = true;
  for (AtkStateType state : {ATK_STATE_SHOWING, ATK_STATE_ACTIVE, ATK_STATE_RESIZABLE}) {
    SetAccessibleState(frame_, state, true);
  }
  atk_object_set_parent(ATK_OBJECT(frame_), ATK_OBJECT(application_));
  g_ptr_array_add(Children(application_), g_object_ref(frame_));
}

AccessibleTree::~AccessibleTree() {
  // Each object's children array is emptied before the tree drops its reference to that object;
  // the frame and the application go last.
  for (GloamAccessible* object : objects_) {
    g_ptr_array_set_size(Children(object), 0);
    g_object_unref(object);
  }
  if (notification_) g_object_unref(notification_);
  g_ptr_array_set_size(Children(frame_), 0);
  g_object_unref(frame_);
  g_ptr_array_set_size(Children(application_), 0);
  g_object_unref(application_);
}

GloamAccessible* AccessibleTree::Control(int index) const {
  // Any index outside the last list, -1 included, gives null, which Focus takes as "no focus".
  if (index < 0 || index >= static_cast<int>(objects_.size())) return nullptr;
  return objects_[index];
}

void AccessibleTree::SetTitle(const char* title) {
  SetName(frame_, title ? title : "");
}

// Each control's dialog: the innermost one drawn around it before it in the list, else -1.
std::vector<int> AccessibleTree::Parents(const std::vector<MirroredControl>& controls) const {
  std::vector<int> parents(controls.size(), -1);
  for (size_t i = 0; i < controls.size(); ++i) {
    // Walks backward, so the nearest enclosing dialog before the control wins. With dialog 0 at
    // (0,0,100,100), dialog 1 at (10,10,50,50) and a button at (20,20,5,5), the parents are [-1,
    // 0, 1]. A parent's index is always below its child's.
    for (int d = static_cast<int>(i) - 1; d >= 0; --d) {
      if (controls[d].role == MIRROR_DIALOG && Inside(controls[i], controls[d])) {
        parents[i] = d;
        break;
      }
    }
  }
  return parents;
}

// The object for each new control: its own when it stays shown, else a new one (null here).
std::vector<GloamAccessible*> AccessibleTree::Match(const std::vector<MirroredControl>& controls,
                                                    const std::vector<int>& parents,
                                                    bool sameLayout) {
  std::vector<GloamAccessible*> objects(controls.size(), nullptr);
  // Same layout: each position keeps its old object unless the role changed; a changed role leaves
  // null, so a new object is made.
  if (sameLayout && controls.size() == objects_.size()) {
    for (size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].role == controls_[i].role) objects[i] = objects_[i];
    }
    return objects;
  }
  std::vector<bool> taken(objects_.size(), false);
  for (size_t i = 0; i < controls.size(); ++i) {
    // Containers are compared by object, and a parent always comes earlier in the list, so its
    // match is already known. If a dialog got no old object its parent is null, which no old
    // object's container equals, so all its children are new as well.
    const GloamAccessible* parent = parents[i] < 0 ? frame_ : objects[parents[i]];
    for (size_t j = 0; j < objects_.size(); ++j) {
      const GloamAccessible* was = parents_[j] < 0 ? frame_ : objects_[parents_[j]];
      // Among duplicates, the old objects are handed out in list order, and `taken` keeps one
      // object from going to two controls.
      if (taken[j] || was != parent || controls_[j].role != controls[i].role ||
          controls_[j].name != controls[i].name) {
        continue;
      }
      taken[j] = true;
      objects[i] = objects_[j];
      break;
    }
  }
  return objects;
}

void AccessibleTree::Update(GloamAccessible* object, const MirroredControl& control, int index) {
  object->index = index;
  // Compared before the fields are overwritten, so `bounds-changed` fires only for a real move or
  // resize.
  const bool moved = object->x != control.x || object->y != control.y || object->w != control.w ||
                     object->h != control.h;
  object->x = control.x;
  object->y = control.y;
  object->w = control.w;
  object->h = control.h;
  if (atk_object_get_role(ATK_OBJECT(object)) != RoleOf(control)) {
    atk_object_set_role(ATK_OBJECT(object), RoleOf(control));
  }
  if (control.role == MIRROR_TEXT) {
    SetName(object, LabelText(control));
  } else if (control.role != MIRROR_DIALOG) {
    SetName(object, Utf8(control.name));
  }
  SetAccessibleState(object, ATK_STATE_SHOWING, true);
  SetAccessibleState(object, ATK_STATE_FOCUSABLE, TakesFocus(control));
  SetAccessibleState(object, ATK_STATE_SELECTABLE, TakesFocus(control));
  SetAccessibleState(object, ATK_STATE_SELECTED, control.selected);
  // A picked button is a ticked check box or a chosen tool.
  SetAccessibleState(object, ATK_STATE_CHECKED, control.selected && control.role == MIRROR_BUTTON);
  // A modal dialog reports MODAL and not ACTIVE.
  SetAccessibleState(object, ATK_STATE_ACTIVE, control.active && !Modal(control));
  SetAccessibleState(object, ATK_STATE_MODAL, Modal(control));
  if (moved) {
    AtkRectangle r{control.x, control.y, control.w, control.h};
    g_signal_emit_by_name(object, "bounds-changed", &r);
  }
}

// Puts every object into its container (the frame or its dialog) in reading order, telling
// each container's listeners which children left and which came.
void AccessibleTree::Regroup(const std::vector<GloamAccessible*>& objects,
                             const std::vector<int>& parents) {
  // The frame, every old object and every new object, each listed once, so a dialog that
  // disappeared has its children removed as well.
  std::vector<GloamAccessible*> containers{frame_};
  for (GloamAccessible* object : objects_) containers.push_back(object);
  for (GloamAccessible* object : objects) {
    if (!Holds(containers, object)) containers.push_back(object);
  }
  for (GloamAccessible* container : containers) {
    std::vector<GloamAccessible*> now;
    // A container no longer in the list gets an empty list, which removes all its children.
    const bool shown = container == frame_ || Holds(objects, container);
    for (size_t i = 0; shown && i < objects.size(); ++i) {
      const GloamAccessible* parent = parents[i] < 0 ? frame_ : objects[parents[i]];
      if (parent == container) now.push_back(objects[i]);
    }
    // The notification stays the frame's last child across regroups.
    if (container == frame_ && notification_) now.push_back(notification_);
    GPtrArray* children = Children(container);
    std::vector<GloamAccessible*> before;
    for (guint k = 0; k < children->len; ++k) {
      before.push_back(GLOAM_ACCESSIBLE(g_ptr_array_index(children, k)));
    }
    if (before == now) continue;
    // Removes from the back, so each index in the signal is the child's place at the time it is
    // removed. The extra reference keeps the child alive while listeners run.
    for (int k = static_cast<int>(before.size()) - 1; k >= 0; --k) {
      if (Holds(now, before[k])) continue;
      GloamAccessible* gone = before[k];
      g_object_ref(gone);
      g_ptr_array_remove_index(children, static_cast<guint>(k));
      g_signal_emit_by_name(container, "children-changed::remove", k, gone);
      g_object_unref(gone);
    }
    // The array is then rebuilt in reading order. Only newcomers get an `add` signal, with their
    // new index; children that stay but change place get none.
    g_ptr_array_set_size(children, 0);
    for (GloamAccessible* child : now) {
      g_ptr_array_add(children, g_object_ref(child));
      if (atk_object_get_parent(ATK_OBJECT(child)) != ATK_OBJECT(container)) {
        atk_object_set_parent(ATK_OBJECT(child), ATK_OBJECT(container));
      }
    }
    for (size_t k = 0; k < now.size(); ++k) {
      if (!Holds(before, now[k])) {
        g_signal_emit_by_name(container, "children-changed::add", static_cast<guint>(k), now[k]);
      }
    }
  }
}

void AccessibleTree::Show(const std::vector<MirroredControl>& controls, bool sameLayout) {
  const std::vector<int> parents = Parents(controls);
  std::vector<GloamAccessible*> objects = Match(controls, parents, sameLayout);
  std::vector<bool> created(controls.size(), false);
  for (size_t i = 0; i < controls.size(); ++i) {
    // A reused object gets a reference for the new list, because every old reference is dropped
    // below. A new object keeps the reference NewAccessible gave, so each object holds one
    // reference from the tree.
    if (objects[i]) {
      g_object_ref(objects[i]);
      continue;
    }
    objects[i] = NewAccessible(TypeOf(controls[i]), RoleOf(controls[i]), "");
    created[i] = true;
  }
  // Objects are complete before Regroup, so listeners that hear `children-changed::add` read the
  // final role, name and states.
  for (size_t i = 0; i < controls.size(); ++i) {
    Update(objects[i], controls[i], static_cast<int>(i));
  }
  // A dialog is named by its title, or by its text when it has none; a titled one is described
  // by its text.
  for (size_t d = 0; d < controls.size(); ++d) {
    if (controls[d].role != MIRROR_DIALOG) continue;
    std::string text;
    for (size_t i = d + 1; i < controls.size(); ++i) {
      if (parents[i] == static_cast<int>(d) && controls[i].role == MIRROR_TEXT) {
        text = Utf8(controls[i].name);
        break;
      }
    }
    const std::string title = Utf8(controls[d].name);
    SetName(objects[d], title.empty() ? text : title);
    SetDescription(objects[d], title.empty() ? "" : text);
  }
  Regroup(objects, parents);
  // An object not kept loses the focus if it had it, its index becomes -1, and it turns defunct
  // and not showing. The reference is dropped just after.
  for (GloamAccessible* object : objects_) {
    if (Holds(objects, object)) continue;
    if (object == focused_) focused_ = nullptr;
    object->index = -1;
    SetAccessibleState(object, ATK_STATE_SHOWING, false);
    SetAccessibleState(object, ATK_STATE_DEFUNCT, true);
  }
  for (GloamAccessible* object : objects_) g_object_unref(object);
  objects_ = std::move(objects);
  controls_ = controls;
  parents_ = parents;
  // Called after the stored list is replaced, so the Focus inside Announce checks against the new
  // list.
  Announce(controls, objects_, parents, created);
}

// A modal dialog just shown: its text is announced and shown as a notification, and the
// screen reader's focus goes to its first button, as a system's own message box does.
void AccessibleTree::Announce(const std::vector<MirroredControl>& controls,
                              const std::vector<GloamAccessible*>& objects,
                              const std::vector<int>& parents, const std::vector<bool>& created) {
  // Only the first modal dialog in the list is considered.
  const auto modal = std::find_if(controls.begin(), controls.end(), Modal);
  if (modal == controls.end()) {
    HideNotification();
    return;
  }
  const int d = static_cast<int>(modal - controls.begin());
  // A modal dialog kept from the last list is not announced again, and its notification stays.
  if (!created[d]) return;
  // Its first text, else its title.
  std::string text;
  int button = -1;
  for (size_t i = d + 1; i < controls.size(); ++i) {
    if (parents[i] != d) continue;
    if (controls[i].role == MIRROR_TEXT && text.empty()) text = Utf8(controls[i].name);
    if (button < 0 && TakesFocus(controls[i])) button = static_cast<int>(i);
  }
  if (text.empty()) text = Utf8(controls[d].name);
  g_signal_emit_by_name(objects[d], "announcement", text.c_str());
  // Hidden before it is shown, so at most one notification exists.
  HideNotification();
  ShowNotification(text, controls[d]);
  if (button >= 0) Focus(button);
}

void AccessibleTree::ShowNotification(const std::string& text, const MirroredControl& where) {
  // Takes the dialog's rectangle. It is added after Regroup as the frame's last child, at index
  // len - 1.
  notification_ = NewAccessible(gloam_label_get_type(), ATK_ROLE_NOTIFICATION, text.c_str());
  notification_->x = where.x;
  notification_->y = where.y;
  notification_->w = where.w;
  notification_->h = where.h;
  atk_object_set_parent(ATK_OBJECT(notification_), ATK_OBJECT(frame_));
  GPtrArray* children = Children(frame_);
  g_ptr_array_add(children, g_object_ref(notification_));
  g_signal_emit_by_name(frame_, "children-changed::add", children->len - 1, notification_);
  SetAccessibleState(notification_, ATK_STATE_SHOWING, true);
}

void AccessibleTree::HideNotification() {
  if (!notification_) return;
  GloamAccessible* gone = notification_;
  // Cleared first, so the next Regroup does not put it back. The signal is sent only if the frame
  // still holds it.
  notification_ = nullptr;
  SetAccessibleState(gone, ATK_STATE_SHOWING, false);
  GPtrArray* children = Children(frame_);
  guint at = 0;
  if (g_ptr_array_find(children, gone, &at)) {
    g_ptr_array_remove_index(children, at);
    g_signal_emit_by_name(frame_, "children-changed::remove", at, gone);
  }
  g_object_unref(gone);
}

void AccessibleTree::Focus(int index) {
  GloamAccessible* target = Control(index);
  // Returns early when the target is already focused, including -1 when nothing is focused.
  if (target == focused_) return;
  // A message keeps the focus on its own buttons.
  const auto modal = std::find_if(controls_.begin(), controls_.end(), Modal);
  // While a modal dialog is in the list, only its direct children can take the focus; -1 is
  // refused too, so the focus cannot be cleared.
  if (modal != controls_.end() &&
      (!target || atk_object_get_parent(ATK_OBJECT(target)) !=
                      ATK_OBJECT(Control(static_cast<int>(modal - controls_.begin()))))) {
    return;
  }
  if (focused_) SetAccessibleState(focused_, ATK_STATE_FOCUSED, false);
  focused_ = target;
  if (!target) return;
  SetAccessibleState(target, ATK_STATE_FOCUSED, true);
  // The ATK focus tracker call is deprecated; the macros silence only that warning.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  atk_focus_tracker_notify(ATK_OBJECT(target));
  G_GNUC_END_IGNORE_DEPRECATIONS
}
