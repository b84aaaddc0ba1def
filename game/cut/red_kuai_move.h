#pragma once
// RedKuaiMove: a red block that slides to `tarLocalPos` when its component is enabled (by a red
// button), at 0.15 s per unit of distance with the default ease. Level data keeps it disabled
// until then.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace flushline {

class RedKuaiMove : public fl::Component {
  FL_COMPONENT(RedKuaiMove)
  /// Local position the block moves to (scene data "tarLocalPos", zero if unset).
  fl::Vec3 tarLocalPos;

  void onEnable() override;
  void load(const fl::Fields& fields) override;
  /// Seconds of the slide from `from` to `to`: distance / 10 * 1.5.
  static float MoveSeconds(fl::Vec3 from, fl::Vec3 to);
};

}  // namespace flushline
