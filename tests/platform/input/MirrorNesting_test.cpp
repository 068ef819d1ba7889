#include "platform/input/MirrorNesting.h"

#include <gtest/gtest.h>

namespace {

MirroredControl Control(int role, int x, int y, int w, int h, const char16_t* name = u"",
                        bool active = false) {
  MirroredControl c;
  c.role = role;
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.name = name;
  c.active = active;
  return c;
}

// A screen behind a message: the screen's controls first, then the message (a modal dialog)
// with its text and button, then a control drawn over the message's corner but not inside it,
// then a small panel (a dialog that is not modal) inside the message with a button of its own.
const std::vector<MirroredControl> kScreen = {
    Control(MIRROR_BUTTON, 0, 0, 10, 10, u"Energy"),           // 0: before the dialog, inside it
    Control(MIRROR_DIALOG, 0, 0, 100, 50, u"", true),          // 1: the message
    Control(MIRROR_TEXT, 10, 10, 80, 10, u"Combination ..."),  // 2
    Control(MIRROR_BUTTON, 40, 30, 20, 10, u"Ok"),             // 3
    Control(MIRROR_TEXT, 90, 40, 20, 20, u"Overlapping"),      // 4: reaches past the dialog
    Control(MIRROR_DIALOG, 20, 20, 30, 20, u"Panel"),          // 5: inside the message
    Control(MIRROR_BUTTON, 20, 20, 30, 20, u"Inner"),          // 6: exactly the panel's rect
    Control(MIRROR_TEXT, 60, 20, 10, 10, u"After the panel"),  // 7: in the message, not the panel
};

TEST(MirrorNesting, ADialogHoldsTheControlsInsideItThatFollowIt) {
  EXPECT_EQ(MirrorParents(kScreen), (std::vector<int>{-1, -1, 1, 1, -1, 1, 5, 1}));
  EXPECT_EQ(MirrorParents({}), std::vector<int>{});
}

TEST(MirrorNesting, AMessageIsReadByItsTextUnlessItHasANameOfItsOwn) {
  const std::vector<int> parents = MirrorParents(kScreen);
  EXPECT_EQ(DialogTextIndex(kScreen, parents, 1), 2);
  EXPECT_EQ(DialogName(kScreen, parents, 1), u"Combination ...");
  EXPECT_EQ(DialogTextIndex(kScreen, parents, 5), -1);
  EXPECT_EQ(DialogName(kScreen, parents, 5), u"Panel");
  EXPECT_TRUE(IsModalDialog(kScreen[1]));
  EXPECT_FALSE(IsModalDialog(kScreen[5]));
  EXPECT_FALSE(IsModalDialog(Control(MIRROR_BUTTON, 0, 0, 1, 1, u"", true)));
}

}  // namespace
