// The cut levels' gadgets and cuttable objects: the opening moves by level, the level-20 turns,
// the top boundary, the level-34 trigger and red buttons, the level-5 switch, the level-33 spring,
// the level-28 gear, the red blocks and the slicer glue of CutSprite.
#include "app/engine_setup.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/slicer/collider_outline.h"
#include "engine/slicer/sliceable.h"
#include "engine/slicer/slicer_controller.h"
#include "game/cut/chi_lun_level28.h"
#include "game/cut/cut_obj_on_collider.h"
#include "game/cut/cut_object.h"
#include "game/cut/cut_sprite.h"
#include "game/cut/level20_stop_turn_right.h"
#include "game/cut/level33_tan_huang.h"
#include "game/cut/level34_on_trier.h"
#include "game/cut/obj_on_collider.h"
#include "game/cut/pve_lev5_switch.h"
#include "game/cut/red_kuai_move.h"
#include "tests/game/cut/cut_fixture.h"

namespace flushline {
namespace {

using cuttest::CutGame;
using cuttest::fixture;

// Compares world x and y only, so a gadget's z is not checked. The node is dereferenced without a
// test, so a lookup that may fail has to be asserted first.
void expectAt(const fl::Node* n, fl::Vec3 p, float tolerance = 0.02f) {
  EXPECT_NEAR(n->position().x, p.x, tolerance) << n->name();
  EXPECT_NEAR(n->position().y, p.y, tolerance) << n->name();
}

// ---- Gadgets that need no level: a bare world with the engine's systems. ----

class Gadget : public ::testing::Test {
 public:
  // The systems go in first because the physics world asked for on the next line comes with them.
  // With gravity off, a body moves only when a gadget moves it, so velocities and positions can be
  // checked exactly.
  void SetUp() override {
    fl::app::installSystems(world);
    fl::PhysicsWorld::current()->setGravity({0, 0});
  }
  // Each frame is a fixed 1/60 s, so frame counts in the tests read as time: step(60) is one
  // second and step(31) is half a second plus one spare frame.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
  }
  // The body type is set before any gadget component is added, so a component that changes the
  // type on enable acts on this value.
  fl::Node* withBody(const std::string& name, fl::BodyType type, fl::Node* parent = nullptr) {
    fl::Node* n = fl::Node::create(name, parent);
    n->addComponent<fl::Body2D>()->setBodyType(type);
    return n;
  }
  // googletest builds a new fixture object for each test, so no node, body or running move carries
  // over from one test to the next.
  fl::World world;
};

// The name alone picks the direction: both gears get the same component and differ only in their
// last name part.
TEST_F(Gadget, TheLevelTwentyEightGearTurnsAndPushesTheWayItTurns) {
  for (bool shun : {true, false}) {
    fl::Node* gear = fl::Node::create(shun ? "chiLun_Shun" : "chiLun_Ni");
    auto* c = gear->addComponent<chiLun_Level28>();
    step();
    EXPECT_EQ(c->turnsPositive(), shun);
    step(60);  // a quarter turn in 1 s
    // Angles are read in the range 0 to 360, so a quarter turn the negative way shows as 270, not
    // -90. At 1.5 degrees a frame, the tolerance of 3 covers two frames.
    EXPECT_NEAR(gear->localEulerAngles().z, shun ? 90 : 270, 3);
    fl::Node* ball = withBody("ball", fl::BodyType::Dynamic);
    // The contact is reported by calling the handler directly, so the ball needs no collider and
    // its position does not matter. The step after it turns the applied force into velocity: 60 *
    // (1/60) / 1 = 1.
    c->onCollisionEnter(ball);
    step();
    EXPECT_NEAR(ball->getComponent<fl::Body2D>()->velocity().x, shun ? 1 : -1, 1e-3)
        << "a force of 60 for one step moves 1 kg at 1 m/s";
    c->onCollisionEnter(fl::Node::create("noBody"));  // nothing to push
  }
}

// Releasing means turning the spring's own body from Static to Dynamic. Only a touching body that
// is itself Dynamic does this, and openCheck goes false with it, which closes the spring to later
// contacts.
TEST_F(Gadget, TheLevelThirtyThreeSpringReleasesAtTheFirstMovingBody) {
  fl::Node* spring = withBody("tanHuang", fl::BodyType::Static);
  auto* c = spring->addComponent<Level33_tanHuang>();
  auto* mine = spring->getComponent<fl::Body2D>();
  c->onCollisionEnter(withBody("wall", fl::BodyType::Static));
  c->onCollisionEnter(withBody("mover", fl::BodyType::Kinematic));
  // The node has no body at all, so the handler must cope with a missing one as well as with the
  // wrong type.
  c->onCollisionExit(fl::Node::create("bodiless"));
  EXPECT_EQ(mine->bodyType(), fl::BodyType::Static);
  EXPECT_TRUE(c->openCheck);
  // The end of a contact releases the spring just as its start would; the later checks use the
  // enter handler, so both paths share the one flag.
  c->onCollisionExit(withBody("stone", fl::BodyType::Dynamic));
  EXPECT_EQ(mine->bodyType(), fl::BodyType::Dynamic);
  EXPECT_FALSE(c->openCheck);
  // Put back to Static by hand, because a second release would be invisible on a body that is
  // already Dynamic.
  mine->setBodyType(fl::BodyType::Static);
  c->onCollisionEnter(withBody("stone2", fl::BodyType::Dynamic));
  EXPECT_EQ(mine->bodyType(), fl::BodyType::Static) << "once only";

  fl::Node* closed = withBody("tanHuang2", fl::BodyType::Static);
  auto* off = closed->addComponent<Level33_tanHuang>();
  off->openCheck = false;  // as scene data may set it
  off->onCollisionEnter(withBody("stone3", fl::BodyType::Dynamic));
  EXPECT_EQ(closed->getComponent<fl::Body2D>()->bodyType(), fl::BodyType::Static);
}

// The switch sinks first and its block follows. The test checks both ends of that chain, then
// shows that a pressed switch does not start it again.
TEST_F(Gadget, TheLevelFiveSwitchIgnoresItsBaseAndReactsOnce) {
  fl::Node* group = fl::Node::create("level");
  fl::Node* holder = fl::Node::create("switches", group);
  fl::Node* sw = fl::Node::create("switch", holder);
  sw->setPosition({2, -8, 0});
  // The block hangs under the switch's grandparent, not beside the switch. The parents stay at the
  // origin, so the block's local and world positions are equal and expectAt can check it.
  fl::Node* block = fl::Node::create("redKuai", group);
  block->setLocalPosition({1.5f, 4, 0});
  auto* c = sw->addComponent<pveLev5_Switch>();
  for (const char* ignored : {"base", "switchBase", "GameSpace"})
    c->onTriggerEnter(fl::Node::create(ignored));
  // Two seconds is longer than the whole reaction checked below, which takes 91 frames, so a move
  // started by an ignored name would have shown by now.
  step(120);
  EXPECT_FALSE(c->pressed());
  expectAt(sw, {2, -8, 0});
  c->onTriggerEnter(fl::Node::create("stone"));
  EXPECT_TRUE(c->pressed());
  // Half a second and one frame: by then the switch has gone down 1.988 units, from -8 to -9.988.
  step(31);
  expectAt(sw, {2, -9.988f, 0});
  step(60);
  expectAt(block, {1.5f, -6, 0});
  // Moved back to its starting place so that a repeated move would show; left at -6, the block
  // would look the same whether or not it was sent there again.
  block->setPosition({1.5f, 4, 0});
  c->onTriggerEnter(fl::Node::create("stone"));
  step(100);
  expectAt(block, {1.5f, 4, 0});  // a second contact moves nothing
}

// The tag of the touched node decides, not its name: the untagged ceiling leaves the body Dynamic,
// and the node tagged topSide makes it Static. The object's own name is what exempts upSum.
TEST_F(Gadget, CutObjectsFreezeAtTheTopExceptUpSum) {
  const std::pair<const char*, bool> cases[] = {{"upSum", false}, {"stone", true}};
  for (auto [name, freezes] : cases) {
    fl::Node* n = withBody(name, fl::BodyType::Dynamic);
    auto* c = n->addComponent<CutObjOnCollider>();
    c->onCollisionEnter(fl::Node::create("ceilingUntagged"));
    EXPECT_EQ(n->getComponent<fl::Body2D>()->bodyType(), fl::BodyType::Dynamic);
    fl::Node* top = fl::Node::create("top");
    top->setTag("topSide");
    c->onCollisionEnter(top);
    EXPECT_EQ(n->getComponent<fl::Body2D>()->bodyType(),
              freezes ? fl::BodyType::Static : fl::BodyType::Dynamic)
        << name;
  }
}

// Two separate reactions of one component are covered. The toucher's name decides which one runs:
// upSum changes the button's own body type, while a character releases the block whose number
// matches the button's.
TEST_F(Gadget, ObjOnColliderSetsItsBodyTypeAndRedButtonsReleaseTheirBlock) {
  fl::Node* group = fl::Node::create("level");
  fl::Node* buttons = fl::Node::create("redBtns", group);
  // Created Dynamic on purpose: the Static found after the component is added can then only come
  // from the component's own start type.
  fl::Node* btn = withBody("redBtn_2", fl::BodyType::Dynamic, buttons);
  fl::Node* blocks = fl::Node::create("redKuais", group);
  fl::Node* other = fl::Node::create("redKuai_1", blocks);
  fl::Node* block = fl::Node::create("redKuai_2", blocks);
  // Both blocks get the same target, so the number in the name is the only thing that tells them
  // apart. They are disabled before the first step and stay in place until a button enables one.
  for (fl::Node* b : {other, block}) {
    auto* move = b->addComponent<RedKuaiMove>();
    move->tarLocalPos = {0, -3, 0};
    move->setEnabled(false);  // as in the level data
  }
  auto* c = btn->addComponent<ObjOnCollider>();
  auto* body = btn->getComponent<fl::Body2D>();
  EXPECT_EQ(body->bodyType(), fl::BodyType::Static) << "its start type on enable";
  c->onCollisionEnter(fl::Node::create("stone"));
  EXPECT_EQ(body->bodyType(), fl::BodyType::Static);
  EXPECT_FALSE(block->getComponent<RedKuaiMove>()->enabled());
  c->onCollisionEnter(fl::Node::create("character_man"));
  EXPECT_EQ(body->bodyType(), fl::BodyType::Static) << "only upSum changes the type";
  EXPECT_TRUE(block->getComponent<RedKuaiMove>()->enabled());
  EXPECT_FALSE(other->getComponent<RedKuaiMove>()->enabled());
  // The slide takes 3 * 0.15 = 0.45 s, which is 27 frames, so 31 frames leave a few to spare.
  step(31);  // 3 units at 0.15 s a unit
  EXPECT_NEAR(block->localPosition().y, -3, 1e-3);
  // The name only contains upSum, which is enough; an exact match is not required.
  c->onCollisionEnter(fl::Node::create("big_upSum"));
  EXPECT_EQ(body->bodyType(), fl::BodyType::Dynamic);

  fl::Node* plain = withBody("block", fl::BodyType::Static);
  auto* p = plain->addComponent<ObjOnCollider>();
  p->startRigidbodyType = fl::BodyType::Kinematic;
  // Adding the component has already applied the default start type, so the handler is called
  // again to apply the one set on the line above.
  p->onEnable();
  EXPECT_EQ(plain->getComponent<fl::Body2D>()->bodyType(), fl::BodyType::Kinematic);
}

// The three names fail in different ways: no second part, a second part that is no number, and a
// number for which the group holds no block. The change to Dynamic shows that the upSum reaction
// does not depend on finding a block.
TEST_F(Gadget, ARedButtonWithoutItsBlockOrNumberOnlyLogs) {
  for (const char* name : {"redBtn", "redBtn_x", "redBtn_7"}) {
    fl::Node* group = fl::Node::create("level");
    fl::Node* btn = withBody(name, fl::BodyType::Static, fl::Node::create("redBtns", group));
    btn->addComponent<ObjOnCollider>()->onCollisionEnter(fl::Node::create("upSum"));
    EXPECT_EQ(btn->getComponent<fl::Body2D>()->bodyType(), fl::BodyType::Dynamic) << name;
  }
}

// Start and target are equal, so the slide lasts 0 s. The checks would also fail on a position
// that is not a number, which a division by that zero time could give.
TEST_F(Gadget, ARedBlockInPlaceMovesInNoTime) {
  fl::Node* block = fl::Node::create("redKuai_1");
  block->setLocalPosition({2, 1, 0});
  auto* move = block->addComponent<RedKuaiMove>();
  // Disabled while the target is set, because enabling the component is what starts the slide, and
  // it must find the target already in place.
  move->setEnabled(false);
  move->tarLocalPos = {2, 1, 0};
  move->setEnabled(true);
  step();
  EXPECT_NEAR(block->localPosition().x, 2, 1e-5);
  EXPECT_NEAR(block->localPosition().y, 1, 1e-5);
}

// The right turn is barred by setting hasTurnRight ahead of time. It is the same flag the object
// sets when it really turns, so the object takes the turn as already made. The left turn stays
// open.
TEST_F(Gadget, StopTurnRightBarsTheRightTurnOfACutObject) {
  fl::Node* object = withBody("stone", fl::BodyType::Dynamic);
  auto* cut = object->addComponent<CutObject>();
  auto* stop = fl::Node::create("stop")->addComponent<level20StopTurnRight>();
  stop->onTriggerEnter(fl::Node::create("noCutObject"));
  EXPECT_FALSE(cut->hasTurnRight);
  stop->onTriggerEnter(object);
  EXPECT_TRUE(cut->hasTurnRight);
  EXPECT_FALSE(cut->hasTurnLeft);
}

// The order matters: AddCutControl attaches the controller to the parent and makes it the shared
// one, and the two line setters called later act on that controller.
TEST_F(Gadget, CutManagerEquipsTheSlicer) {
  fl::Node* parent = fl::Node::create("cutObjects");
  fl::Node* stone = fl::Node::create("stone", parent);
  CutManager cut;
  fl::SlicerController* controller = cut.AddCutControl(parent);
  ASSERT_TRUE(controller);
  EXPECT_EQ(parent->getComponent<fl::SlicerController>(), controller);
  EXPECT_EQ(fl::SlicerController::shared(), controller);
  EXPECT_FALSE(controller->pushApart());
  EXPECT_EQ(controller->sliceType(), fl::SliceType::Linear);
  // Read before AddCutObj, so that the comparison below shows whether equipping an object changes
  // the controller's line.
  fl::Color before = controller->lineColor();
  float width = controller->lineWidth();
  cut.AddCutObj(stone);
  EXPECT_TRUE(stone->getComponent<fl::Sliceable>());
  ASSERT_TRUE(stone->getComponent<fl::ColliderOutline>());
  EXPECT_EQ(stone->getComponent<fl::ColliderOutline>()->lineWidth(), 0) << "no outline shows";
  EXPECT_EQ(controller->lineColor().r, before.r) << "colour and width keep their defaults";
  EXPECT_EQ(controller->lineWidth(), width);
  cut.SetControlLineWidth(0.3f);
  cut.SetControlLine({1, 0, 0, 1});
  EXPECT_FLOAT_EQ(controller->lineWidth(), 0.3f);
  EXPECT_FLOAT_EQ(controller->lineColor().g, 0);
  // A null parent gives a null controller, and a null object must simply be passed over; the last
  // call has no check beyond not crashing.
  EXPECT_FALSE(cut.AddCutControl(nullptr));
  cut.AddCutObj(nullptr);
}

// ---- Gadgets keyed by the level being played: the real game root with a fixture level. ----

TEST_F(CutGame, InitCutEquipsTheLevelAtItsFirstTick) {
  // play() has already run the first tick when it returns, and that tick is what adds the slicer
  // parts checked here.
  play(fixture("hanging_stone"));
  fl::Node* objects = find("GameObjects/stones/cutObjects");
  auto* controller = objects->getComponent<fl::SlicerController>();
  ASSERT_TRUE(controller);
  // The links run both ways: the control holds the slicer's controller, and the CutSprite on the
  // parent holds the control.
  EXPECT_EQ(control->slicerController.get(), controller);
  fl::Node* stone = find("GameObjects/stones/cutObjects/stone");
  EXPECT_TRUE(stone->getComponent<fl::Sliceable>());
  EXPECT_TRUE(stone->getComponent<CutObjOnCollider>());
  EXPECT_EQ(objects->getComponent<CutSprite>()->pveGameControl.get(), control);
}

TEST_F(CutGame, ALevelWithoutCutObjectsLogsAndPlaysOn) {
  // The copy of the fixture keeps its stones node but loses everything under it, so the lookup of
  // cutObjects comes up empty. The level must still open for cutting, with an error logged and no
  // slicer.
  cuttest::Json level = fixture("hanging_stone");
  (*cuttest::at(level, "GameObjects/stones"))["children"] = cuttest::Json::array();
  play(level);
  EXPECT_TRUE(control->canStartCheck);
  EXPECT_FALSE(control->slicerController);
  EXPECT_FALSE(errors.empty());
  pastPressLock();
  swipeNothing();
  EXPECT_TRUE(control->isCheckEndStage) << "the cut still counts";
}

struct OpeningCase {
  // The moves are keyed by this number, not by the level's place in the game: every case is
  // installed as level 1.
  int designNumber;
  const char* node;
  fl::Vec3 end;  // world position the first loop ends at
  bool yoyo;     // the second loop goes back (else it starts over)
  // The time of one loop in one direction, so a yoyo needs twice this to be back at its start.
  float seconds;
};

class OpeningMoves : public CutGame, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningMoves, GadgetsMoveFromTheStartAndLoop) {
  const OpeningCase c = GetParam();
  // Installed and started by hand instead of through play(), which would run a tick; the start
  // position below has to be read before the gadget has moved.
  install(1, fixture("gadgets"), "oneCut", c.designNumber);
  fl::StoredSettings::current().setInt("curPvELev", 1);
  boot();
  ui->mainUI->btnStartGamePvE();
  fl::Node* n = find(std::string("GameObjects/zhangAis/") + c.node);
  ASSERT_TRUE(n);
  fl::Vec3 start = n->position();
  float speed = std::hypot(c.end.x - start.x, c.end.y - start.y) / c.seconds;
  // For example, level 24's left block goes from (-4, 6) to (-5, 4), about 2.24 units in 6 s. That
  // is 0.37 units a second, which gives a tolerance of about 0.022.
  float tolerance = speed * 2 / 60 + 0.01f;  // two frames of travel
  // The point at fraction f of a straight, even move. A gadget that eased in or out would miss it
  // at three quarters.
  auto along = [&](float f) {
    return fl::Vec3{start.x + (c.end.x - start.x) * f, start.y + (c.end.y - start.y) * f, 0};
  };
  // With 1.5 s a loop has 90 frames: the first check comes after 67 of them and the second after
  // 67 + 45 = 112, about a quarter into the second loop. A yoyo is then back at 0.75 of the way, a
  // restarted move at 0.25.
  int loop = int(c.seconds * 60);
  step(loop * 3 / 4);
  expectAt(n, along(0.75f), tolerance);
  step(loop / 2);  // a quarter into the second loop: on the way back, or from the start again
  expectAt(n, along(c.yoyo ? 0.75f : 0.25f), tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OpeningMoves,
    ::testing::Values(OpeningCase{3, "moveKuaiLeft", {-3.85f, 0.464f, 0}, true, 1.5f},
                      OpeningCase{3, "moveKuaiRight", {3.96f, 0.464f, 0}, true, 1.5f},
                      OpeningCase{24, "moveKuaiLeft", {-5, 4, 0}, true, 6},
                      OpeningCase{24, "moveKuaiRight", {6, 2, 0}, true, 6},
                      OpeningCase{16, "teachHuaLun/hand1", {10.66f, -3.74f, 0}, false, 2}));

// The fixture holds the gadgets of several levels at once, so only the design number can keep them
// still. Number 2 has no rule for any gadget checked here, and the wheel is not picked up for
// dragging either.
TEST_F(CutGame, OnlyTheirLevelsMoveTheGadgets) {
  play(fixture("gadgets"), "oneCut", 2);
  fl::Node* left = find("GameObjects/zhangAis/moveKuaiLeft");
  fl::Node* swing = find("GameObjects/zhangAis/qianQiu_1");
  fl::Node* wheel = find("GameObjects/zhangAis/zhuanZis/zhuanZi_up");
  step(60);
  expectAt(left, {-4, 6, 0}, 1e-4);
  EXPECT_NEAR(swing->localEulerAngles().z, 0, 1e-4);
  EXPECT_NEAR(wheel->localEulerAngles().z, 0, 1e-4);
  EXPECT_FALSE(find("GameObjects/zhangAis/teachHuaLun")->activeSelf());
  EXPECT_FALSE(control->dragObj);
}

TEST_F(CutGame, LevelTwentyNineSwingsAndLevelTwentyTurnsItsWheels) {
  play(fixture("gadgets"), "oneCut", 29);
  fl::Node* left = find("GameObjects/zhangAis/qianQiu_1");
  fl::Node* right = find("GameObjects/zhangAis/qianQiu_2");
  // About two and a half seconds, the time of one swing outward. The right one swings the other
  // way, so its -3 degrees read as 357.
  step(148);
  EXPECT_NEAR(left->localEulerAngles().z, 3, 0.1f);
  EXPECT_NEAR(right->localEulerAngles().z, 357, 0.1f);
  step(150);
  EXPECT_NEAR(left->localEulerAngles().z, 0, 0.1f) << "and back";

  play(fixture("gadgets"), "oneCut", 20);
  // Looked up in the newly played level; the pointers above belong to the level with number 29.
  fl::Node* up = find("GameObjects/zhangAis/zhuanZis/zhuanZi_up");
  fl::Node* down = find("GameObjects/zhangAis/zhuanZis/zhuanZi_down");
  // Together with the tick inside play() this makes 30 frames, or 0.5 s. At 180 degrees a second
  // the wheels have turned 90, and the tolerance of 3 is one frame's turn.
  step(29);  // a quarter of the 2 s turn
  EXPECT_NEAR(up->eulerAngles().z, 90, 3);
  EXPECT_NEAR(down->eulerAngles().z, 270, 3);
  // Another second adds 180 degrees, giving 270. A turn by the shortest way would not move at all,
  // since 360 is the same angle as 0.
  step(60);
  EXPECT_NEAR(up->eulerAngles().z, 270, 3) << "a full turn, not the shortest way";
}

TEST_F(CutGame, ACutObjectTurnsOnlyInLevelTwentyAndOnce) {
  for (int lev : {19, 20}) {
    play(fixture("gadgets"), "oneCut", lev);
    fl::Node* stone = find("GameObjects/stones/cutObjects/stone");
    auto* object = stone->addComponent<CutObject>();
    fl::Node* left = fl::Node::create("marker", level());
    left->setTag("turnLeft");
    object->onCollisionEnter(left);
    EXPECT_EQ(object->hasTurnLeft, lev == 20);
    // The turn takes 1.5 s, or 90 frames, so the second contact falls in the middle. Had it
    // restarted the turn, the 46 frames after it would be too few to reach the end place checked
    // below.
    step(45);
    object->onCollisionEnter(left);  // again, half way
    step(46);
    if (lev == 20) {
      expectAt(stone, {-0.416f, 18.165f, 0});
    } else {
      expectAt(stone, {-4.2f, 3, 0}, 1e-3);
    }
    fl::Node* right = fl::Node::create("marker2", level());
    right->setTag("turnRight");
    // Sets by hand what level20StopTurnRight does on contact. In level 19 the flag stays false,
    // since there the level itself must prevent the turn.
    object->hasTurnRight = lev == 20;  // barred in advance in level 20
    object->onCollisionEnter(right);
    step(91);
    if (lev == 20) expectAt(stone, {-0.416f, 18.165f, 0});  // the barred right turn never comes
  }
}

// The counterpart of the barred turn: with the flag still false, the contact sets it and carries
// the stone to the end place of the right turn.
TEST_F(CutGame, ACutObjectMakesTheRightTurnWhenItIsNotBarred) {
  play(fixture("gadgets"), "oneCut", 20);
  fl::Node* stone = find("GameObjects/stones/cutObjects/stone");
  auto* object = stone->addComponent<CutObject>();
  fl::Node* right = fl::Node::create("marker", level());
  right->setTag("turnRight");
  object->onCollisionEnter(right);
  EXPECT_TRUE(object->hasTurnRight);
  step(91);
  expectAt(stone, {-1.66f, -3.149f, 0});
}

struct TrierCase {
  int designNumber;
  const char* toucher;
  // Whether the contact takes away all the cuts that are left and starts the end test.
  bool ends;
};

class Level34Trigger : public CutGame, public ::testing::WithParamInterface<TrierCase> {};

TEST_P(Level34Trigger, EndsTheCuttingWhileCutsAreLeft) {
  const TrierCase c = GetParam();
  // Two cuts are granted and none is made, so there is something left for the trigger to end.
  play(fixture("gadgets"), "twoCuts", c.designNumber);
  auto* trier = fl::Node::create("trier", level())->addComponent<Level34_OnTrier>();
  trier->onTriggerEnter(fl::Node::create(c.toucher, level()));
  EXPECT_EQ(control->remainCutTime, c.ends ? 0 : 2);
  EXPECT_EQ(control->isCheckEndStage, c.ends);
  // The sound serves as the mark of FinishCut: it is counted to show that the cutting ended
  // exactly once.
  EXPECT_EQ(count("pve_OnMouseUp_10"), c.ends ? 1 : 0);
  trier->onTriggerEnter(fl::Node::create(c.toucher, level()));
  EXPECT_EQ(count("pve_OnMouseUp_10"), c.ends ? 1 : 0) << "a second contact does nothing";
}

// The names need only contain upSum or character. The last case repeats a toucher that works and
// changes only the level number.
INSTANTIATE_TEST_SUITE_P(Touchers, Level34Trigger,
                         ::testing::Values(TrierCase{34, "upSum", true},
                                           TrierCase{34, "the_character", true},
                                           TrierCase{34, "stone", false},
                                           TrierCase{33, "upSum", false}));

TEST_F(CutGame, TheLevelThirtyFourTriggerAfterTheLastCutDoesNothing) {
  play(fixture("gadgets"), "oneCut", 34);
  pastPressLock();
  // Uses up the only cut, which ends the cutting and plays the sound once. The trigger then finds
  // no cut left, so the count must stay at 1.
  swipeNothing();
  ASSERT_EQ(control->remainCutTime, 0);
  auto* trier = fl::Node::create("trier", level())->addComponent<Level34_OnTrier>();
  trier->onTriggerEnter(fl::Node::create("upSum", level()));
  EXPECT_EQ(count("pve_OnMouseUp_10"), 1) << "FinishCut ran once, for the cut";
}

TEST_F(CutGame, ARedButtonEndsTheCuttingOnlyInLevelThirtyFour) {
  for (int lev : {34, 12}) {
    play(fixture("gadgets"), "twoCuts", lev);
    fl::Node* group = fl::Node::create("reds", level());
    // The button and the block sit in sibling groups under one parent, because the button finds
    // its block by way of that parent.
    fl::Node* btn = fl::Node::create("redBtn_1", fl::Node::create("redBtns", group));
    btn->addComponent<fl::Body2D>();
    fl::Node* block = fl::Node::create("redKuai_1", fl::Node::create("redKuais", group));
    block->addComponent<RedKuaiMove>()->setEnabled(false);
    btn->addComponent<ObjOnCollider>()->onCollisionEnter(fl::Node::create("character", level()));
    EXPECT_TRUE(block->getComponent<RedKuaiMove>()->enabled()) << lev;
    // In level 12 the same contact still releases the block but leaves both cuts; only level 34
    // also ends the cutting.
    EXPECT_EQ(control->remainCutTime, lev == 34 ? 0 : 2) << lev;
    EXPECT_EQ(control->isCheckEndStage, lev == 34) << lev;
  }
}

}  // namespace
}  // namespace flushline
