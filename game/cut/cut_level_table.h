#pragma once
// What the cut levels do differently, keyed by design number: how long the character waits
// before it walks, how far the wheel may be dragged, which rules of keys and springs apply,
// and the opening moves of the gadgets under "GameObjects/zhangAis".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace flushline {

/// Seconds between the last cut and the start of the walk: 10 in level 20, 3.5 in 11 and 23,
/// 6 in 26, 9 in 28, 3 elsewhere.
float WalkDelayFor(int originLev);

/// World x range of the drag wheel (levels 16, 25 and 30); none: unclamped.
struct DragLimits {
  float minX, maxX;
};
std::optional<DragLimits> DragLimitsFor(int originLev);

/// Levels with a wheel "huaLun/lunZi" under "GameObjects/zhangAis" (16, 25 and 30).
bool HasDragWheel(int originLev);

/// Levels 23 to 35: the character's body never turns.
bool FreezesCharacterRotation(int originLev);

/// Levels 8 and 31: touching "key" hides it and its sibling "bangZi".
bool HasKeyRule(int originLev);

/// The upward force a spring gives the character (engine force mode, one call): 300 in level 4,
/// 600 in 27, 740 in 33, in 31 350 for a spring whose name has "1" as second "_" part and 500
/// otherwise; none in every other level.
std::optional<float> SpringForceFor(int originLev, const std::string& springName);

/// One opening move of a gadget: a world move or a local rotation (shortest way), linear, loops
/// forever.
struct GadgetMove {
  const char* node;  // path under "GameObjects/zhangAis"
  bool rotates;      // false: world move to `target`; true: local rotation to `target` degrees
  fl::Vec3 target;
  float seconds;
  fl::LoopType loop;
};

/// The opening moves of levels 3, 16, 24 and 29 (level 16 also shows "teachHuaLun" and level 20
/// turns the children of "zhuanZis": see PvEGameControl::SetGadgetAni).
std::vector<GadgetMove> GadgetMovesFor(int originLev);

/// The whole turn of a level-20 child of "zhuanZis": +360 when its name's second "_" part is
/// "up", else -360.
float ZhuanZiTurnFor(const std::string& childName);

/// The "_"-separated parts of a node name ("a_b" -> {"a", "b"}; "a" -> {"a"}).
std::vector<std::string> SplitName(const std::string& name);

}  // namespace flushline
