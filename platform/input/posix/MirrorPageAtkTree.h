// MirrorPageAtkTree: the program's accessible objects over ATK. The application holds a frame (the
// window); the frame holds one object for each mirrored control, a control drawn inside a
// dialog being that dialog's child. Buttons and entries are push buttons with a `click` action,
// texts labels, dialogs dialogs, or alerts while they are modal. An object stays the same while
// its control stays shown (same role, name and dialog); the others come and go with
// `children-changed`. A modal dialog that appears is announced, and shown as a notification
// beside it while it stays (screen readers that do not speak announcements speak those).
#pragma once

#include <atk/atk.h>

#include <string>
#include <vector>

#include "platform/input/AssistiveMirror.h"
#include "platform/input/posix/MirrorPageAtkObject.h"

class AccessibleTree {
 public:
  explicit AccessibleTree(const char* program);
  ~AccessibleTree();
  AccessibleTree(const AccessibleTree&) = delete;
  AccessibleTree& operator=(const AccessibleTree&) = delete;

  AtkObject* Root() const { return ATK_OBJECT(application_); }
  GloamAccessible* Frame() const { return frame_; }
  // The object of the control at `index` of the last list; null when there is none.
  GloamAccessible* Control(int index) const;
  // The message shown as a notification, null when none is.
  GloamAccessible* Notification() const { return notification_; }

  void SetTitle(const char* title);
  // The new list of controls. `sameLayout`: the same controls in the same places as the last
  // list (only names and states may differ), so each keeps its object.
  void Show(const std::vector<MirroredControl>& controls, bool sameLayout);
  // The keyboard focus on the control at `index`, -1 for none.
  void Focus(int index);

 private:
  std::vector<int> Parents(const std::vector<MirroredControl>& controls) const;
  std::vector<GloamAccessible*> Match(const std::vector<MirroredControl>& controls,
                                      const std::vector<int>& parents, bool sameLayout);
  void Update(GloamAccessible* object, const MirroredControl& control, int index);
  void Regroup(const std::vector<GloamAccessible*>& objects, const std::vector<int>& parents);
  void Announce(const std::vector<MirroredControl>& controls,
                const std::vector<GloamAccessible*>& objects, const std::vector<int>& parents,
                const std::vector<bool>& created);
  void ShowNotification(const std::string& text, const MirroredControl& where);
  void HideNotification();

  GloamAccessible* application_;
  GloamAccessible* frame_;
  GloamAccessible* notification_ = nullptr;
  GloamAccessible* focused_ = nullptr;
  // The last list, its parents (-1: the frame) and the objects for it (each holds a reference).
  std::vector<MirroredControl> controls_;
  std::vector<int> parents_;
  std::vector<GloamAccessible*> objects_;
};

// The object's ATK role for a mirrored control.
AtkRole RoleOf(const MirroredControl& control);
