/*
 * Checks the global tables that BuildCatalogue fills (elements, categories and elecount) against
 * fixed contents. The checks cover counts and order, which elements and categories start unlocked,
 * the rules of the recipe graph, and sample rows with their glyph and colours. The fixture
 * rebuilds the catalogue before each test, so flags changed in one test never reach another.
 */
#include "game/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/CatalogueLookup.h"

namespace {

class Catalogue : public ::testing::Test {
 protected:
  // BuildCatalogue runs before every test here, so each starts from the freshly built tables.
  void SetUp() override { BuildCatalogue(); }
};

TEST_F(Catalogue, HoldsEightCategoriesWithTheirElementCounts) {
  EXPECT_EQ(elecount, 128);
  EXPECT_EQ(elements.Count(), 128);
  ASSERT_EQ(categories.Count(), 8);
  // The per-category counts add up to the element total: 6+12+17+10+20+16+18+29 = 128.
  const std::pair<String, int> expected[] = {{u"Energy", 6}, {u"Fluid", 12},    {u"Earth", 17},
                                             {u"Air", 10},   {u"Minerals", 20}, {u"Vegetation", 16},
                                             {u"Germs", 18}, {u"Creatures", 29}};
  int k = 0;
  for (const auto& c : categories) {
    EXPECT_EQ(c->name, expected[k].first);
    EXPECT_EQ(c->contains.Count(), expected[k].second) << ToUtf8(c->name);
    ++k;
  }
}

TEST_F(Catalogue, BuildingAgainStartsFromEmpty) {
  // SetUp has already built once. A second build must replace the tables rather than append, so
  // the counts stay 128 and 8 instead of 256 and 16.
  BuildCatalogue();
  EXPECT_EQ(elecount, 128);
  EXPECT_EQ(elements.Count(), 128);
  EXPECT_EQ(categories.Count(), 8);
  EXPECT_EQ(categories.First()->contains.Count(), 6);
}

TEST_F(Catalogue, OnlyTheBasicElementsAndTheirCategoriesStartUnlocked) {
  EXPECT_EQ(Names(categories.First()->contains),
            (std::vector<String>{u"Fire", u"Lightning", u"Thunder", u"Lodestone", u"Light",
                                 u"Combustion"}));
  std::vector<String> unlocked;
  for (const auto& e : elements)
    if (e->unlocked) unlocked.push_back(e->name);
  EXPECT_EQ(unlocked, (std::vector<String>{u"Fire", u"Water", u"Stone", u"Wind"}));
  int k = 0;
  // The first four categories (Energy, Fluid, Earth, Air) start unlocked, one for each basic
  // element; the other four start hidden.
  for (const auto& c : categories) EXPECT_EQ(c->unlocked != 0, k++ < 4) << ToUtf8(c->name);
}

TEST_F(Catalogue, NamesAreUniqueAndIngredientsComeFirst) {
  // seen grows as elements are visited in creation order. Finding an ingredient there therefore
  // proves it was created earlier.
  std::set<String> seen, categoryNames;
  std::set<std::pair<ele*, ele*>> pairs;
  int basic = 0, sharedPairs = 0;
  for (const auto& c : categories) EXPECT_TRUE(categoryNames.insert(c->name).second);
  for (const auto& e : elements) {
    const std::string name = ToUtf8(e->name);
    EXPECT_TRUE(seen.insert(e->name).second) << "duplicate " << name;
    ASSERT_NE(e->parent, nullptr) << name;
    EXPECT_TRUE(e->parent->contains.Contains(e)) << name;
    // A basic element has neither ingredient; anything else must have both.
    if (!e->req1 && !e->req2) {
      ++basic;
      continue;
    }
    ASSERT_TRUE(e->req1 && e->req2) << name << " has one ingredient";
    EXPECT_TRUE(seen.count(e->req1->name) && seen.count(e->req2->name))
        << name << " is made of an element created after it";
    EXPECT_NE(e->req1, e->req2) << name;
    ele* a = e->req1.get();
    ele* b = e->req2.get();
    // Ordering the two pointers makes Fire+Stone and Stone+Fire the same key, so a recipe repeated
    // with its ingredients swapped still counts as shared.
    const std::pair<ele*, ele*> key{std::min(a, b), std::max(a, b)};
    if (!pairs.insert(key).second) {
      ++sharedPairs;
      // Only Feline may reuse a recipe; the sample rows below show it shares Vermin + Grass with
      // Canine.
      EXPECT_EQ(name, "Feline");
    }
  }
  // Four basic elements leave 124 made ones, the number of discoveries the combine tests count.
  EXPECT_EQ(basic, 4);
  EXPECT_EQ(sharedPairs, 1);
}

TEST_F(Catalogue, ContainsFollowsCreationOrder) {
  // Each category's contains list must hold its elements in the order they appear in elements, not
  // sorted by name.
  for (const auto& c : categories) {
    std::vector<String> expected;
    for (const auto& e : elements)
      if (e->parent == c.get()) expected.push_back(e->name);
    EXPECT_EQ(Names(c->contains), expected) << ToUtf8(c->name);
  }
}

TEST_F(Catalogue, SampleRowsAreExact) {
  struct Row {
    String name, parent, req1, req2;
    int ch, fg, bg, position;  // position: 1-based place in `elements`
  };
  const Row rows[] = {
      {u"Fire", u"Energy", u"", u"", 19, 32, 18, 1},
      {u"Wind", u"Air", u"", u"", 64, 25, 22, 4},
      {u"Magma", u"Fluid", u"Fire", u"Stone", 247, 32, 18, 5},
      {u"Terimite", u"Germs", u"Wood", u"Miasma", 235, 37, 9, 68},
      {u"Canine", u"Creatures", u"Vermin", u"Grass", 100, 1, 9, 90},
      {u"Feline", u"Creatures", u"Vermin", u"Grass", 99, 10, 9, 91},
      {u"Extraterrestrl", u"Creatures", u"Octopus", u"Aether", 234, 26, 22, 124},
      {u"Blood", u"Fluid", u"Vinegar", u"Aether", 35, 26, 18, 128},
  };
  for (const Row& r : rows) {
    auto e = FindElement(r.name);
    ASSERT_NE(e, nullptr) << ToUtf8(r.name);
    // position is 1-based while At is 0-based, hence the minus one; Fire is at 1, so it is At(0).
    EXPECT_EQ(elements.At(r.position - 1), e) << ToUtf8(r.name);
    EXPECT_EQ(e->parent->name, r.parent);
    EXPECT_EQ(e->req1 ? e->req1->name : String(), r.req1);
    EXPECT_EQ(e->req2 ? e->req2->name : String(), r.req2);
    EXPECT_EQ(std::vector<int>({e->char_, e->fg, e->bg}), std::vector<int>({r.ch, r.fg, r.bg}))
        << ToUtf8(r.name);
  }
  // Index 4 is Minerals, the fifth category in the order checked above. Categories carry their own
  // glyph and colours too.
  const auto& minerals = categories.At(4);
  EXPECT_EQ(std::vector<int>({minerals->char_, minerals->fg, minerals->bg}),
            std::vector<int>({35, 9, 17}));
}

}  // namespace
