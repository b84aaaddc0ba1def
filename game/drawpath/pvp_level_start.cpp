// Opening animations: cars that drive across again and again (each turned to face the way it
// drives), and bees that fly a fixed course from the moment a level is set up. Every tween,
// sequence and delayed turn is bound to its obstacle, so all of it ends with the level object.
#include "engine/core/log.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/drawpath/level_moves.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_ui.h"
#include "game/shell/game_manager.h"

namespace flushline {

namespace {
// The delayed turn is a tween of the bee itself (the same clock as DelayToDo), so it ends with
// the bee instead of waiting on after the level is gone.
void turnLater(fl::Node* bee, float z, float seconds) {
  fl::Ref<fl::Node> ref(bee);
  fl::Tween::number(0, 1, seconds, [](float) {}).setTarget(bee).onComplete([ref, z] {
    if (ref) ref->setLocalEulerAngles({0, 0, z});
  });
}

/// A car's picture faces its own +x: a car about to drive against that is mirrored along its
/// length (its local x scale changes sign), so it never drives backwards. Every run of the
/// drive starts from the same place, so the facing holds for all of them.
void faceTheWayItDrives(fl::Node* car, fl::Vec3 target) {
  fl::Vec2 travel = (target - car->position()).xy();
  fl::Vec2 nose = (car->transformPoint({1, 0, 0}) - car->position()).xy();
  if (travel.x * nose.x + travel.y * nose.y >= 0) return;
  fl::Vec3 s = car->localScale();
  car->setLocalScale({-s.x, s.y, s.z});
}

struct BeeLeg {
  const char* node;
  fl::Vec3 a, b;
  float firstAngle, secondAngle;
};

void flyBee60(fl::Node* bee) {
  fl::Ref<fl::Node> ref(bee);
  fl::Sequence::create()
      .append(fl::Tween::moveLocalY(bee, -8.69f, 8).setEase(fl::Ease::InSine))
      .appendCallback([ref] {
        if (!ref) return;
        ref->setLocalEulerAngles({0, 0, 0});
        turnLater(ref.get(), 180, 16);
      })
      .append(fl::Tween::moveLocalY(bee, 12.82f, 16).setEase(fl::Ease::InSine))
      .append(fl::Tween::moveLocalY(bee, 0, 8).setEase(fl::Ease::InSine))
      .setTarget(bee)
      .setLoops(-1);
}

void flyBee70(fl::Node* bee, const BeeLeg& leg) {
  fl::Ref<fl::Node> ref(bee);
  fl::Vec3 home = bee->localPosition();
  float second = leg.secondAngle;
  float first = leg.firstAngle;
  fl::Sequence::create()
      .append(fl::Tween::moveLocal(bee, leg.a, 12).setEase(fl::Ease::InSine))
      .appendCallback([ref, first, second] {
        if (!ref) return;
        ref->setLocalEulerAngles({0, 0, first});
        turnLater(ref.get(), second, 12);
      })
      .append(fl::Tween::moveLocal(bee, leg.b, 12).setEase(fl::Ease::InSine))
      .append(fl::Tween::moveLocal(bee, home, 0.1f))
      .setTarget(bee)
      .setLoops(-1);
}
}  // namespace

void PvPGameControl::PlayLevStartAni() {
  if (gameManager->curGameMode != GameMode::pvp) return;
  fl::Node* level = levelObject();
  if (!level) return;
  int lev = originLev();
  for (const CarMove& car : CarMovesFor(lev)) {
    fl::Node* n = level->find(std::string("zhangAis/") + car.node);
    if (!n) {
      fl::log::error(std::string("Draw-path level has no car zhangAis/") + car.node + ".");
      continue;
    }
    fl::Vec3 lp = n->localPosition();
    fl::Vec3 target =
        car.movesX ? fl::Vec3{car.value, lp.y, lp.z} : fl::Vec3{lp.x, car.value, lp.z};
    faceTheWayItDrives(n, target);
    SetObstacleAni(car.node, target, car.seconds, -1);
  }
  if (lev == 60) {
    if (fl::Node* bee = level->find("zhangAis/miFeng"))
      flyBee60(bee);
    else
      fl::log::error("Draw-path level has no bee zhangAis/miFeng.");
  } else if (lev == 70) {
    static const BeeLeg legs[] = {
        {"zhangAis/miFeng1", {-2.1f, 1, 0}, {-10.8f, 9.7f, 0}, 45, -135},
        {"zhangAis/miFeng2", {2.4f, 1.1f, 1}, {11.2f, 9.9f, 0}, -45, 135},
        {"zhangAis/miFeng3", {0.1f, -4.2f, 0}, {0.1f, -12.1f, 0}, 180, 0},
    };
    for (const BeeLeg& leg : legs) {
      if (fl::Node* bee = level->find(leg.node))
        flyBee70(bee, leg);
      else
        fl::log::error(std::string("Draw-path level has no bee ") + leg.node + ".");
    }
  }
}

}  // namespace flushline
