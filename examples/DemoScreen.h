// DemoScreen: what every screen of the engine demo shares. A screen is one function: it builds
// its picture in the screen grid, then hands RunScreen what to do in each frame. RunScreen runs
// the frame loop the way a program on the engine should (update the pointer, change the grid,
// clear the window, draw the grid, present the frame paced to 60 per second, sleep 20 ms) and
// returns when the user moves to another screen or quits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/String.h"

class tilemap;

// Again: the grid followed the window to another size; the screen is made anew at that size.
enum class Navigation { Stay, Next, Previous, Quit, Again };

// A screen of the demo: runs until the user leaves it. `page` reads like "3/10".
using DemoScreen = Navigation (*)(const std::shared_ptr<tilemap>& screen, const String& page);

// Colours of the game's palette (data/image/pallet.png) that the demo writes with.
namespace demo_colour {
constexpr uint8_t kText = 0;       // white
constexpr uint8_t kAnswer = 1;     // steel blue
constexpr uint8_t kHeading = 8;    // parchment
constexpr uint8_t kNone = 9;       // the grids' transparent colour: never painted
constexpr uint8_t kHelp = 14;      // teal
constexpr uint8_t kFrame = 28;     // frame blue
constexpr uint8_t kHighlight = 5;  // yellow
}  // namespace demo_colour

// Clears the grid and its particles and draws the frame shared by all screens: a window over
// the whole grid titled "title (page)", and along its bottom edge the navigation keys followed
// by `help`, the screen's own keys.
void DrawScreenFrame(tilemap& screen, const String& title, const String& page, const String& help);

// Writes `text` at (x, y) in `fg` on the colours below (no colour codes; character 255 breaks
// the line). A shorthand for the calls the screens make most.
void WriteText(tilemap& screen, int x, int y, const String& text, uint8_t fg = demo_colour::kText);

// Writes `text` at (x, y) and blanks the rest of a field `width` cells wide, so a shorter text
// leaves nothing of a longer one behind.
void WriteField(tilemap& screen, int x, int y, int width, const String& text,
                uint8_t fg = demo_colour::kText);

// The frame loop of one screen: each frame runs `update` before the grid is drawn (read keys,
// change the grid) and `overlay` after it (effects on top). Right arrow goes to the next
// screen, Left arrow to the previous one, Escape or closing the window quits.
Navigation RunScreen(tilemap& screen, const std::function<void()>& update = {},
                     const std::function<void()>& overlay = {});
