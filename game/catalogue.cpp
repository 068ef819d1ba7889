/*
 * Builds the game's catalogue of categories and elements from two constant tables, turning each
 * row's names into links to objects made earlier. BuildCatalogue resets the shared lists and
 * counter, then feeds rows through AddCategory and AddElement. These look names up with Find and
 * pass the results to cat::add and ele::add, which append to the global lists; ele::add also files
 * the element under its category. The order in which rows are added therefore fixes the order of
 * every list. A name is found only once its row has been added, so parents and ingredients must
 * come before the rows that name them.
 */
#include "game/catalogue.h"

#include <iterator>

// These are shared with the rest of the game. BuildCatalogue empties and refills all three, and
// cat::add and ele::add append to them.
List<std::shared_ptr<cat>> categories;
List<std::shared_ptr<ele>> elements;
// Counts calls to ele::add since the last BuildCatalogue, so after a build it equals the number of
// kElements rows.
int elecount = 0;

namespace {

// One category's values, copied unchanged into a cat by cat::add; unlocked 1 shows the category
// from the start.
struct CategoryRow {
  const char16_t* name;
  uint8_t ch, fg, bg;
  int unlocked;
};

// Ingredients and parents are named; a null ingredient marks a basic element.
struct ElementRow {
  const char16_t* name;
  // Name of the category the element is filed under, looked up in categories when the row is
  // added; a name that is not found leaves the element without a category.
  const char16_t* parent;
  const char16_t* req1;
  const char16_t* req2;
  uint8_t ch, fg, bg;
  int unlocked;
};

// Rows 0 to 3 pair with rows 0 to 3 of kElements: kCategories[k] is the parent of kElements[k],
// which lets BuildCatalogue add each basic element right after its category. Only these four start
// unlocked.
constexpr CategoryRow kCategories[] = {
    {u"Energy", 228, 40, 17, 1}, {u"Fluid", 247, 0, 1, 1},      {u"Earth", 64, 35, 33, 1},
    {u"Air", 42, 0, 46, 1},      {u"Minerals", 35, 9, 17, 0},   {u"Vegetation", 5, 11, 9, 0},
    {u"Germs", 15, 33, 23, 0},   {u"Creatures", 14, 32, 22, 0},
};

// Row order is creation order, and each row's two ingredients must sit on earlier rows, since
// AddElement finds only elements already added; for example, Steam (Fire, Water) comes after both.
// Rows 0 to 3 are the basic elements, with both ingredients null and unlocked 1; every other row
// starts locked.
constexpr ElementRow kElements[] = {
    {u"Fire", u"Energy", nullptr, nullptr, 19, 32, 18, 1},
    {u"Water", u"Fluid", nullptr, nullptr, 247, 6, 28, 1},
    {u"Stone", u"Earth", nullptr, nullptr, 7, 17, 9, 1},
    {u"Wind", u"Air", nullptr, nullptr, 64, 25, 22, 1},
    {u"Magma", u"Fluid", u"Fire", u"Stone", 247, 32, 18, 0},
    {u"Mist", u"Air", u"Wind", u"Water", 240, 1, 9, 0},
    {u"Steam", u"Air", u"Fire", u"Water", 240, 36, 12, 0},
    {u"Smoke", u"Air", u"Fire", u"Wind", 176, 25, 9, 0},
    {u"Toxin", u"Fluid", u"Water", u"Smoke", 167, 32, 41, 0},
    {u"Miasma", u"Air", u"Mist", u"Toxin", 177, 15, 12, 0},
    {u"Dust", u"Earth", u"Stone", u"Wind", 176, 21, 9, 0},
    {u"Soil", u"Earth", u"Dust", u"Water", 4, 21, 33, 0},
    {u"Mud", u"Earth", u"Soil", u"Water", 247, 21, 33, 0},
    {u"Sand", u"Earth", u"Stone", u"Water", 176, 29, 21, 0},
    {u"Sandstone", u"Earth", u"Sand", u"Stone", 227, 33, 34, 0},
    {u"Quicksand", u"Earth", u"Water", u"Sand", 37, 32, 21, 0},
    {u"Glass", u"Earth", u"Sand", u"Fire", 48, 38, 25, 0},
    {u"Clay", u"Earth", u"Mud", u"Sand", 241, 33, 18, 0},
    {u"Ash", u"Earth", u"Smoke", u"Dust", 30, 17, 9, 0},
    {u"Brimstone", u"Earth", u"Ash", u"Stone", 36, 0, 13, 0},
    {u"Ammonia", u"Fluid", u"Brimstone", u"Water", 176, 30, 9, 0},
    {u"Fungus", u"Vegetation", u"Miasma", u"Soil", 3, 23, 9, 0},
    {u"Grass", u"Vegetation", u"Fungus", u"Water", 119, 27, 22, 0},
    {u"Reed", u"Vegetation", u"Grass", u"Mud", 173, 37, 33, 0},
    {u"Papyrus", u"Vegetation", u"Reed", u"Water", 240, 33, 13, 0},
    {u"Vine", u"Vegetation", u"Grass", u"Steam", 21, 27, 17, 0},
    {u"Ivy", u"Vegetation", u"Vine", u"Toxin", 6, 11, 28, 0},
    {u"Shrub", u"Vegetation", u"Fungus", u"Dust", 118, 11, 9, 0},
    {u"Tree", u"Vegetation", u"Shrub", u"Wind", 6, 3, 19, 0},
    {u"Fruit", u"Vegetation", u"Tree", u"Water", 7, 26, 9, 0},
    {u"Wheat", u"Vegetation", u"Grass", u"Dust", 186, 21, 9, 0},
    {u"Twine", u"Vegetation", u"Vine", u"Wheat", 115, 29, 9, 0},
    {u"Rope", u"Vegetation", u"Twine", u"Dust", 64, 29, 9, 0},
    {u"Wood", u"Vegetation", u"Tree", u"Toxin", 178, 33, 18, 0},
    {u"Cloud", u"Air", u"Mist", u"Steam", 236, 8, 17, 0},
    {u"Storm", u"Air", u"Cloud", u"Water", 236, 17, 20, 0},
    {u"Tornado", u"Air", u"Cloud", u"Wind", 21, 1, 20, 0},
    {u"Hurricane", u"Air", u"Tornado", u"Storm", 36, 25, 12, 0},
    {u"Sandstorm", u"Earth", u"Sand", u"Storm", 175, 32, 21, 0},
    {u"Lightning", u"Energy", u"Storm", u"Fire", 159, 5, 17, 0},
    {u"Thunder", u"Energy", u"Storm", u"Lightning", 40, 17, 29, 0},
    {u"Alcohol", u"Fluid", u"Wheat", u"Water", 246, 30, 21, 0},
    {u"Wine", u"Fluid", u"Alcohol", u"Fruit", 89, 24, 42, 0},
    {u"Beer", u"Fluid", u"Alcohol", u"Water", 20, 33, 9, 0},
    {u"Vinegar", u"Fluid", u"Alcohol", u"Sand", 9, 9, 26, 0},
    {u"Salt", u"Minerals", u"Vinegar", u"Ammonia", 177, 1, 9, 0},
    {u"Seawater", u"Fluid", u"Salt", u"Water", 247, 45, 28, 0},
    {u"Saltpetre", u"Minerals", u"Salt", u"Stone", 42, 17, 9, 0},
    {u"Gunpowder", u"Minerals", u"Saltpetre", u"Brimstone", 42, 17, 9, 0},
    {u"Algae", u"Vegetation", u"Grass", u"Seawater", 176, 27, 12, 0},
    {u"Coal", u"Minerals", u"Stone", u"Shrub", 7, 17, 9, 0},
    {u"Lead", u"Minerals", u"Coal", u"Stone", 153, 17, 16, 0},
    {u"Graphite", u"Minerals", u"Lead", u"Coal", 176, 17, 9, 0},
    {u"Ink", u"Fluid", u"Graphite", u"Water", 25, 17, 9, 0},
    {u"Mercury", u"Minerals", u"Lead", u"Water", 232, 47, 25, 0},
    {u"Copper", u"Minerals", u"Stone", u"Lightning", 156, 18, 17, 0},
    {u"Tin", u"Minerals", u"Lead", u"Clay", 241, 17, 16, 0},
    {u"Zinc", u"Minerals", u"Lead", u"Tin", 90, 22, 25, 0},
    {u"Bronze", u"Minerals", u"Copper", u"Tin", 216, 18, 21, 0},
    {u"Brass", u"Minerals", u"Copper", u"Zinc", 18, 33, 18, 0},
    {u"Iron", u"Minerals", u"Copper", u"Ash", 70, 16, 14, 0},
    {u"Steel", u"Minerals", u"Iron", u"Coal", 234, 38, 21, 0},
    {u"Gold", u"Minerals", u"Lead", u"Lightning", 225, 40, 9, 0},
    {u"Silver", u"Minerals", u"Zinc", u"Lightning", 42, 25, 38, 0},
    {u"Quartzite", u"Minerals", u"Glass", u"Coal", 37, 38, 9, 0},
    {u"Diamond", u"Minerals", u"Quartzite", u"Ash", 4, 38, 17, 0},
    {u"Magnetite", u"Minerals", u"Iron", u"Ash", 88, 25, 17, 0},
    {u"Terimite", u"Germs", u"Wood", u"Miasma", 235, 37, 9, 0},
    {u"Locust", u"Germs", u"Terimite", u"Wind", 42, 35, 21, 0},
    {u"Mantis", u"Germs", u"Locust", u"Grass", 38, 3, 19, 0},
    {u"Worm", u"Germs", u"Fruit", u"Soil", 135, 44, 21, 0},
    {u"Silk", u"Vegetation", u"Worm", u"Tree", 176, 16, 17, 0},
    {u"Serpent", u"Germs", u"Worm", u"Shrub", 64, 17, 9, 0},
    {u"Viper", u"Germs", u"Serpent", u"Toxin", 90, 33, 9, 0},
    {u"Eel", u"Germs", u"Serpent", u"Seawater", 21, 40, 45, 0},
    {u"Toad", u"Germs", u"Serpent", u"Mud", 64, 17, 9, 0},
    {u"Jellyfish", u"Germs", u"Worm", u"Seawater", 42, 34, 20, 0},
    {u"Shrimp", u"Germs", u"Terimite", u"Seawater", 238, 34, 4, 0},
    {u"Squid", u"Germs", u"Eel", u"Ink", 51, 24, 20, 0},
    {u"Fish", u"Creatures", u"Eel", u"Stone", 224, 34, 22, 0},
    {u"Newt", u"Germs", u"Worm", u"Grass", 120, 21, 9, 0},
    {u"Vermin", u"Germs", u"Newt", u"Miasma", 249, 1, 9, 0},
    {u"Bat", u"Germs", u"Vermin", u"Wind", 94, 17, 9, 0},
    {u"Beetle", u"Germs", u"Terimite", u"Stone", 233, 21, 9, 0},
    {u"Spider", u"Germs", u"Beetle", u"Silk", 15, 1, 19, 0},
    {u"Snail", u"Germs", u"Beetle", u"Grass", 229, 9, 19, 0},
    {u"Moth", u"Germs", u"Worm", u"Wind", 236, 33, 20, 0},
    {u"Avian", u"Creatures", u"Moth", u"Tree", 119, 8, 12, 0},
    {u"Tortoise", u"Creatures", u"Snail", u"Water", 79, 11, 9, 0},
    {u"Canine", u"Creatures", u"Vermin", u"Grass", 100, 1, 9, 0},
    {u"Feline", u"Creatures", u"Vermin", u"Grass", 99, 10, 9, 0},
    {u"Ape", u"Creatures", u"Vermin", u"Tree", 128, 33, 19, 0},
    {u"Whale", u"Creatures", u"Fish", u"Seawater", 38, 25, 12, 0},
    {u"Oyster", u"Creatures", u"Snail", u"Seawater", 67, 16, 28, 0},
    {u"Crab", u"Creatures", u"Shrimp", u"Stone", 157, 10, 12, 0},
    {u"Octopus", u"Creatures", u"Squid", u"Stone", 15, 26, 22, 0},
    {u"Kraken", u"Creatures", u"Squid", u"Hurricane", 37, 20, 22, 0},
    {u"Gator", u"Creatures", u"Newt", u"Storm", 156, 19, 12, 0},
    {u"Raptor", u"Creatures", u"Gator", u"Hurricane", 102, 21, 9, 0},
    {u"Wyrm", u"Creatures", u"Raptor", u"Avian", 29, 32, 45, 0},
    {u"Dragon", u"Creatures", u"Wyrm", u"Fire", 77, 37, 10, 0},
    {u"Leviathan", u"Creatures", u"Dragon", u"Water", 225, 47, 18, 0},
    {u"Phoenix", u"Creatures", u"Avian", u"Magma", 86, 40, 18, 0},
    {u"Lodestone", u"Energy", u"Magnetite", u"Lightning", 85, 17, 9, 0},
    {u"Rust", u"Earth", u"Iron", u"Water", 177, 18, 9, 0},
    {u"Phlogiston", u"Earth", u"Rust", u"Fire", 226, 32, 9, 0},
    {u"Aether", u"Air", u"Phlogiston", u"Wind", 9, 32, 37, 0},
    {u"Light", u"Energy", u"Aether", u"Fire", 4, 37, 9, 0},
    {u"Man", u"Creatures", u"Aether", u"Ape", 2, 40, 9, 0},
    {u"Mermaid", u"Creatures", u"Man", u"Fish", 103, 13, 28, 0},
    {u"Siren", u"Creatures", u"Man", u"Eel", 12, 42, 4, 0},
    {u"Werewolf", u"Creatures", u"Man", u"Canine", 154, 9, 25, 0},
    {u"Angel", u"Creatures", u"Aether", u"Avian", 65, 0, 13, 0},
    {u"Seraphim", u"Creatures", u"Angel", u"Fire", 54, 0, 18, 0},
    {u"Cherubim", u"Creatures", u"Angel", u"Light", 239, 37, 33, 0},
    {u"Devil", u"Creatures", u"Angel", u"Serpent", 142, 2, 41, 0},
    {u"Spirit", u"Creatures", u"Aether", u"Wind", 48, 0, 21, 0},
    {u"Coral", u"Earth", u"Stone", u"Seawater", 78, 32, 12, 0},
    {u"Golem", u"Earth", u"Papyrus", u"Stone", 56, 9, 17, 0},
    {u"Flower", u"Vegetation", u"Grass", u"Light", 231, 3, 9, 0},
    {u"Pearl", u"Earth", u"Oyster", u"Sand", 7, 34, 12, 0},
    {u"Gryphon", u"Creatures", u"Aether", u"Feline", 35, 21, 28, 0},
    {u"Tyrannosaur", u"Creatures", u"Thunder", u"Wyrm", 146, 25, 19, 0},
    {u"Extraterrestrl", u"Creatures", u"Octopus", u"Aether", 234, 26, 22, 0},
    {u"Platinum", u"Minerals", u"Silver", u"Aether", 254, 0, 17, 0},
    {u"Combustion", u"Energy", u"Phlogiston", u"Wood", 12, 32, 17, 0},
    {u"Tar", u"Fluid", u"Coal", u"Water", 246, 9, 17, 0},
    {u"Blood", u"Fluid", u"Vinegar", u"Aether", 35, 26, 18, 0},
};

// The four basic elements each follow their own category; the rest come after all categories.
constexpr int kBasicCount = 4;

// A linear search that returns the first entry whose name equals name, so a later duplicate name
// is never found. It gives null for a null name, and also for a name not yet in the list.
template <class T>
std::shared_ptr<T> Find(const List<std::shared_ptr<T>>& list, const char16_t* name) {
  if (!name) return nullptr;
  for (const auto& entry : list)
    if (entry->name == name) return entry;
  return nullptr;
}

void AddCategory(const CategoryRow& row) {
  cat::add(row.name, row.ch, row.fg, row.bg, row.unlocked);
}

// Parent and ingredient names are resolved now, against only what the lists already hold; an
// ingredient not found becomes nullptr, just like a basic element's.
void AddElement(const ElementRow& row) {
  ele::add(row.name, Find(categories, row.parent), Find(elements, row.req1),
           Find(elements, row.req2), row.ch, row.fg, row.bg, row.unlocked);
}

}  // namespace

// Makes a new category on every call, even for a name already present; its contains list starts
// empty and is filled by ele::add.
std::shared_ptr<cat> cat::add(const String& name, uint8_t ch, uint8_t fg, uint8_t bg,
                              int unlocked) {
  auto c = std::make_shared<cat>();
  c->name = name;
  c->char_ = ch;
  c->fg = fg;
  c->bg = bg;
  c->unlocked = unlocked;
  categories.AddLast(c);
  return c;
}

// The element keeps a plain pointer to its category, while the category's contains list and
// elements hold shared references. A null parent leaves the element out of every category, yet it
// still goes into elements and is counted in elecount.
std::shared_ptr<ele> ele::add(const String& name, const std::shared_ptr<cat>& parent,
                              std::shared_ptr<ele> req1, std::shared_ptr<ele> req2, uint8_t ch,
                              uint8_t fg, uint8_t bg, int unlocked) {
  auto e = std::make_shared<ele>();
  e->name = name;
  e->parent = parent.get();
  e->req1 = std::move(req1);
  e->req2 = std::move(req2);
  e->char_ = ch;
  e->fg = fg;
  e->bg = bg;
  e->unlocked = unlocked;
  if (parent) parent->contains.AddLast(e);
  elements.AddLast(e);
  ++elecount;
  return e;
}

// Clearing first makes a rebuild start from nothing, and resetting elecount keeps it equal to the
// number of elements. For example, k = 0 adds Energy and then Fire, whose lookup of "Energy" now
// succeeds; k = 1 does the same for Fluid and Water.
void BuildCatalogue() {
  elements.Clear();
  categories.Clear();
  elecount = 0;
  for (int k = 0; k < kBasicCount; ++k) {
    AddCategory(kCategories[k]);
    AddElement(kElements[k]);
  }
  // The remaining categories all go in before any non-basic element, so every parent lookup in the
  // next loop can succeed. Both lists end up in table order.
  for (int k = kBasicCount; k < static_cast<int>(std::size(kCategories)); ++k)
    AddCategory(kCategories[k]);
  for (int k = kBasicCount; k < static_cast<int>(std::size(kElements)); ++k)
    AddElement(kElements[k]);
}
