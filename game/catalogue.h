// The element catalogue: the game's fixed content of 8 categories and 128 elements, each with
// its glyph and colours, and for every element but the four basic ones the two elements that
// combine into it. Built once at start-up; afterwards only the `unlocked` fields change.
// Creation order matters: it is the order on screen, the order in which combinations are
// tried and the position of each element's byte in the progress file.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/List.h"
#include "platform/core/String.h"

class ele;

// An element category.
class cat {
 public:
  // Creates a category with these values and appends it to `categories`.
  static std::shared_ptr<cat> add(const String& name, uint8_t ch, uint8_t fg, uint8_t bg,
                                  int unlocked);

  String name;                          // shown on screen
  uint8_t char_ = 0;                    // glyph shown beside the name
  uint8_t fg = 0;                       // foreground colour of the glyph
  uint8_t bg = 0;                       // background colour of the glyph
  List<std::shared_ptr<ele>> contains;  // the category's elements in creation order
  int unlocked = 0;                     // 0: hidden; otherwise shown on the categories screen
};

// An element.
class ele {
 public:
  // Creates an element with these values, appends it to parent's `contains` and then to
  // `elements`, and adds 1 to `elecount`. A basic element has no ingredients.
  static std::shared_ptr<ele> add(const String& name, const std::shared_ptr<cat>& parent,
                                  std::shared_ptr<ele> req1, std::shared_ptr<ele> req2, uint8_t ch,
                                  uint8_t fg, uint8_t bg, int unlocked);

  String name;                // shown on screen
  uint8_t char_ = 0;          // glyph
  uint8_t fg = 0;             // foreground colour
  uint8_t bg = 0;             // background colour
  std::shared_ptr<ele> req1;  // first ingredient; none for a basic element
  std::shared_ptr<ele> req2;  // second ingredient; none for a basic element
  int unlocked = 0;           // 0 while undiscovered; otherwise found
  // The category listing the element. Not owning: the category owns its elements, and the
  // categories live in `categories` for as long as their elements do.
  cat* parent = nullptr;
};

// Every category and every element in creation order, and the number of elements created.
extern List<std::shared_ptr<cat>> categories;
extern List<std::shared_ptr<ele>> elements;
extern int elecount;

// Empties the catalogue and builds it anew: the 8 categories and 128 elements, with "Fire",
// "Water", "Stone" and "Wind" and their four categories unlocked.
void BuildCatalogue();
