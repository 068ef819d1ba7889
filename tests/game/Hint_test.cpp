// The hint rule on the real catalogue: which element a hint is about for a given found set, its
// three texts, and how presses move on from one target to the next.
#include "game/Hint.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/combine.h"
#include "tests/support/CatalogueLookup.h"

namespace {

constexpr const char* kEverything = "You have found every element.";
constexpr const char* kNothingToMake = "Nothing new can be made from the elements found.";

// The catalogue with exactly the elements 1 to `first` (in creation order) found, less
// `missing`, and the categories of the found ones shown.
void SetFound(int first, const std::vector<const char*>& missing = {}) {
  BuildCatalogue();
  int k = 1;
  for (const auto& e : elements) e->unlocked = k++ <= first ? 1 : 0;
  for (const char* name : missing) Element(FromUtf8(name))->unlocked = 0;
  for (const auto& e : elements)
    if (e->unlocked) e->parent->unlocked = 1;
}

// The texts of `presses` presses from a fresh state.
std::vector<std::string> Press(int presses, HintState& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < presses; ++i) texts.push_back(ToUtf8(NextHint(state, elements)));
  return texts;
}

TEST(Hint, TargetAndTextsForFoundSets) {
  struct Case {
    const char* what;
    int first;
    std::vector<const char*> missing;
    const char* target;  // null: none
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"the start",
       4,
       {},
       "Magma",
       {"Something new can be made from an element of Energy.", "Try Fire with something.",
        "Try Fire with Stone."}},
      // Magma needs the lost Fire; the next element made of found ones is the target.
      {"the start without Fire",
       4,
       {"Fire"},
       "Mist",
       {"Something new can be made from an element of Air.", "Try Wind with something.",
        "Try Wind with Water."}},
      {"the first 20",
       20,
       {},
       "Ammonia",
       {"Something new can be made from an element of Earth.", "Try Brimstone with something.",
        "Try Brimstone with Water."}},
      // The category named is the first ingredient's, not that of the still hidden Minerals.
      {"the first 45",
       45,
       {},
       "Salt",
       {"Something new can be made from an element of Fluid.", "Try Vinegar with something.",
        "Try Vinegar with Ammonia."}},
      {"the first 89",
       89,
       {},
       "Canine",
       {"Something new can be made from an element of Germs.", "Try Vermin with something.",
        "Try Vermin with Grass."}},
      {"gaps: the first 100 less Gunpowder and Wine",
       100,
       {"Gunpowder", "Wine"},
       "Wine",
       {"Something new can be made from an element of Fluid.", "Try Alcohol with something.",
        "Try Alcohol with Fruit."}},
      {"all but Extraterrestrl",
       128,
       {"Extraterrestrl"},
       "Extraterrestrl",
       {"Something new can be made from an element of Creatures.", "Try Octopus with something.",
        "Try Octopus with Aether."}},
      {"all but Blood",
       128,
       {"Blood"},
       "Blood",
       {"Something new can be made from an element of Fluid.", "Try Vinegar with something.",
        "Try Vinegar with Aether."}},
      {"all", 128, {}, nullptr, {kEverything, kEverything, kEverything}},
      {"all but Fire", 128, {"Fire"}, nullptr, {kNothingToMake, kNothingToMake, kNothingToMake}},
      {"nothing", 0, {}, nullptr, {kNothingToMake, kNothingToMake, kNothingToMake}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFound(c.first, c.missing);
    const auto target = HintTarget(elements);
    EXPECT_EQ(target ? ToUtf8(target->name) : "(none)", c.target ? c.target : "(none)");
    HintState state;
    // Later presses repeat the last step.
    std::vector<std::string> expected = c.texts;
    expected.push_back(c.texts.back());
    EXPECT_EQ(Press(4, state), expected);
  }
}

TEST(Hint, AnotherDiscoveryKeepsTheStepAndFindingTheTargetStartsOver) {
  SetFound(4);
  HintState state;
  EXPECT_EQ(Press(1, state)[0], "Something new can be made from an element of Energy.");
  // Mist is not the target: the next press goes on with Magma.
  ASSERT_EQ(Names(CombineElements(Element(u"Wind"), Element(u"Water"))),
            std::vector<String>{u"Mist"});
  EXPECT_EQ(Press(1, state)[0], "Try Fire with something.");
  ASSERT_EQ(Names(CombineElements(Element(u"Stone"), Element(u"Fire"))),
            std::vector<String>{u"Magma"});
  // Mist is found already, so Steam comes next.
  EXPECT_EQ(Press(2, state),
            (std::vector<std::string>{"Something new can be made from an element of Energy.",
                                      "Try Fire with something."}));
  EXPECT_EQ(state.target, Element(u"Steam"));
}

// A random found set: either any elements at all (each found with a random chance, so that
// basic ones can be missing), or the state of a game played from the start with random
// discoveries.
void RandomFoundSet(std::mt19937& random) {
  BuildCatalogue();
  if (random() % 2 == 0) {
    const double chance = std::uniform_real_distribution<double>(0.05, 1.0)(random);
    for (const auto& e : elements)
      e->unlocked = std::bernoulli_distribution(chance)(random) ? 1 : 0;
    return;
  }
  const int discoveries = static_cast<int>(random() % 140);
  for (int i = 0; i < discoveries; ++i) {
    std::vector<std::shared_ptr<ele>> makeable;
    for (const auto& e : elements) {
      if (!e->unlocked && e->req1 && e->req1->unlocked && e->req2->unlocked) makeable.push_back(e);
    }
    if (makeable.empty()) return;
    const auto& pick = makeable[random() % makeable.size()];
    CombineElements(pick->req1, pick->req2);
  }
}

bool Makeable(const ele& e) {
  return !e.unlocked && e.req1 && e.req1->unlocked && e.req2->unlocked;
}

TEST(Hint, RandomFoundSets) {
  std::mt19937 random(20);
  for (int trial = 0; trial < 600; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    RandomFoundSet(random);
    HintState state;
    const int presses = 1 + static_cast<int>(random() % 4);
    const std::vector<std::string> texts = Press(presses, state);
    const auto target = state.target;
    if (!target) {
      bool all = true;
      for (const auto& e : elements) {
        ASSERT_FALSE(Makeable(*e)) << ToUtf8(e->name);
        all = all && e->unlocked;
      }
      EXPECT_EQ(texts.back(), all ? kEverything : kNothingToMake);
      continue;
    }
    ASSERT_EQ(target, HintTarget(elements));
    EXPECT_EQ(target->unlocked, 0);
    EXPECT_NE(target->req1->unlocked, 0);
    EXPECT_NE(target->req2->unlocked, 0);
    for (const auto& e : elements) {
      if (e == target) break;
      ASSERT_FALSE(Makeable(*e)) << ToUtf8(e->name) << " comes before " << ToUtf8(target->name);
    }
    const std::string a = ToUtf8(target->req1->name);
    EXPECT_EQ(texts.back(), presses == 1 ? "Something new can be made from an element of " +
                                               ToUtf8(target->req1->parent->name) + "."
                            : presses == 2
                                ? "Try " + a + " with something."
                                : "Try " + a + " with " + ToUtf8(target->req2->name) + ".");

    // Doing what the last step says finds the target; the next press is about another one.
    CombineElements(target->req2, target->req1);
    ASSERT_NE(target->unlocked, 0);
    const std::string next = Press(1, state)[0];
    EXPECT_NE(state.target, target);
    EXPECT_EQ(state.step, 1);
    if (state.target) {
      EXPECT_EQ(next, "Something new can be made from an element of " +
                          ToUtf8(state.target->req1->parent->name) + ".");
    } else {
      EXPECT_TRUE(next == kEverything || next == kNothingToMake) << next;
    }
  }
}

}  // namespace
