/*
 * Exercises CombineElements, which returns the still-locked elements whose two ingredients match
 * the given pair in either order, in creation order, and unlocks them and their category.
 * ResultText joins those results as "name (category)". Because each call changes unlocked flags,
 * the fixture rebuilds the catalogue before every test, and some tests rebuild again mid-way. The
 * last test swaps in its own small catalogue and rebuilds the real one afterwards.
 */
#include "game/combine.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/CatalogueLookup.h"

namespace {

class Combine : public ::testing::Test {
 protected:
  void SetUp() override { BuildCatalogue(); }
};

TEST_F(Combine, VerminWithGrassDiscoversCanineAndFeline) {
  // Canine and Feline share this recipe, so one combination yields both, in creation order.
  auto results = CombineElements(Element(u"Vermin"), Element(u"Grass"));
  EXPECT_EQ(Names(results), (std::vector<String>{u"Canine", u"Feline"}));
  EXPECT_EQ(ResultText(results), u"Canine (Creatures) and Feline (Creatures)");
  EXPECT_EQ(Element(u"Canine")->unlocked, 1);
  EXPECT_EQ(Element(u"Feline")->unlocked, 1);
  EXPECT_EQ(FindCategory(u"Creatures")->unlocked, 1);
  // The same pair swapped now gives nothing, because both results are already unlocked.
  EXPECT_TRUE(CombineElements(Element(u"Grass"), Element(u"Vermin")).empty());  // both found
}

TEST_F(Combine, ArgumentOrderDoesNotMatter) {
  auto results = CombineElements(Element(u"Water"), Element(u"Fungus"));
  EXPECT_EQ(Names(results), std::vector<String>{u"Grass"});
  EXPECT_EQ(ResultText(results), u"Grass (Vegetation)");
  // Without this rebuild Grass would already be unlocked, and the swapped call would return
  // nothing for the wrong reason.
  BuildCatalogue();
  EXPECT_EQ(Names(CombineElements(Element(u"Fungus"), Element(u"Water"))),
            std::vector<String>{u"Grass"});
}

TEST_F(Combine, AlreadyFoundElementsAreNotResults) {
  Element(u"Canine")->unlocked = 1;
  auto results = CombineElements(Element(u"Grass"), Element(u"Vermin"));
  EXPECT_EQ(Names(results), std::vector<String>{u"Feline"});
  EXPECT_EQ(ResultText(results), u"Feline (Creatures)");
}

TEST_F(Combine, FirstDiscoveryInAHiddenCategoryShowsIt) {
  ASSERT_EQ(FindCategory(u"Minerals")->unlocked, 0);
  EXPECT_EQ(Names(CombineElements(Element(u"Vinegar"), Element(u"Ammonia"))),
            std::vector<String>{u"Salt"});
  EXPECT_EQ(FindCategory(u"Minerals")->unlocked, 1);
  // Only the category of a result is revealed; Germs stays hidden.
  EXPECT_EQ(FindCategory(u"Germs")->unlocked, 0);
}

TEST_F(Combine, PairsThatMakeNothingGiveNothing) {
  EXPECT_EQ(Names(CombineElements(Element(u"Fire"), Element(u"Water"))),
            std::vector<String>{u"Steam"});
  EXPECT_TRUE(CombineElements(Element(u"Fire"), Element(u"Blood")).empty());
  for (const auto& e : elements) EXPECT_TRUE(CombineElements(e, e).empty()) << ToUtf8(e->name);
  // The four basic elements have both ingredients null, and passing two nulls must still not
  // return them.
  EXPECT_TRUE(CombineElements(nullptr, nullptr).empty());  // basic elements never match
  EXPECT_EQ(ResultText({}), u"");
}

TEST_F(Combine, OnceEverythingIsFoundNothingIsDiscovered) {
  int discovered = 0;
  // Unlock everything by combining every element's own ingredients, in creation order.
  for (const auto& e : elements)
    if (e->req1) discovered += static_cast<int>(CombineElements(e->req2, e->req1).size());
  // 124 is 128 minus the 4 basics. Canine's turn finds Feline as well and Feline's turn finds
  // nothing, so the shared recipe does not change the total.
  EXPECT_EQ(discovered, 124);
  for (const auto& c : categories) EXPECT_EQ(c->unlocked, 1) << ToUtf8(c->name);
  for (const auto& a : elements)
    for (const auto& b : elements) ASSERT_TRUE(CombineElements(a, b).empty());
}

TEST(CombineText, JoinsThreeOrMoreResultsWithCommasAndAnd) {
  // Clears the globals and resets elecount so the elements added below form the whole catalogue.
  categories.Clear();
  elements.Clear();
  elecount = 0;
  auto basic = cat::add(u"Basic", 1, 1, 1, 1);
  auto a = ele::add(u"a", basic, nullptr, nullptr, 1, 1, 1, 1);
  auto b = ele::add(u"b", basic, nullptr, nullptr, 1, 1, 1, 1);
  std::vector<std::shared_ptr<ele>> made;
  for (const char16_t* name : {u"X", u"Y", u"Z", u"W"}) {
    auto category = cat::add(name, 1, 1, 1, 0);
    made.push_back(ele::add(String(name).append(u"-thing"), category, a, b, 1, 1, 1, 0));
  }
  // Two basic elements plus four made ones give 6.
  EXPECT_EQ(elecount, 6);
  made.back()->unlocked = 1;  // found earlier: not a result

  auto results = CombineElements(b, a);
  ASSERT_EQ(results.size(), 3u);
  // Three results are joined by commas with a final ", and"; W-thing is left out because it is
  // already unlocked.
  EXPECT_EQ(ResultText(results), u"X-thing (X), Y-thing (Y), and Z-thing (Z)");
  results.push_back(made.back());
  // Pushing W-thing back in shows the same pattern for four results.
  EXPECT_EQ(ResultText(results), u"X-thing (X), Y-thing (Y), Z-thing (Z), and W-thing (W)");
  BuildCatalogue();  // leave the real catalogue for any later test
}

}  // namespace
