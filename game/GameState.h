// The game state that the screens share: the screen grid, which screen is open, the two
// selection slots, the found counter and how far the hints went. One instance per program, alive
// for the whole run.
#pragma once

#include <array>
#include <memory>

#include "game/Hint.h"

class tilemap;
class cat;
class ele;

struct GameState {
  std::shared_ptr<tilemap> screen;  // width x height cells; every screen writes into it
  int columns = 0;                  // entries per row on the first two screens: (W - 8) / 16
  cat* current = nullptr;           // the open category; none means the categories screen
  int drawn = 0;                    // 0 asks the current screen to rebuild its picture
  std::array<std::shared_ptr<ele>, 2> selection;  // the two selection slots
  int selslot = 0;                                // the slot the next chosen element goes to
  int listview = 0;                               // 1 while the overview list is shown
  int listscroll = 4;                             // the row at which the overview list begins
  int found = 4;                                  // number of elements shown as found
  int entryscroll = 0;      // entry rows scrolled off the top of the first two screens
  cat* scrolled = nullptr;  // the screen entryscroll belongs to: its category, or none
  HintState hint;           // the last hint's target and step; never saved
};

extern GameState game;
