// Object lists (walks that change the list, links, insert, stable sort) and ordered maps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/containers.h"

namespace platform {
namespace {

// Fields are aggregate-initialised in order, so `Item{id, key}` sets both; `id` tells elements
// apart in `Ids`, and `key` is what `Sort` compares.
struct Item {
  int id = 0;
  int key = 0;
};
using Ref = std::shared_ptr<Item>;

// `links[i]` holds the link from the (i+1)th `Add` call, so after `AddRange(1, n)` the link for id
// k is `links[k - 1]`, and tests can unlink an element by position without touching the list.
class ObjectListTest : public ::testing::Test {
 protected:
  // Appends a new element, keeps its link in `links`, and returns the item so a test can hold its
  // own reference.
  Ref Add(int id, int key = 0) {
    auto item = std::make_shared<Item>(Item{id, key});
    links.push_back(list.AddLast(item));
    return item;
  }
  // Uses the range-for walk, so every expectation built on it also checks plain iteration.
  static std::vector<int> Ids(const ObjectList<Item>& l) {
    std::vector<int> ids;
    for (const auto& item : l) ids.push_back(item->id);
    return ids;
  }
  void AddRange(int first, int last) {
    for (int i = first; i <= last; ++i) Add(i);
  }

  ObjectList<Item> list;
  std::vector<ObjectList<Item>::Link> links;
};

// Elements 2, 4 and 6 are removed while they are current; the walk still reaches 3, 5 and so on,
// so all six ids are visited and 1, 3, 5 remain.
TEST_F(ObjectListTest, WalkThatRemovesTheCurrentElementGoesOnWithTheNext) {
  AddRange(1, 6);
  std::vector<int> visited;
  for (const auto& item : list) {
    visited.push_back(item->id);
    if (item->id % 2 == 0) list.Remove(item);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(list.Count(), 3u);
}

// At id 2, `links[2]` (id 3, not yet reached) and `links[0]` (id 1, already visited) are unlinked;
// the walk then skips 3 and goes on to 4 and 5.
TEST_F(ObjectListTest, WalkThatRemovesOtherElementsSkipsThem) {
  AddRange(1, 5);
  std::vector<int> visited;
  for (const auto& item : list) {
    visited.push_back(item->id);
    if (item->id == 2) {
      links[2].Remove();  // the next one
      links[0].Remove();  // one already visited
      list.Remove(item);  // and itself
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(Ids(list), (std::vector<int>{4, 5}));
}

// Ids 11, 12 and 13 are appended while 1 to 3 are visited and are reached in the same walk; being
// above 3 they append nothing, so the walk ends.
TEST_F(ObjectListTest, ElementsAppendedDuringAWalkAreVisited) {
  AddRange(1, 3);
  std::vector<int> visited;
  for (const auto& item : list) {
    visited.push_back(item->id);
    if (item->id <= 3) Add(item->id + 10);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 11, 12, 13}));
}

// At 3 (then last), 3 is removed and 4 appended; the walk reaches 4, which is removed as 5 is
// appended; 5 is visited, leaving 1, 2, 5.
TEST_F(ObjectListTest, AppendAfterRemovingTheLastElementDuringAWalkIsVisited) {
  // An object at the end of its list dies and spawns another in the same walk.
  AddRange(1, 3);
  std::vector<int> visited;
  for (const auto& item : list) {
    visited.push_back(item->id);
    if (item->id == 3 || item->id == 4) {
      list.Remove(item);
      Add(item->id + 1);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 5}));
}

// `Clear` at 2 drops 3 and 4 unvisited, yet 9, appended right after, is still reached.
TEST_F(ObjectListTest, ClearDuringAWalkEndsItUnlessSomethingIsAppended) {
  AddRange(1, 4);
  std::vector<int> visited;
  for (const auto& item : list) {
    visited.push_back(item->id);
    if (item->id == 2) {
      list.Clear();
      Add(9);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(Ids(list), std::vector<int>{9});
}

// A link's `Remove` takes effect once, and a link can outlive its list: after the list is
// destroyed, `orphan.Remove()` changes nothing and reports unlinked.
TEST_F(ObjectListTest, LinksUnlinkTheirElementOnceAndSurviveTheList) {
  AddRange(1, 4);
  EXPECT_TRUE(links[1].Linked());
  EXPECT_EQ(links[1].Value()->id, 2);
  links[1].Remove();
  links[1].Remove();  // twice: no effect
  EXPECT_FALSE(links[1].Linked());
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(list.Count(), 3u);
  links[3].Remove();  // the last one
  links[0].Remove();  // the first one
  EXPECT_EQ(list.First()->id, 3);
  EXPECT_EQ(list.Last()->id, 3);
  auto survivor = std::make_unique<ObjectList<Item>>();
  auto orphan = survivor->AddLast(std::make_shared<Item>(Item{7, 0}));
  survivor.reset();
  orphan.Remove();  // the list is gone: nothing happens
  EXPECT_FALSE(orphan.Linked());
}

// `InsertBefore` with an unlinked link or another list's link appends at the end and leaves the
// other list alone; `ValueAtIndex` counts from zero and gives nullptr past the end (index 7 of 7).
TEST_F(ObjectListTest, InsertBeforeAndAddFirst) {
  AddRange(1, 3);
  list.InsertBefore(std::make_shared<Item>(Item{10, 0}), links[0]);
  list.InsertBefore(std::make_shared<Item>(Item{20, 0}), links[2]);
  auto l30 = list.AddFirst(std::make_shared<Item>(Item{30, 0}));
  EXPECT_EQ(Ids(list), (std::vector<int>{30, 10, 1, 2, 20, 3}));
  links[1].Remove();
  list.InsertBefore(std::make_shared<Item>(Item{40, 0}), links[1]);  // unlinked: at the end
  ObjectList<Item> other;
  auto foreign = other.AddLast(std::make_shared<Item>(Item{99, 0}));
  list.InsertBefore(std::make_shared<Item>(Item{50, 0}), foreign);   // another list's link
  EXPECT_EQ(Ids(list), (std::vector<int>{30, 10, 1, 20, 3, 40, 50}));
  EXPECT_EQ(Ids(other), std::vector<int>{99});
  EXPECT_EQ(list.Count(), 7u);
  EXPECT_EQ(list.ValueAtIndex(2)->id, 1);
  EXPECT_EQ(list.ValueAtIndex(7), nullptr);
  l30.Remove();
  EXPECT_EQ(list.First()->id, 10);
}

// By key the order is 1, 3, 6 (key 1), then 2, 5 (key 2), then 0, 4 (key 3), ties kept in
// insertion order; links made before the sort must still unlink the right elements.
TEST_F(ObjectListTest, StableSortKeepsEqualElementsInOrderAndLinksValid) {
  const int keys[] = {3, 1, 2, 1, 3, 2, 1};
  for (int i = 0; i < 7; ++i) Add(i, keys[i]);
  list.Sort([](const Ref& a, const Ref& b) { return a->key < b->key; });
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 6, 2, 5, 0, 4}));
  links[6].Remove();
  links[4].Remove();  // now the last element
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 2, 5, 0}));
  // With id 4, the sorted tail, unlinked, the new element must land after id 0, so the list's end
  // was kept up to date.
  Add(7, 0);
  EXPECT_EQ(list.Last()->id, 7);
  EXPECT_EQ(list.ToArray().size(), 6u);
}

// `Remove` reports whether the element was present: true once, then false; `Clear` also leaves the
// old links unlinked.
TEST_F(ObjectListTest, RemoveFirstContainsAndClear) {
  AddRange(1, 3);
  const Ref two = list.ValueAtIndex(1);
  EXPECT_TRUE(list.Contains(two));
  EXPECT_EQ(list.RemoveFirst()->id, 1);
  EXPECT_TRUE(list.Remove(two));
  EXPECT_FALSE(list.Remove(two));
  EXPECT_FALSE(list.Contains(two));
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.RemoveFirst(), nullptr);
  EXPECT_FALSE(links[2].Linked());
}

// Removal drops only the list's own reference; a caller's shared pointer keeps the item alive.
TEST_F(ObjectListTest, ARemovedElementStaysAliveWhileSomeoneHoldsIt) {
  // A shot may still refer to its removed target.
  const Ref target = Add(1);
  std::weak_ptr<Item> watch = target;
  list.Remove(target);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(target->id, 1);
}

// All 400000 entries share one `Item`; a `use_count` of 1 after the assignment shows the list let
// go of every reference to it.
TEST(ObjectListLongTest, LongListsAreReleasedWithoutDeepRecursion) {
  const auto shared = std::make_shared<Item>();
  ObjectList<Item> list;
  for (int i = 0; i < 400000; ++i) list.AddLast(shared);
  EXPECT_EQ(list.Count(), 400000u);
  list = ObjectList<Item>();  // drops the whole old chain at once
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(shared.use_count(), 1);
}

// Expected order: the empty key first, uppercase before lowercase, a key before its longer
// extensions ("level" < "level10" < "level2"), and the high-byte key after every ASCII one;
// inserting "level" again replaces its value, so the count stays at 7.
TEST(OrderedMapTest, KeysInByteOrderWithPrefixesFirstAndInsertReplaces) {
  OrderedMap<std::shared_ptr<int>> map;
  for (const char* key : {"level2", "Level1", "level", "level10", "\xE9t\xE9", "z", ""}) {
    map.Insert(key, std::make_shared<int>(1));
  }
  map.Insert("level", std::make_shared<int>(5));
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "Level1", "level", "level10", "level2", "z",
                                            "\xE9t\xE9"}));
  EXPECT_EQ(map.Count(), 7u);
  EXPECT_EQ(*map.ValueForKey("level"), 5);
  EXPECT_EQ(map.ValueForKey("missing"), nullptr);
  EXPECT_TRUE(map.Remove("z"));
  EXPECT_FALSE(map.Contains("z"));
}

}  // namespace
}  // namespace platform
