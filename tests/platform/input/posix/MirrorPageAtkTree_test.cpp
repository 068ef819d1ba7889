// The accessible tree over ATK, with no bus: what the AT-SPI bridge would tell a screen reader,
// read back from the objects and the signals they emit.
#include "platform/input/posix/MirrorPageAtkTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/MirrorPage.h"

namespace {

MirroredControl Control(int role, int x, int y, int w, const char* name, bool active = false) {
  MirroredControl c;
  c.role = role;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = 24;
  c.name = FromUtf8(name);
  c.active = active;
  return c;
}

// The categories screen, cut down: a slot, the count and three buttons.
std::vector<MirroredControl> Categories(const char* count = "Found: 4 / 128") {
  return {Control(MIRROR_TEXT, 0, 24, 24, "first slot: empty", true),
          Control(MIRROR_ENTRY, 48, 120, 96, "Energy"),
          Control(MIRROR_ENTRY, 240, 120, 84, "Fluid"), Control(MIRROR_TEXT, 48, 912, 192, count),
          Control(MIRROR_BUTTON, 1020, 912, 84, "Combine")};
}

// A message over the screen: the dialog, its text and its button drawn inside it.
std::vector<MirroredControl> Message() {
  MirroredControl box = Control(MIRROR_DIALOG, 348, 384, 456, "", true);
  box.h = 192;
  MirroredControl text = Control(MIRROR_TEXT, 360, 408, 432, "Combination resulted in Magma.");
  text.h = 120;
  return {box, text, Control(MIRROR_BUTTON, 552, 528, 24, "Ok")};
}

std::string Name(AtkObject* object) {
  const char* name = atk_object_get_name(object);
  return name ? name : "";
}

std::vector<std::string> ChildNames(AtkObject* parent) {
  std::vector<std::string> names;
  for (int i = 0; i < atk_object_get_n_accessible_children(parent); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(parent, i);
    names.push_back(Name(child));
    g_object_unref(child);
  }
  return names;
}

bool Has(GloamAccessible* object, AtkStateType state) {
  AtkStateSet* set = atk_object_ref_state_set(ATK_OBJECT(object));
  const bool has = atk_state_set_contains_state(set, state);
  g_object_unref(set);
  return has;
}

// The children-changed signals of an object, as "remove 2 Fluid" lines.
struct ChildrenChanges {
  explicit ChildrenChanges(GloamAccessible* object) {
    g_signal_connect(object, "children-changed::add", G_CALLBACK(Added), this);
    g_signal_connect(object, "children-changed::remove", G_CALLBACK(Removed), this);
  }
  static void Added(AtkObject*, guint index, gpointer child, ChildrenChanges* heard) {
    heard->lines.push_back("add " + std::to_string(index) + " " + Name(ATK_OBJECT(child)));
  }
  static void Removed(AtkObject*, guint index, gpointer child, ChildrenChanges* heard) {
    heard->lines.push_back("remove " + std::to_string(index) + " " + Name(ATK_OBJECT(child)));
  }
  std::vector<std::string> lines;
};

// Every announcement's text, from any object.
class Announcements {
 public:
  Announcements()
      : signal_(g_signal_lookup("announcement", ATK_TYPE_OBJECT)),
        hook_(g_signal_add_emission_hook(signal_, 0, Heard, &texts, nullptr)) {}
  ~Announcements() { g_signal_remove_emission_hook(signal_, hook_); }
  std::vector<std::string> texts;

 private:
  static gboolean Heard(GSignalInvocationHint*, guint n, const GValue* values, gpointer data) {
    if (n >= 2)
      static_cast<std::vector<std::string>*>(data)->push_back(g_value_get_string(&values[1]));
    return TRUE;
  }
  guint signal_;
  gulong hook_;
};

class MirrorPageAtkTree : public ::testing::Test {
 protected:
  AccessibleTree tree{"gloamreach"};
  AtkObject* Frame() { return ATK_OBJECT(tree.Frame()); }
};

TEST_F(MirrorPageAtkTree, ControlsAreTheFramesChildrenWithTheirRolesStatesAndPlaces) {
  tree.SetTitle("Gloamreach");
  tree.Show(Categories(), false);
  EXPECT_EQ(atk_object_get_role(tree.Root()), ATK_ROLE_APPLICATION);
  EXPECT_EQ(ChildNames(tree.Root()), std::vector<std::string>{"Gloamreach"});
  EXPECT_EQ(ChildNames(Frame()), (std::vector<std::string>{"first slot: empty, active", "Energy",
                                                           "Fluid", "Found: 4 / 128", "Combine"}));
  GloamAccessible* slot = tree.Control(0);
  GloamAccessible* energy = tree.Control(1);
  EXPECT_EQ(atk_object_get_role(ATK_OBJECT(slot)), ATK_ROLE_LABEL);
  EXPECT_EQ(atk_object_get_role(ATK_OBJECT(energy)), ATK_ROLE_PUSH_BUTTON);
  EXPECT_TRUE(Has(slot, ATK_STATE_ACTIVE));
  EXPECT_FALSE(Has(slot, ATK_STATE_FOCUSABLE));
  EXPECT_TRUE(Has(energy, ATK_STATE_FOCUSABLE));
  EXPECT_TRUE(Has(energy, ATK_STATE_SHOWING));
  // The count is text to read; the button has one action, click.
  gchar* text = atk_text_get_text(ATK_TEXT(tree.Control(3)), 0, -1);
  EXPECT_STREQ(text, "Found: 4 / 128");
  g_free(text);
  ASSERT_TRUE(ATK_IS_ACTION(energy));
  EXPECT_FALSE(ATK_IS_ACTION(slot));
  EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(energy)), 1);
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(energy), 0), "click");
  gint x = 0, y = 0, w = 0, h = 0;
  atk_component_get_extents(ATK_COMPONENT(energy), &x, &y, &w, &h, ATK_XY_WINDOW);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{48, 120, 96, 24}));
}

TEST_F(MirrorPageAtkTree, ActionsAndFocusRequestsWaitForTheProgram) {
  tree.Show(Categories(), false);
  MirrorRequest request;
  ASSERT_FALSE(TakePageRequest(request));
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(tree.Control(4)), 0));
  EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(tree.Control(2))));
  EXPECT_FALSE(atk_component_grab_focus(ATK_COMPONENT(tree.Control(3))));  // a text takes none
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(tree.Control(4)), 1));
  ASSERT_TRUE(TakePageRequest(request));
  EXPECT_EQ(request.kind, MIRROR_ACTIVATE);
  EXPECT_EQ(request.index, 4);
  ASSERT_TRUE(TakePageRequest(request));
  EXPECT_EQ(request.kind, MIRROR_FOCUS);
  EXPECT_EQ(request.index, 2);
  EXPECT_FALSE(TakePageRequest(request));
}

TEST_F(MirrorPageAtkTree, AnObjectStaysWhileItsControlIsShownAndOnlyChangesAreTold) {
  tree.Show(Categories(), false);
  GloamAccessible* count = tree.Control(3);
  GloamAccessible* energy = tree.Control(1);
  ChildrenChanges heard(tree.Frame());
  // The same layout with a new count: the same objects, renamed, and no child comes or goes.
  tree.Show(Categories("Found: 5 / 128"), true);
  EXPECT_EQ(tree.Control(3), count);
  EXPECT_EQ(Name(ATK_OBJECT(count)), "Found: 5 / 128");
  EXPECT_TRUE(heard.lines.empty());
  // Another screen keeping Energy and Combine (moved): those keep their objects; Fluid and the
  // slot go, Fire comes.
  std::vector<MirroredControl> next = {Control(MIRROR_ENTRY, 48, 120, 96, "Energy"),
                                       Control(MIRROR_ENTRY, 48, 200, 60, "Fire"),
                                       Control(MIRROR_TEXT, 48, 912, 192, "Found: 5 / 128"),
                                       Control(MIRROR_BUTTON, 900, 912, 84, "Combine")};
  GloamAccessible* combine = tree.Control(4);
  tree.Show(next, false);
  EXPECT_EQ(tree.Control(0), energy);
  EXPECT_EQ(tree.Control(2), count);
  EXPECT_EQ(tree.Control(3), combine);
  gint x = 0, y = 0, w = 0, h = 0;
  atk_component_get_extents(ATK_COMPONENT(combine), &x, &y, &w, &h, ATK_XY_WINDOW);
  EXPECT_EQ(x, 900);
  // Removals from the last first, by their places then; the addition by its new place.
  EXPECT_EQ(heard.lines,
            (std::vector<std::string>{"remove 2 Fluid", "remove 0 first slot: empty, active",
                                      "add 1 Fire"}));
  EXPECT_EQ(ChildNames(Frame()),
            (std::vector<std::string>{"Energy", "Fire", "Found: 5 / 128", "Combine"}));
}

TEST_F(MirrorPageAtkTree, AMessageIsAnAlertAnnouncedAndShownAsANotificationWithItsButtonFocused) {
  tree.Show(Categories(), false);
  tree.Focus(4);
  EXPECT_TRUE(Has(tree.Control(4), ATK_STATE_FOCUSED));
  Announcements announced;
  ChildrenChanges frameChanges(tree.Frame());
  tree.Show(Message(), false);
  EXPECT_EQ(announced.texts, std::vector<std::string>{"Combination resulted in Magma."});
  GloamAccessible* alert = tree.Control(0);
  EXPECT_EQ(atk_object_get_role(ATK_OBJECT(alert)), ATK_ROLE_ALERT);
  EXPECT_TRUE(Has(alert, ATK_STATE_MODAL));
  // Untitled: named by its text. Its text and button are its children.
  EXPECT_EQ(Name(ATK_OBJECT(alert)), "Combination resulted in Magma.");
  EXPECT_EQ(ChildNames(ATK_OBJECT(alert)),
            (std::vector<std::string>{"Combination resulted in Magma.", "Ok"}));
  gint x = 0, y = 0, w = 0, h = 0;
  atk_component_get_extents(ATK_COMPONENT(tree.Control(2)), &x, &y, &w, &h, ATK_XY_PARENT);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{552 - 348, 528 - 384}));
  ASSERT_NE(tree.Notification(), nullptr);
  EXPECT_EQ(atk_object_get_role(ATK_OBJECT(tree.Notification())), ATK_ROLE_NOTIFICATION);
  EXPECT_EQ(ChildNames(Frame()), (std::vector<std::string>{"Combination resulted in Magma.",
                                                           "Combination resulted in Magma."}));
  EXPECT_TRUE(Has(tree.Control(2), ATK_STATE_FOCUSED));
  // The program's focus outside the message does not take it from the message's button.
  tree.Focus(-1);
  EXPECT_TRUE(Has(tree.Control(2), ATK_STATE_FOCUSED));
  // The same message drawn again is not announced again; once it goes, so does the notification.
  GloamAccessible* shown = tree.Notification();
  tree.Show(Message(), true);
  EXPECT_EQ(tree.Notification(), shown);
  EXPECT_EQ(announced.texts.size(), 1u);
  EXPECT_EQ(frameChanges.lines.back(), "add 1 Combination resulted in Magma.");
  tree.Show(Categories("Found: 5 / 128"), false);
  EXPECT_EQ(tree.Notification(), nullptr);
  EXPECT_EQ(ChildNames(Frame()).size(), Categories().size());
}

}  // namespace
