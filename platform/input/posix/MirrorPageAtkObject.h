// MirrorPageAtkObject: the accessible objects a screen reader reads over AT-SPI, as ATK classes.
// One class holds every object's place and states and answers as a component (extents in screen
// pixels, the focus asked for); buttons add the `click` action, labels and notifications their
// text. The tree they form is kept by AccessibleTree (MirrorPageAtkTree.h); what a request does is
// the bridge's (AskFromPage).
#pragma once

#include <atk/atk.h>

#include <cstdint>

G_BEGIN_DECLS

#define GLOAM_TYPE_ACCESSIBLE (gloam_accessible_get_type())
#define GLOAM_ACCESSIBLE(o) \
  (G_TYPE_CHECK_INSTANCE_CAST((o), GLOAM_TYPE_ACCESSIBLE, GloamAccessible))
#define GLOAM_IS_ACCESSIBLE(o) (G_TYPE_CHECK_INSTANCE_TYPE((o), GLOAM_TYPE_ACCESSIBLE))

struct GloamAccessible {
  AtkObject parent;
  int index;            // the control's place in the mirrored list; -1 for the others
  bool window;          // the frame: its extents are the window's
  int x, y, w, h;       // a control's rectangle in the window's drawable pixels
  uint64_t states;      // bit n set: AtkStateType n, besides those every object has
  GPtrArray* children;  // AtkObject*, each holding a reference
};

struct GloamAccessibleClass {
  AtkObjectClass parent;
};

GType gloam_accessible_get_type(void);
GType gloam_button_get_type(void);
GType gloam_label_get_type(void);

G_END_DECLS

// A new object of `type` (one of the three above) with a role and a name; the caller owns it.
GloamAccessible* NewAccessible(GType type, AtkRole role, const char* name);

// Sets or clears a state, telling listeners when it changes.
void SetAccessibleState(GloamAccessible* object, AtkStateType state, bool on);
bool HasAccessibleState(const GloamAccessible* object, AtkStateType state);

// The window's rectangle on the screen, in pixels (the bridge's, from the system's window).
AtkRectangle WindowOnScreen();
// A screen reader's request on the control at `index` (MirrorRequestKind): the bridge queues it
// for the program, which acts on it in its own pass.
void AskFromPage(int kind, int index);
