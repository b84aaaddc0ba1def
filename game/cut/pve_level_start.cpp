// Opening moves of the cut levels' gadgets and the drag wheel, set up by initGame. Every tween is
// guarded by its node, so it ends with the level object.
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/cut/cut_level_table.h"
#include "game/cut/pve_game_control.h"
#include "game/shell/tool_tweens.h"

namespace flushline {

namespace {
constexpr const char* kGadgets = "GameObjects/zhangAis";

fl::Node* gadget(fl::Node* level, const std::string& path) {
  fl::Node* n = level ? level->find(std::string(kGadgets) + "/" + path) : nullptr;
  if (!n) fl::log::error("Cut level has no gadget " + std::string(kGadgets) + "/" + path + ".");
  return n;
}
}  // namespace

void PvEGameControl::SetGadgetAni() {
  fl::Node* level = levelObject();
  if (!level) return;
  int lev = originLev();
  if (lev == 16)
    if (fl::Node* hint = gadget(level, "teachHuaLun")) hint->setActive(true);
  for (const GadgetMove& m : GadgetMovesFor(lev)) {
    fl::Node* n = gadget(level, m.node);
    if (!n) continue;
    if (m.rotates)
      ToolTweens::TweenLocalRota(n, m.target, m.seconds, -1, m.loop);
    else
      ToolTweens::TweenMove(n, m.target, m.seconds, -1, m.loop);
  }
  if (lev != 20) return;
  fl::Node* wheels = gadget(level, "zhuanZis");
  if (!wheels) return;
  std::vector<fl::Node*> kids;
  for (auto& c : wheels->children()) kids.push_back(c.get());
  for (fl::Node* c : kids) {
    fl::Tween tw =
        fl::Tween::rotate(c, {0, 0, ZhuanZiTurnFor(c->name())}, 2, fl::RotateMode::FullTurn)
            .setLoops(-1, fl::LoopType::Restart)
            .setEase(fl::Ease::Linear);
    ToolTweens::CheckTween(tw, c);
  }
}

void PvEGameControl::SetDragObj() {
  if (!HasDragWheel(originLev())) return;
  dragObj = gadget(levelObject(), "huaLun/lunZi");
}

}  // namespace flushline
