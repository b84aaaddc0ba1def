// Path drawing: a press on a character without a path starts one, the held pointer adds one
// point a frame where it has not sampled before in this level, and the release keeps the path
// when it ends on a free toilet that suits the character. The last kept path starts the walk.
// A refused attempt (lifted off a toilet, on the wrong or a taken one, or a drag that started off
// a free character) fades out where it was drawn, with the "Refuse" sound.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/drawpath/character.h"
#include "game/drawpath/fading_path.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_ui.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/tool_tweens.h"

namespace flushline {

namespace {
template <class T>
bool contains(const std::vector<fl::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const fl::Ref<T>& r) { return r == item; });
}

std::string sexWord(const std::string& name) {
  size_t a = name.find('_');
  size_t b = a == std::string::npos ? a : name.find('_', a + 1);
  if (b == std::string::npos) return {};
  return name.substr(b + 1, name.find('_', b + 1) - b - 1);
}

bool isToiletBowl(const std::string& name) {
  return name == "manToilet_2" || name == "womanToilet_2";
}

/// The colour of a drag that started no path: a pale grey, half seen.
constexpr fl::Color kStrayColor{0.85f, 0.85f, 0.85f, 0.6f};
/// World units a drag that started no path must cover before its release is refused aloud.
constexpr float kStrayLength = 0.5f;

fl::Vec2 pointerWorld(fl::Camera& camera) {
  fl::Vec3 w = camera.screenToWorld(fl::World::current().pointer().screenPosition);
  return {w.x, w.y};
}

float lengthOf(const std::vector<fl::Vec3>& points) {
  float sum = 0;
  for (size_t i = 1; i < points.size(); ++i) sum += (points[i] - points[i - 1]).xy().length();
  return sum;
}
}  // namespace

void PvPGameControl::update() {
  if (!canOperation || TimeStandsStill()) return;
  if (gameManager->curGameMode != GameMode::pvp) return;
  const fl::PointerState& p = fl::World::current().pointer();
  if (p.pressedThisFrame && PressIsOnPlayfield()) {
    PointerDown();
    strayDrag_.clear();
    strayDragging_ = !canDraw;
  }
  if (p.held && canDraw) DrawLine();
  if (p.held && strayDragging_ && !canDraw) FollowStrayDrag();
  if (p.releasedThisFrame) PointerUp();
}

void PvPGameControl::FollowStrayDrag() {
  fl::Camera* camera = fl::Camera::main();
  if (!camera) return;
  fl::Vec2 w = pointerWorld(*camera);
  if (strayDrag_.empty() || strayDrag_.back().xy() != w) strayDrag_.push_back({w.x, w.y, 0});
}

void PvPGameControl::RefusePath(const std::vector<fl::Vec3>& points, fl::Color color) {
  if (points.size() < 2) return;
  fl::Node* level = levelObject();
  fl::LineRenderer* look = curLineRender
                               ? curLineRender.get()
                               : (lineRenderers.empty() ? nullptr : lineRenderers[0].get());
  if (level && look) FadingPath::Leave(points, *look, color, level);
  gameManager->PlaySound("Refuse", false);
}

void PvPGameControl::PointerDown() {
  if (gameUI->pvpTeachHandAniObj) gameUI->pvpTeachHandAniObj->setActive(false);
  IsClickStartCharacter();
}

void PvPGameControl::IsClickStartCharacter() {
  fl::Node* hit = RayCheckTouch();
  if (!hit || contains(foundToiletCharacters, hit)) return;
  if (hit->tag() != Const::DrawStartPoint) {
    canDraw = false;
    return;
  }
  curCharacter = hit;
  canDraw = true;
  curCharactertSex = sexWord(hit->name());
  fl::Color c = LineColorFor(curCharactertSex, lineColor);
  if (curCharactertSex == Const::sexMan || curCharactertSex == Const::sexWoman) lineColor = c;
  if (curLineRender) {
    curLineRender->setStartColor(c);
    curLineRender->setEndColor(c);
  }
}

fl::Color PvPGameControl::LineColorFor(const std::string& sex, fl::Color fallback) {
  if (sex == Const::sexMan) return {9 / 255.0f, 141 / 255.0f, 207 / 255.0f, 1};
  if (sex == Const::sexWoman) return {209 / 255.0f, 47 / 255.0f, 17 / 255.0f, 1};
  return fallback;
}

void PvPGameControl::DrawLine() {
  fl::Camera* camera = fl::Camera::main();
  if (!camera) return;
  fl::Vec2 p = pointerWorld(*camera);
  bool seen = std::any_of(pointList.begin(), pointList.end(),
                          [p](fl::Vec2 q) { return q.x == p.x && q.y == p.y; });
  if (!seen && curLineRender) {
    int n = curLineRender->positionCount();
    curLineRender->setPositionCount(n + 1);
    curLineRender->setPosition(n, {p.x, p.y, 0});
    pointList.push_back(p);
  }
  GameUI* ui = gameUI.get();
  if (ui && ui->mouseIsMove && !ui->mouseIsPlayingSound) {
    gameManager->PlaySound("huaXian", false);
    ui->mouseIsPlayingSound = true;
    fl::Ref<GameUI> uiRef(ui);
    ToolTweens::DelayToDo(
        [uiRef] {
          if (uiRef) uiRef->mouseIsPlayingSound = false;
        },
        0.7f);
  }
}

void PvPGameControl::PointerUp() {
  // Only a release that ends a path being drawn can keep one: a press on empty ground after a
  // kept path must not hand the same character a second, empty path.
  bool wasDrawing = canDraw;
  canDraw = false;
  bool stray = strayDragging_;
  strayDragging_ = false;
  if (!wasDrawing) {
    if (stray && lengthOf(strayDrag_) >= kStrayLength) RefusePath(strayDrag_, kStrayColor);
    strayDrag_.clear();
    return;
  }
  fl::Node* hit = RayCheckTouch();
  bool accepted = hit &&
                  (hit->tag() == Const::ManToilet || hit->tag() == Const::WomanToilet ||
                   hit->tag() == Const::CommonToilet) &&
                  !contains(foundToilets, hit) && IsMatchToilet(curCharactertSex, hit->tag());
  if (!accepted) {
    if (curLineRender) {
      RefusePath(curLineRender->worldPositions(), curLineRender->startColor());
      curLineRender->setPositionCount(0);
    }
    return;
  }
  if (isToiletBowl(hit->name())) {
    useMaTongCharas.push_back(curCharacter);
    maTongs.push_back(hit);
  }
  foundToilets.push_back(hit);
  foundToiletCharacters.push_back(curCharacter);
  foundToiletLines.push_back(curLineRender);
  ++finishCharacterCount;
  if (finishCharacterCount < int(lineRenderers.size())) {
    curLineRender = lineRenderers[finishCharacterCount];
  } else {
    fl::log::error("Draw-path controller has no line for path " +
                   std::to_string(finishCharacterCount + 1) + ".");
    curLineRender.reset();
  }
  if (finishCharacterCount != characterCount) return;
  for (auto& line : foundToiletLines) {
    float count = line ? float(line->positionCount()) : 0.0f;
    playerMoveNodeTimeList.push_back(charaMoveNodeTimeMiddle / (count / 80.0f));
  }
  canOperation = false;
  for (auto& chara : characters) {
    if (!chara) continue;
    SetCharacterObj(chara.get(), false, 1, BigOrNormal::Normal, chara->localScale());
    if (auto* c = chara->getComponent<Character>()) c->canCheckDie = true;
  }
  PlayFoundToiletAni();
  gameManager->PlaySound("Walk1", true);
}

bool PvPGameControl::IsMatchToilet(const std::string& characterSex, const std::string& ToiletSort) {
  if (characterSex == Const::sexMan)
    return ToiletSort == Const::ManToilet || ToiletSort == Const::CommonToilet;
  if (characterSex == Const::sexWoman)
    return ToiletSort == Const::WomanToilet || ToiletSort == Const::CommonToilet;
  return false;
}

}  // namespace flushline
