// ScreenControls: what the game's screens mean to a player who plays by keyboard or with a
// screen reader. Each screen names its entries and buttons once when it rebuilds its picture,
// beside the code that draws them; the footer names the two selection slots and the "Found:"
// count on every pass, as it draws them. The engine turns the names into keyboard focus and
// hands them to assistive technology (engine/grid/ControlNames.h, engine/ui/KeyboardFocus.h).
#pragma once

#include "game/catalogue.h"

// The categories screen: its unlocked categories, "Overview" and "Combine".
void NameCategoriesScreen();
// The open category's screen: its unlocked elements, "Return" and "Combine".
void NameCategoryScreen();
// The overview list: the entries in view as texts, the help line, the count and "Return".
void NameOverviewList();
// The first two screens' changing parts: "first slot: Fire" and "second slot: empty" (the active
// one marked active), the elements in a slot marked selected, and the count.
void NameFooterState();
