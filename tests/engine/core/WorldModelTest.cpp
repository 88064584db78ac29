// The world against a plain model of it: frames of random making, switching,
// moving and destroying (whole trees, single components, after a delay), and
// after each frame the world must agree with the model on which objects and
// components live, in what order, which ones are in the active hierarchy and
// which got their frame step. The world keeps its active states cached and
// destroys only what was marked; the model climbs the parents and sweeps
// everything, so the two are worked out independently.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

struct ModelObject {
  Object handle;
  int parent = -1;  // index into the model's objects, -1 for a root
  bool activeSelf = true;
  bool alive = true;
  double dueAt = -1;  // a delayed destroy asked for (game time), -1 none
};

struct ModelComponent {
  std::string label;
  int object = 0;
  bool alive = true;
  Ref<Probe> ref;
};

class Model {
 public:
  std::vector<ModelObject> objects;
  std::vector<ModelComponent> comps;  // in the order made
  std::vector<int> roots;             // in the order they became roots

  bool activeInHierarchy(int i) const {
    for (; i >= 0; i = objects[i].parent)
      if (!objects[i].activeSelf) return false;
    return true;
  }
  bool isUnder(int i, int ancestor) const {
    for (; i >= 0; i = objects[i].parent)
      if (i == ancestor) return true;
    return false;
  }
  std::vector<int> live() const {
    std::vector<int> out;
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].alive) out.push_back(static_cast<int>(i));
    return out;
  }
  // The object and everything below it go, with their components.
  void kill(int i) {
    for (size_t k = 0; k < objects.size(); ++k)
      if (objects[k].alive && isUnder(static_cast<int>(k), i)) {
        objects[k].alive = false;
        for (auto& c : comps)
          if (c.object == static_cast<int>(k)) c.alive = false;
      }
    std::erase(roots, i);
  }
};

class WorldModel : public CoreTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  std::mt19937 rng{GetParam()};
  Model m;
  int made = 0;
  std::vector<std::ptrdiff_t> goingAlone;  // components destroyed on their own this frame

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return pick(100) < percent; }

  void makeObject(const std::vector<int>& live) {
    const int parent = live.empty() || chance(40) ? -1 : live[pick(static_cast<int>(live.size()))];
    Object o = Object::create("o" + std::to_string(m.objects.size()),
                              parent < 0 ? Object() : m.objects[parent].handle);
    m.objects.push_back({o, parent});
    if (parent < 0) m.roots.push_back(static_cast<int>(m.objects.size()) - 1);
    addComponent(static_cast<int>(m.objects.size()) - 1);
  }
  void addComponent(int object) {
    const std::string label = "c" + std::to_string(made++);
    Probe& p = m.objects[object].handle.add<Probe>(label);
    m.comps.push_back({label, object, true, Ref<Probe>(p)});
  }
  void move(int child, int parent) {
    if (parent >= 0 && m.isUnder(parent, child)) return;  // the world refuses it (one line)
    m.objects[child].handle.setParent(parent < 0 ? Object() : m.objects[parent].handle);
    if (m.objects[child].parent < 0) std::erase(m.roots, child);
    m.objects[child].parent = parent;
    if (parent < 0) m.roots.push_back(child);
  }

  int indexOf(Object o) const {
    for (size_t i = 0; i < m.objects.size(); ++i)
      if (m.objects[i].handle == o) return static_cast<int>(i);
    return -1;
  }
  // A copy of the tree at src, made by the world as dst under dstParent: the model
  // takes its objects and components, the components relabelled.
  void copyTree(int src, Object dst, int dstParent) {
    const int at = static_cast<int>(m.objects.size());
    m.objects.push_back({dst, dstParent, m.objects[src].activeSelf});
    if (dstParent < 0) m.roots.push_back(at);
    const auto from = m.objects[src].handle.getAll<Probe>();
    const auto to = dst.getAll<Probe>();
    EXPECT_EQ(from.size(), to.size());
    for (size_t k = 0; k < to.size(); ++k) {
      to[k]->label = "c" + std::to_string(made++);
      m.comps.push_back({to[k]->label, at, true, to[k]});
    }
    const auto kids = m.objects[src].handle.children();
    const auto copies = dst.children();
    EXPECT_EQ(kids.size(), copies.size());
    for (size_t k = 0; k < kids.size() && k < copies.size(); ++k)
      copyTree(indexOf(kids[k]), copies[k], at);
  }

  // Some changes between two frames; returns the objects marked to go at its end.
  std::vector<int> change() {
    std::vector<int> marked;
    for (int n = pick(8); n >= 0; --n) {
      const auto live = m.live();
      const int any = live.empty() ? -1 : live[pick(static_cast<int>(live.size()))];
      const int op = pick(100);
      if (op < 30 || any < 0) {
        makeObject(live);
      } else if (op < 45) {
        m.objects[any].activeSelf = !m.objects[any].activeSelf;
        m.objects[any].handle.setActive(m.objects[any].activeSelf);
      } else if (op < 55) {
        move(any, chance(30) ? -1 : live[pick(static_cast<int>(live.size()))]);
      } else if (op < 65) {
        addComponent(any);
      } else if (op < 75) {
        Object::destroy(m.objects[any].handle);
        marked.push_back(any);
      } else if (op < 82) {
        if (m.objects[any].dueAt < 0) {
          // Between frames: the delay counts from the last frame's game time.
          const float delay = 0.02f * static_cast<float>(pick(4)) + 0.005f;
          m.objects[any].dueAt = time::time() + delay;
          Object::destroy(m.objects[any].handle, delay);
        }
      } else if (op < 90) {
        std::vector<int> mine;
        for (size_t c = 0; c < m.comps.size(); ++c)
          if (m.comps[c].alive && m.comps[c].object == any) mine.push_back(static_cast<int>(c));
        if (!mine.empty()) {
          ModelComponent& c = m.comps[mine[pick(static_cast<int>(mine.size()))]];
          c.ref->destroy();
          goingAlone.push_back(&c - m.comps.data());  // at the end of the frame
        }
      } else {
        const int parent = m.objects[any].parent;
        Object copy = Object::instantiate(m.objects[any].handle,
                                          parent < 0 ? Object() : m.objects[parent].handle);
        copyTree(any, copy, parent);
      }
    }
    return marked;
  }

  // The labels of the components whose object is in the active hierarchy now, in
  // the order they were made (the order of the frame's hooks).
  std::vector<std::string> expectedFrameSteps() const {
    std::vector<std::string> out;
    for (const auto& c : m.comps)
      if (c.alive && m.objects[c.object].alive && m.activeInHierarchy(c.object))
        out.push_back(c.label);
    return out;
  }

  void compare() {
    // Roots in the order they became roots.
    std::vector<Object> roots;
    for (int r : m.roots) roots.push_back(m.objects[r].handle);
    ASSERT_EQ(Object::roots(), roots);
    // Components in the order made, and the registry of the class likewise.
    std::vector<std::string> want, got, found;
    for (const auto& c : m.comps)
      if (c.alive) want.push_back(c.label);
    for (const auto& c : allComponents()) got.push_back(static_cast<Probe&>(*c).label);
    for (const auto& p : findAll<Probe>(true)) found.push_back(p->label);
    ASSERT_EQ(got, want);
    ASSERT_EQ(found, want);
    for (size_t i = 0; i < m.objects.size(); ++i) {
      const ModelObject& o = m.objects[i];
      ASSERT_EQ(o.handle.alive(), o.alive) << "o" << i;
      if (o.alive) {
        ASSERT_EQ(o.handle.activeInHierarchy(), m.activeInHierarchy(static_cast<int>(i)))
            << "o" << i;
      }
    }
    for (const auto& c : m.comps) {
      ASSERT_EQ(c.ref.alive(), c.alive) << c.label;
      if (!c.alive) {
        ASSERT_TRUE(c.ref.weak().expired()) << c.label << " is still held";
      }
      if (c.alive) {
        ASSERT_EQ(c.ref->isActiveAndEnabled(), m.activeInHierarchy(c.object)) << c.label;
      }
    }
  }
};

TEST_P(WorldModel, AgreesFrameByFrame) {
  for (int frame = 0; frame < 150; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<int> marked = change();
    const std::vector<std::string> steps = expectedFrameSteps();
    trace().clear();
    frames(1);
    std::vector<std::string> got;
    for (const auto& e : traceOnly({"onFrame"})) got.push_back(e.substr(0, e.find('.')));
    ASSERT_EQ(got, steps) << "the frame steps, before the end of the frame's destroys";
    for (auto c : goingAlone) m.comps[static_cast<size_t>(c)].alive = false;
    goingAlone.clear();
    for (int i : marked)
      if (m.objects[i].alive) m.kill(i);
    for (size_t i = 0; i < m.objects.size(); ++i) {
      ModelObject& o = m.objects[i];
      if (!o.alive || o.dueAt < 0) continue;
      if (o.dueAt <= time::time() + 1e-4)
        m.kill(static_cast<int>(i));
      else
        ASSERT_TRUE(o.handle.alive()) << "o" << i << " went before its time";
    }
    compare();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorldModel, ::testing::Values(1u, 2u, 3u, 17u, 99u));

}  // namespace
}  // namespace sb::core::test
