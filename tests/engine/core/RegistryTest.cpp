// findAll keeps a registry per class: it must see every component that comes and
// none that has gone, in creation order, on the frame it happens.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Core.h"

namespace sb {
namespace {

class Lamp : public Component {
  SB_COMPONENT(Lamp)
 public:
  int id = 0;
};
SB_REFLECT(Lamp) {}
class RedLamp : public Lamp {
  SB_COMPONENT(RedLamp)
};
SB_REFLECT(RedLamp) {}
class Door : public Component {
  SB_COMPONENT(Door)
};
SB_REFLECT(Door) {}

std::vector<int> ids(bool includeInactive = false) {
  std::vector<int> out;
  for (auto& l : findAll<Lamp>(includeInactive)) out.push_back(l->id);
  return out;
}

TEST(Registry, FollowsComponentsAsTheyComeAndGo) {
  engine::reset();
  EXPECT_TRUE(findAll<Lamp>().empty());
  Object a = Object::create("A");
  a.add<Lamp>().id = 1;
  EXPECT_EQ(ids(), (std::vector<int>{1}));
  Object b = Object::create("B");
  b.add<Door>();
  b.add<RedLamp>().id = 2;  // a subclass counts
  Object c = Object::create("C", b);
  c.add<Lamp>().id = 3;
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(findAll<Door>().size(), 1u);

  b.setActive(false);  // inactive ones only on request
  EXPECT_EQ(ids(), (std::vector<int>{1}));
  EXPECT_EQ(ids(true), (std::vector<int>{1, 2, 3}));
  b.setActive(true);

  Object::destroy(b);  // gone at the end of the frame
  a.get<Lamp>()->destroy();
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
  engine::frame(0.02f);
  EXPECT_TRUE(ids(true).empty());
  EXPECT_TRUE(findAll<Door>().empty());

  Object d = Object::create("D");  // after removals the registry is rebuilt
  d.add<Lamp>().id = 4;
  EXPECT_EQ(ids(), (std::vector<int>{4}));
  engine::reset();
  EXPECT_TRUE(ids(true).empty());
  Object::create("E").add<Lamp>().id = 5;
  EXPECT_EQ(ids(), (std::vector<int>{5}));
  engine::reset();
}

// Some of five lamps go: the rest stay, in order, as references and as plain
// pointers alike.
TEST(Registry, KeepsTheOnesThatStayWhenSomeGo) {
  const std::vector<std::vector<int>> gone = {{}, {1}, {3}, {5}, {1, 5}, {2, 3, 4}, {1, 2}};
  for (const auto& leaving : gone) {
    engine::reset();
    std::vector<Object> objects;
    for (int id = 1; id <= 5; ++id) {
      objects.push_back(Object::create("Lamp"));
      objects.back().add<Lamp>().id = id;
    }
    EXPECT_EQ(ids().size(), 5u);  // the registry has seen them all
    std::vector<int> staying;
    for (int id = 1; id <= 5; ++id)
      if (std::find(leaving.begin(), leaving.end(), id) == leaving.end())
        staying.push_back(id);
      else
        Object::destroy(objects[static_cast<size_t>(id - 1)]);
    engine::frame(0.02f);
    EXPECT_EQ(ids(true), staying) << leaving.size() << " gone";
    std::vector<int> viaPointers;
    for (Lamp* l : detail::registryOf<Lamp>().live()) viaPointers.push_back(l->id);
    EXPECT_EQ(viaPointers, staying) << leaving.size() << " gone";
  }
  engine::reset();
}

}  // namespace
}  // namespace sb
