/*
 * Finds elements and categories by a linear scan of the global `elements` and `categories` lists,
 * returning the first with an equal name or null. `Element` and `Category` add a non-fatal failure
 * and still return null, so callers must check before dereferencing.
 */
#include "tests/support/CatalogueLookup.h"

#include <gtest/gtest.h>

std::shared_ptr<ele> FindElement(const String& name) {
  for (const auto& e : elements)
    if (e->name == name) return e;
  return nullptr;
}

std::shared_ptr<cat> FindCategory(const String& name) {
  for (const auto& c : categories)
    if (c->name == name) return c;
  return nullptr;
}

std::shared_ptr<ele> Element(const String& name) {
  std::shared_ptr<ele> e = FindElement(name);
  if (!e) ADD_FAILURE() << "no element " << ToUtf8(name);
  return e;
}

std::shared_ptr<cat> Category(const String& name) {
  std::shared_ptr<cat> c = FindCategory(name);
  if (!c) ADD_FAILURE() << "no category " << ToUtf8(name);
  return c;
}
