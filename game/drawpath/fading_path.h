#pragma once
// FadingPath: a refused path stays on screen a moment instead of vanishing: a node of its own
// draws a copy of the line whose alpha falls to 0 over `seconds` of game time, then the node
// destroys itself. Put under the level object, it also goes with the level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fl {
class LineRenderer;
}

namespace flushline {

class FadingPath : public fl::Component {
  FL_COMPONENT(FadingPath)
 public:
  /// Seconds a refused path takes to fade out.
  static constexpr float kFadeSeconds = 0.35f;

  /// A new node "fadingPath" under `parent` drawing `worldPoints` with the widths and draw
  /// order of `look` in `color`, fading from `color`'s alpha. Null (and nothing made) for fewer
  /// than two points or without a parent.
  static FadingPath* Leave(const std::vector<fl::Vec3>& worldPoints, const fl::LineRenderer& look,
                           fl::Color color, fl::Node* parent);

  float seconds = kFadeSeconds;
  /// Seconds since the path was refused.
  float age = 0;
  /// The alpha it started from.
  float startAlpha = 1;

  void update() override;
  /// extra["age"] in seconds, extra["alpha"] now.
  void describe(fl::DumpInfo& info) const override;
};

}  // namespace flushline
