// Screens: the three game screens, each run once per pass of the frame loop, writing its
// picture into `game.screen` and acting on the pointer and keys.
//
// - categories screen (`game.current` none): the unlocked categories; a click opens one;
// - category screen (`game.current` a category): its unlocked elements; clicks fill the two
//   selection slots;
// - overview list (`game.listview` 1): every found element with its two ingredients.
//
// The first two rebuild the grid only when `game.drawn` is 0 and share a footer: the second
// button, the selection display, the "Found:" line and the combination.
#pragma once

#include "platform/core/String.h"

class ele;

// `combineclick`: the left button was released on "Combine" on this pass.
void CategoriesScreenPass(bool combineclick);
void CategoryScreenPass(bool combineclick);
void OverviewListPass();

// The footer that ends the categories screen's and the category screen's passes.
void FooterPass(bool combineclick);

// The footer's buttons: "Hint", the second button's `label` ("Overview" or "Return") and
// "Combine" (foreground 46).
void DrawFooterButtons(const String& label);

// "Found: <found> / <elecount>" at column 4 of the second row from the bottom (or higher on a
// narrow grid, ScreenLayout.h).
void DrawFoundLine();

// The next hint in a pop-up (H, or the "Hint" button).
void ShowHint();

// An overview-list entry's text with colour codes: "Mud = Soil + Water" with "=" and "+" in
// colour 25, or "Fire = Basic element".
String OverviewText(const ele& element);
