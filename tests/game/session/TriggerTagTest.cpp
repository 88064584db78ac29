// Which bodies the course triggers answer to: exact, case-sensitive tags; contact
// triggers read the other body's object, volume triggers the entering collider's
// own object.
#include <string>

#include "game/session/DeathPoint.h"
#include "game/session/FinishPoint.h"
#include "game/session/finishpoint.h"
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
  bool fires;
};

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
  std::vector<TagCase> out;
  for (Trigger t : {Trigger::FirstFinish, Trigger::SecondFinish, Trigger::Water, Trigger::Death}) {
    out.push_back({t, "Car", true});
    for (const char* other : {"car", "CAR", "Car ", " Car", "truck", "Untagged", ""})
      out.push_back({t, other, false});
  }
  return out;
}

std::string caseName(const ::testing::TestParamInfo<TagCase>& info) {
  std::string tag;
  for (char ch : info.param.tag) tag += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return std::string(triggerName(info.param.trigger)) + "_" + std::to_string(info.index) + "_" +
         (tag.empty() ? "empty" : tag);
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

struct RingTagCase {
  std::string tag;
  bool passes;
};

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

INSTANTIATE_TEST_SUITE_P(Tags, RingTagTest,
                         ::testing::Values(RingTagCase{"truck", true}, RingTagCase{"Truck", false},
                                           RingTagCase{"TRUCK", false}, RingTagCase{"Car", false},
                                           RingTagCase{"trucks", false},
                                           RingTagCase{"Untagged", false}));

}  // namespace
}  // namespace seabed::testing
