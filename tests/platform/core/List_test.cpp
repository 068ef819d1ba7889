#include "platform/core/List.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int> Values(const List<std::shared_ptr<int>>& list) {
  std::vector<int> out;
  for (const auto& p : list) out.push_back(*p);
  return out;
}

std::shared_ptr<int> Box(int v) {
  return std::make_shared<int>(v);
}

TEST(List, KeepsInsertionOrder) {
  List<std::shared_ptr<int>> list;
  EXPECT_TRUE(list.IsEmpty());
  for (int v : {3, 1, 2}) list.AddLast(Box(v));
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(*list.First(), 3);
  EXPECT_EQ(*list.Last(), 2);
  EXPECT_EQ(*list.At(1), 1);
}

TEST(List, RemoveTakesTheFirstEntryOfTheSameObject) {
  List<std::shared_ptr<int>> list;
  auto a = Box(1), b = Box(1);  // equal values, different objects
  list.AddLast(a);
  list.AddLast(b);
  list.AddLast(a);
  EXPECT_TRUE(list.Remove(a));
  EXPECT_EQ(list.First(), b);  // identity, not value
  EXPECT_EQ(list.Last(), a);   // only the first occurrence went
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.Remove(Box(1)));
  EXPECT_TRUE(list.Contains(a));
  list.Remove(a);
  EXPECT_FALSE(list.Contains(a));
  list.Remove(b);
  EXPECT_TRUE(list.IsEmpty());
  list.AddLast(Box(9));  // a list emptied by removals still appends correctly
  EXPECT_EQ(Values(list), std::vector<int>{9});
}

TEST(List, WalkSurvivesRemovalOfTheVisitedEntry) {
  struct Case {
    std::vector<int> removeWhenSeen;
    std::vector<int> expectedSeen;
    std::vector<int> expectedLeft;
  };
  const Case cases[] = {
      {{1}, {1, 2, 3, 4}, {2, 3, 4}},    // first
      {{2, 3}, {1, 2, 3, 4}, {1, 4}},    // two in a row
      {{4}, {1, 2, 3, 4}, {1, 2, 3}},    // last
      {{1, 2, 3, 4}, {1, 2, 3, 4}, {}},  // everything
  };
  for (const Case& c : cases) {
    List<std::shared_ptr<int>> list;
    for (int v = 1; v <= 4; ++v) list.AddLast(Box(v));
    std::vector<int> seen;
    for (const auto& p : list) {
      seen.push_back(*p);
      for (int r : c.removeWhenSeen)
        if (r == *p) list.Remove(p);
    }
    EXPECT_EQ(seen, c.expectedSeen);
    EXPECT_EQ(Values(list), c.expectedLeft);
    EXPECT_EQ(list.Count(), static_cast<int>(c.expectedLeft.size()));
  }
}

TEST(List, WalkSkipsAnEntryRemovedAheadOfIt) {
  List<std::shared_ptr<int>> list;
  std::vector<std::shared_ptr<int>> items;
  for (int v = 1; v <= 4; ++v) items.push_back(Box(v)), list.AddLast(items.back());
  std::vector<int> seen;
  for (const auto& p : list) {
    seen.push_back(*p);
    if (*p == 1) list.Remove(p), list.Remove(items[1]);  // itself and its successor
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

TEST(List, ClearReleasesEveryEntry) {
  auto held = Box(5);
  List<std::shared_ptr<int>> list;
  list.AddLast(held);
  list.AddLast(held);
  list.Clear();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(list.Count(), 0);
  // A long list is released without deep recursion.
  for (int v = 0; v < 200000; ++v) list.AddLast(Box(v));
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
