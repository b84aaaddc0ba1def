/*
 * Answers per-level questions from tables keyed by design number, with no state, so the same
 * arguments give the same answer. A number without a case gets the default: a 3 s delay, no
 * limits, no force or no moves. The level 31 spring rule and the turn rule also read the second
 * part of a node name through SplitName.
 */
#include "game/cut/cut_level_table.h"

namespace flushline {

float WalkDelayFor(int originLev) {
  switch (originLev) {
    case 20:
      return 10;
    case 11:
    case 23:
      return 3.5f;
    case 26:
      return 6;
    case 28:
      return 9;
    default:
      return 3;
  }
}

std::optional<DragLimits> DragLimitsFor(int originLev) {
  switch (originLev) {
    case 16:
      return DragLimits{-11.52f, 14};
    case 25:
      return DragLimits{-7.4f, 7.8f};
    case 30:
      return DragLimits{-7, 7.5f};
    default:
      return std::nullopt;
  }
}

// Has to name the same levels as DragLimitsFor: a level added here alone would have a wheel that
// can be dragged without bounds.
bool HasDragWheel(int originLev) {
  return originLev == 16 || originLev == 25 || originLev == 30;
}

bool FreezesCharacterRotation(int originLev) {
  return originLev >= 23 && originLev <= 35;
}

bool HasKeyRule(int originLev) {
  return originLev == 8 || originLev == 31;
}

std::optional<float> SpringForceFor(int originLev, const std::string& springName) {
  switch (originLev) {
    case 4:
      return 300.0f;
    case 27:
      return 600.0f;
    case 33:
      return 740.0f;
    case 31: {
      std::vector<std::string> parts = SplitName(springName);
      // "spring_1" splits into "spring" and "1" and gives 350; "spring_12", or a name without "_",
      // gives 500.
      return parts.size() > 1 && parts[1] == "1" ? 350.0f : 500.0f;
    }
    default:
      return std::nullopt;
  }
}

std::vector<GadgetMove> GadgetMovesFor(int originLev) {
  using fl::LoopType;
  switch (originLev) {
    case 3:
      return {{"moveKuaiLeft", false, {-3.85f, 0.464f, 0}, 1.5f, LoopType::Yoyo},
              {"moveKuaiRight", false, {3.96f, 0.464f, 0}, 1.5f, LoopType::Yoyo}};
    case 16:
      return {{"teachHuaLun/hand1", false, {10.66f, -3.74f, 0}, 2, LoopType::Restart}};
    case 24:
      return {{"moveKuaiLeft", false, {-5, 4, 0}, 6, LoopType::Yoyo},
              {"moveKuaiRight", false, {6, 2, 0}, 6, LoopType::Yoyo}};
    case 29:
      return {{"qianQiu_1", true, {0, 0, 3}, 2.5f, LoopType::Yoyo},
              {"qianQiu_2", true, {0, 0, -3}, 2.5f, LoopType::Yoyo}};
    default:
      return {};
  }
}

float ZhuanZiTurnFor(const std::string& childName) {
  std::vector<std::string> parts = SplitName(childName);
  return parts.size() > 1 && parts[1] == "up" ? 360.0f : -360.0f;
}

std::vector<std::string> SplitName(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = name.find('_', start);
    // For the last part `at` is npos, and npos - start is still at least the length left, so
    // substr takes the rest. "a_" gives "a" and an empty part.
    parts.push_back(name.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace flushline
