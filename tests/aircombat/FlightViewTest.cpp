/*
 * Checks which cameras FlightView lists, how it switches between them and how its chase camera
 * trails the player. build() assembles the player, its cockpit cameras and the chase camera as one
 * scene and steps a frame, so tests begin after start. They then alter cameras or player fields,
 * step or switch, and read the view's index, list and transforms. The last test skips build()
 * because it needs a scene with no player.
 */
#include "AirFixture.h"
#include "aircombat/FlightView.h"
#include "aircombat/Indicator.h"
#include "aircombat/PlayerManager.h"
#include "platform/audio/AudioSource.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
class FlightViewTest : public AirFixture {
 protected:
  // A player aircraft with two cockpit cameras and a chase camera with its listener.
  // Built as a scene is: designer values are in place before any creation hook runs.
  void build(bool designerCamera = false) {
    engine.beginBuild();
    player = plane("Player", {0, 100, 0});
    cockpit1 = camera("Cockpit1", &player->object());
    cockpit2 = camera("Cockpit2", &player->object());
    player->object().addComponent<Indicator>();
    player->object().addComponent<PlayerManager>();
    if (designerCamera) tower = camera("Tower");
    chase = camera("Chase", nullptr, true);
    chase->object().addComponent<AudioListener>();
    view = chase->object().addComponent<FlightView>();
    // Has to come before endBuild(), so that FlightView's creation hook already finds the tower in
    // its list.
    if (tower) view->Cameras = {&tower->object()};
    engine.endBuild();
    frames(1);
  }
  std::vector<std::string> cameraNames() const {
    std::vector<std::string> out;
    // An empty reference is written as "-" rather than dropped, so the positions in the list stay
    // visible.
    for (auto& c : view->Cameras) out.push_back(c ? c->name() : "-");
    return out;
  }
  FlightSystem* player = nullptr;
  // tower stays null unless build(true) is called, and build() relies on that when it decides
  // whether to fill Cameras.
  Camera *cockpit1 = nullptr, *cockpit2 = nullptr, *chase = nullptr, *tower = nullptr;
  FlightView* view = nullptr;
};
}  // namespace

TEST_F(FlightViewTest, CameraListAfterStartIsDesignersThenChaseThenCockpits) {
  build(true);
  EXPECT_EQ(cameraNames(), (std::vector<std::string>{"Tower", "Chase", "Cockpit1", "Cockpit2"}));
  // build() never assigns Target, so the view must have found the player by itself.
  EXPECT_EQ(view->Target.get(), &player->object());
}

TEST_F(FlightViewTest, SwitchingCyclesThroughTheCockpitsAndBackToTheChaseCamera) {
  build();
  ASSERT_EQ(cameraNames(), (std::vector<std::string>{"Chase", "Cockpit1", "Cockpit2"}));
  struct Step {
    int index;
    bool chase, c1, c2;
  };
  for (Step s :
       {Step{1, false, true, false}, Step{2, false, false, true}, Step{0, true, false, false}}) {
    // From index 0 the three calls give 1, 2 and, past the last of three entries, 0 again. The
    // listener has to go on and off with the chase camera, or sound would be heard from the wrong
    // place.
    view->SwitchCameras();
    EXPECT_EQ(view->indexCamera, s.index);
    EXPECT_EQ(chase->enabled(), s.chase);
    EXPECT_EQ(chase->object().getComponent<AudioListener>()->enabled(), s.chase);
    EXPECT_EQ(cockpit1->enabled(), s.c1);
    EXPECT_EQ(cockpit2->enabled(), s.c2);
  }
}

TEST_F(FlightViewTest, ChaseCameraComesBackWhenEveryCameraIsDark) {
  build();
  for (auto* c : {chase, cockpit1, cockpit2}) c->setEnabled(false);
  frames(1);
  EXPECT_TRUE(chase->enabled());
  EXPECT_FALSE(cockpit1->enabled());
}

TEST_F(FlightViewTest, DestroyedOrMissingEntriesAreSkipped) {
  build();
  // The list keeps its length, so index 1 still points at the destroyed camera.
  engine.destroyImmediate(&cockpit1->object());
  view->SwitchCameras();  // lands on the destroyed entry: nothing comes on
  EXPECT_FALSE(chase->enabled());
  frames(1);
  EXPECT_TRUE(chase->enabled()) << "the frame hook brings the chase camera back";
  // With no entries there is nothing to step to, and the index must come to rest at 0 instead of
  // running past the end.
  view->Cameras.clear();
  view->SwitchCameras();
  EXPECT_EQ(view->indexCamera, 0);
}

TEST_F(FlightViewTest, ChaseCameraSettlesAboutElevenUnitsBehindAndAbove) {
  build();
  player->Speed = 0;
  player->MoveSpeed = 0;
  // Zero speeds and a kinematic body hold the player still, giving the smoothed camera a fixed
  // spot to settle on.
  player->object().getComponent<RigidBody>()->isKinematic = true;
  frames(600);
  Vec3 rel = chase->transform().position() - player->transform().position();
  // The offset (0, 5, -10) has length 10 x 1.118 = 11.18 for a craft facing +Z.
  EXPECT_NEAR(rel.length(), 10 * std::sqrt(1.25f), 0.2f);  // 10 x |(-forward + 0.5 up)|
  EXPECT_LT(rel.z, 0);
  EXPECT_GT(rel.y, 0);
  Vec3 aim = (player->transform().position() + Vec3{0, 0, 10} - chase->transform().position())
                 .normalized();
  EXPECT_NEAR(Vec3::dot(chase->transform().forward(), aim), 1, 1e-3f) << "looks 10 units ahead";
}

TEST_F(FlightViewTest, TrailingDirectionLagsByATenthPerStep) {
  build();
  // Starting from zero makes one step equal a tenth of the wanted direction: (0, 0.5, -1) gives
  // (0, 0.05, -0.1).
  view->positionTargetUp = {};
  player->object().getComponent<RigidBody>()->isKinematic = true;
  frames(1);
  Vec3 desired = -player->transform().forward() + player->transform().up() * 0.5f;
  EXPECT_NEAR(Vec3::distance(view->positionTargetUp, desired * 0.1f), 0, 1e-4f);
}

TEST_F(FlightViewTest, NoTargetStandsStill) {
  // Made without build(), so there is no player for the view to pick up as its target.
  chase = camera("Chase", nullptr, true);
  view = chase->object().addComponent<FlightView>();
  chase->transform().setPosition({1, 2, 3});
  frames(10);
  EXPECT_EQ(chase->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(view->Target);
}
