// ScreenControls: what the game's screens mean to a player who plays by keyboard or with a
// screen reader. Each screen names its entries and buttons once when it rebuilds its picture,
// beside the code that draws them; the footer names the two selection slots and the "Found:"
// count on every pass, as it draws them. The engine turns the names into keyboard focus and
// hands them to assistive technology (engine/grid/ControlNames.h, engine/ui/KeyboardFocus.h).
#pragma once

#include "game/catalogue.h"

// The categories screen: its help, its unlocked categories in view, "Hint", "Overview" and
// "Combine".
void NameCategoriesScreen();
// The open category's screen: its help, its unlocked elements in view, "Hint", "Return" and
// "Combine".
void NameCategoryScreen();
// The overview list, which names itself anew on every pass: each entry drawn with its glyph at
// (glyphx, row) as a text ("Mud = Soil + Water") when the row is in view, then the help, the
// count and "Return".
void NameOverviewEntry(const ele& element, int glyphx, int row);
void NameOverviewList();
// The first two screens' changing parts: "first slot: Fire" and "second slot: empty" (the active
// one marked active), the elements in a slot marked selected, and the count.
void NameFooterState();
