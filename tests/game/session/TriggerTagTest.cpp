// Which bodies the course triggers answer to: exact, case-sensitive tags; contact
// triggers read the other body's object, volume triggers the entering collider's
// own object.
#include <ostream>
#include <string>

#include "game/session/DeathPoint.h"
#include "game/session/FinishPoint.h"
#include "game/session/finishpointCity.h"
#include "game/session/ring1.h"
#include "game/session/waterhit.h"
#include "tests/game/session/SessionFixture.h"

namespace seabed::testing {
namespace {

enum class Trigger { FirstFinish, SecondFinish, Water, Death };

const char* triggerName(Trigger t) {
  switch (t) {
    case Trigger::FirstFinish:
      return "finishpoint";
    case Trigger::SecondFinish:
      return "FinishPoint";
    case Trigger::Water:
      return "waterhit";
    case Trigger::Death:
      return "DeathPoint";
  }
  return "?";
}

struct TagCase {
  Trigger trigger;
  std::string tag;
  const char* label;  // the tag in words, for the test's name
  bool fires;
};

void PrintTo(const TagCase& c, std::ostream* os) {
  *os << triggerName(c.trigger) << " reached by a body tagged \"" << c.tag << "\" "
      << (c.fires ? "fires" : "does nothing");
}

class TriggerTagTest : public SessionTest, public ::testing::WithParamInterface<TagCase> {
 protected:
  // Delivers the event the trigger listens to, from a body whose object carries tag.
  void deliver(Trigger t, const std::string& tag) {
    sb::Object body = tagged(tag);
    sb::Object pad = sb::Object::create("Pad");
    switch (t) {
      case Trigger::FirstFinish:
        pad.add<finishpoint>().onContactBegin(contactWith(body));
        break;
      case Trigger::SecondFinish:
        pad.add<FinishPoint>().onContactBegin(contactWith(body));
        break;
      case Trigger::Water:
        pad.add<waterhit>().onContactBegin(contactWith(body));
        break;
      case Trigger::Death: {
        auto& collider = body.add<sb::BoxCollider>();
        pad.add<DeathPoint>().onTriggerEntry(collider);
        break;
      }
    }
  }
};

TEST_P(TriggerTagTest, AnswersOnlyToTheExactTag) {
  const TagCase& c = GetParam();
  startLevel();
  sb::LogCapture log;
  deliver(c.trigger, c.tag);

  const bool finish = c.trigger == Trigger::FirstFinish || c.trigger == Trigger::SecondFinish;
  const bool clearShown = controller().LevelClearPanel.activeSelf();
  const bool failShown = controller().LevelFailedPanel.activeSelf();
  EXPECT_EQ(clearShown, c.fires && finish);
  EXPECT_EQ(failShown, c.fires && !finish);
  EXPECT_EQ(sb::time::timeScale(), c.fires ? 0.0f : 1.0f);
  EXPECT_EQ(log.has("aa gya"), c.fires && c.trigger == Trigger::Water);
  // A finish that fires on a fresh install pays; one that does not leaves the store.
  EXPECT_EQ(sb::prefs::getInt(keys::kUnlockedLevels), c.fires && finish ? 1 : 0);
}

std::vector<TagCase> tagCases() {
  struct Tag {
    const char* tag;
    const char* label;
  };
  const Tag others[] = {{"car", "LowerCase"},
                        {"CAR", "UpperCase"},
                        {"Car ", "TrailingBlank"},
                        {" Car", "LeadingBlank"},
                        {"truck", "Truck"},
                        {"Untagged", "Untagged"},
                        {"", "NoTag"}};
  std::vector<TagCase> out;
  for (Trigger t : {Trigger::FirstFinish, Trigger::SecondFinish, Trigger::Water, Trigger::Death}) {
    out.push_back({t, "Car", "Car", true});
    for (const Tag& other : others) out.push_back({t, other.tag, other.label, false});
  }
  return out;
}

// For example "FinishPoint_Car_Fires" or "waterhit_TrailingBlank_Ignored".
std::string caseName(const ::testing::TestParamInfo<TagCase>& info) {
  return std::string(triggerName(info.param.trigger)) + "_" + info.param.label + "_" +
         (info.param.fires ? "Fires" : "Ignored");
}

INSTANTIATE_TEST_SUITE_P(Tags, TriggerTagTest, ::testing::ValuesIn(tagCases()), caseName);

// The car's collider often sits on a child of the body: a contact trigger goes by
// the body's object, whatever the collider's own object is tagged.
TEST_F(SessionTest, ContactTriggersReadTheOtherBodysObjectNotTheCollidersOwn) {
  startLevel();
  sb::Object body = tagged("Untagged", "Body");
  sb::Object shell = tagged("Car", "Shell");
  shell.setParent(body);
  auto& shellCollider = shell.add<sb::BoxCollider>();

  sb::physics::Contact c = contactWith(body);
  c.collider = shellCollider;
  sb::Object pad = sb::Object::create("Finish");
  pad.add<FinishPoint>().onContactBegin(c);
  EXPECT_FALSE(controller().LevelClearPanel.activeSelf());

  body.setTag("Car");
  shell.setTag("Untagged");
  pad.get<FinishPoint>()->onContactBegin(c);
  EXPECT_TRUE(controller().LevelClearPanel.activeSelf());
}

// The water's line comes before anything the failed level does, adverts included.
TEST_F(SessionTest, WaterWritesItsLineBeforeTheLevelFails) {
  startLevel();
  sb::LogCapture log;
  sb::Object water = sb::Object::create("Water");
  water.add<waterhit>().onContactBegin(contactWith(tagged("Car")));
  ASSERT_TRUE(controller().LevelFailedPanel.activeSelf());
  const auto lines = log.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "aa gya");
  EXPECT_EQ(log.count("aa gya"), 1u);
  EXPECT_TRUE(log.contains("ads: banner create"));
}

// A volume trigger goes by the entering collider's own object, not its body's.
TEST_F(SessionTest, VolumeTriggersReadTheEnteringCollidersOwnObject) {
  startLevel();
  sb::Object body = tagged("Car", "Body");
  sb::Object shell = tagged("Untagged", "Shell");
  shell.setParent(body);
  auto& shellCollider = shell.add<sb::BoxCollider>();
  sb::Object zone = sb::Object::create("DeathZone");
  auto& death = zone.add<DeathPoint>();

  death.onTriggerEntry(shellCollider);
  EXPECT_FALSE(controller().LevelFailedPanel.activeSelf());

  shell.setTag("Car");
  body.setTag("Untagged");
  death.onTriggerEntry(shellCollider);
  EXPECT_TRUE(controller().LevelFailedPanel.activeSelf());
}

// Through the physics world itself: a body dropped onto the finish block, built as
// a car is (the body's object tagged, a tagged child carrying a collider of its own).
class DroppedBodyTest : public SessionTest {
 protected:
  // A body falling from 1.5 m above the origin: the root carries the rigid body and
  // a hull collider, its child "Cabin" a collider of its own.
  static sb::Object dropBody(const std::string& rootTag, const std::string& cabinTag,
                             sb::Vec3 at = {0, 1.5f, 0}) {
    sb::Object body = tagged(rootTag, "Body");
    body.transform().setPosition(at);
    body.add<sb::Rigidbody>().mass = 1200;
    body.add<sb::BoxCollider>().size = {1.8f, 0.6f, 4};
    sb::Object cabin = tagged(cabinTag, "Cabin");
    cabin.setParent(body, false);
    cabin.transform().setLocalPosition({0, 0.6f, 0});
    cabin.add<sb::BoxCollider>().size = {1.6f, 0.6f, 2};
    return body;
  }
};

TEST_F(DroppedBodyTest, OnlyABodyWhoseObjectIsTaggedCarClearsAtTheFinish) {
  play_scene_code& c = startLevel();
  sb::Object finish = sb::Object::create("Finish");
  finish.add<sb::BoxCollider>().size = {12, 0.9f, 12};
  finish.add<FinishPoint>();

  // A truck, and a body whose cabin alone says "Car": neither counts.
  sb::Object truck = dropBody("truck", "truck", {-3, 1.5f, 0});
  sb::Object cabinOnly = dropBody("Untagged", "Car", {3, 1.5f, 0});
  frames(60);
  ASSERT_LT(truck.transform().position().y, 1.2f);  // they did land on it
  ASSERT_LT(cabinOnly.transform().position().y, 1.2f);
  EXPECT_FALSE(c.LevelClearPanel.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_FALSE(sb::prefs::hasKey(keys::kCoins));

  dropBody("Car", "truck", {0, 3, 4});
  frames(60);
  EXPECT_TRUE(c.LevelClearPanel.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 4000);
}

TEST_F(DroppedBodyTest, ADeathZoneGoesByTheEnteringCollidersOwnObject) {
  play_scene_code& c = startLevel();
  sb::Object zone = sb::Object::create("DeathZone");
  zone.transform().setPosition({0, -2, 0});
  auto& box = zone.add<sb::BoxCollider>();
  box.isTrigger = true;
  box.size = {20, 4, 20};
  zone.add<DeathPoint>();

  // Neither of the entering colliders' objects is tagged "Car": nothing.
  sb::Object first = dropBody("Untagged", "truck");
  frames(60);
  ASSERT_LT(first.transform().position().y, -1.0f);  // well inside the zone
  EXPECT_FALSE(c.LevelFailedPanel.activeSelf());

  // Only the cabin's own object is: its entry fails the level.
  dropBody("Untagged", "Car", {5, 1.5f, 5});
  frames(60);
  EXPECT_TRUE(c.LevelFailedPanel.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
}

struct RingTagCase {
  std::string tag;
  const char* label;  // the tag in words, for the test's name
  bool passes;
};

void PrintTo(const RingTagCase& c, std::ostream* os) {
  *os << "a collider tagged \"" << c.tag << "\" " << (c.passes ? "passes" : "does not pass");
}

class RingTagTest : public SessionTest, public ::testing::WithParamInterface<RingTagCase> {};

TEST_P(RingTagTest, RingsAnswerOnlyToTruck) {
  sb::Object ring = sb::Object::create("Ring0");
  sb::Object marker = sb::Object::create("Ring0Yellow");
  marker.setActive(false);
  auto& r = ring.add<ring1>();
  r.Yellow = marker;
  sb::Object body = tagged(GetParam().tag);
  r.onTriggerEntry(body.add<sb::BoxCollider>());
  EXPECT_EQ(ring.activeSelf(), !GetParam().passes);
  EXPECT_EQ(marker.activeSelf(), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RingTagTest,
    ::testing::Values(RingTagCase{"truck", "truck", true}, RingTagCase{"Truck", "CapitalT", false},
                      RingTagCase{"TRUCK", "UpperCase", false}, RingTagCase{"Car", "Car", false},
                      RingTagCase{"trucks", "Plural", false},
                      RingTagCase{"Untagged", "Untagged", false}),
    [](const ::testing::TestParamInfo<RingTagCase>& info) {
      return std::string(info.param.label) + (info.param.passes ? "_Passes" : "_Ignored");
    });

}  // namespace
}  // namespace seabed::testing
