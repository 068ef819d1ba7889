// CatalogueLookup: the built catalogue's elements and categories found by name, and element
// lists turned into their names, so tests speak of "Fire" rather than of list positions.
#pragma once

#include <memory>
#include <vector>

#include "game/catalogue.h"
#include "platform/core/String.h"

// The element or category called `name`, or null.
std::shared_ptr<ele> FindElement(const String& name);
std::shared_ptr<cat> FindCategory(const String& name);
// The same, failing the running test when there is none.
std::shared_ptr<ele> Element(const String& name);
std::shared_ptr<cat> Category(const String& name);

// The names of the elements in a list, in its order.
template <class Elements>
std::vector<String> Names(const Elements& list) {
  std::vector<String> out;
  for (const auto& e : list) out.push_back(e->name);
  return out;
}
